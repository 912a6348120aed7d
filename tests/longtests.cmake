# SPDX-License-Identifier: MIT
# The longest of the tests that GoogleTest's discovery defines (5 to 10 s under the
# sanitizers): a parallel ctest starts them first instead of leaving one running alone
# at the end. Read by ctest after the discovered tests are defined.
set_tests_properties(ReadingRoadAnswers.OfTheQueryModel ConeMeetings.ConesAcrossACone
                     ConeMeetings.CylindersAcrossACone PROPERTIES COST 100)
