# SPDX-License-Identifier: MIT
# The longest of the tests that GoogleTest's discovery defines (5 to 60 s under the
# sanitizers): a parallel ctest starts them first, the longest first, instead of leaving
# one running alone at the end while the other cores idle. Read by ctest after the
# discovered tests are defined.
set_tests_properties("Models/DisplayFilesWhateverTheWorkers.SameBytes/Block50"
                     PROPERTIES COST 200)
set_tests_properties(HostileStreams.EveryStreamReturnsHavingLookedAtCopiesThePageCanShow
                     ConeMeetings.ConesAcrossACone ConeMeetings.CylindersAcrossACone
                     EditInLine.IntegersAcrossTheTablesAreThoseOfTheInPlaceEdits
                     "Models/DisplayFiles.SameBytesAsEver/Block50"
                     PROPERTIES COST 100)
set_tests_properties(EditInPlace.FieldsAreThoseOfTheGeneralEdits
                     ReadingRoadAnswers.OfTheQueryModel
                     "Models/DisplayFilesWhateverTheWorkers.SameBytes/Block20"
                     PROPERTIES COST 60)
