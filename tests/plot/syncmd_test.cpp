// SPDX-License-Identifier: MIT
// The synonyms: the synonym file, ADD, LIST, DELETE and SAVE with the answers of commands
// parsed from menu 100, the listing, and the expansion of typed lines into the pending
// command line.
#include "command/syncmd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../command/parsefixture.h"
#include "command/cmdini.h"
#include "command/cmdlin.h"
#include "command/own/cmdlin.h"
#include "command/own/mnuctl.h"
#include "command/own/synsta.h"
#include "command/synsta.h"
#include "platform/unitio.h"
#include "plot/alpdrv.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/cmdstate.h"
#include "runtime/console.h"
#include "runtime/iounit.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/console.h"
#include "runtime/own/iounit.h"
#include "runtime/pltops.h"

namespace kvr {
namespace {

using test::Lines;

// One row of the synonym table as the tests compare it. The name and substitution hold the stored
// codes turned back into characters with trailing blanks removed, and the defaulted equality lets
// whole tables be compared as vectors.
struct SynonymEntry {
  std::string name;
  int32_t searchNumber;
  std::string substitution;
  bool operator==(const SynonymEntry&) const = default;
};

// Prints an entry as {name, number, "substitution"} so that a failing table comparison shows the
// rows that differ, including blanks inside the quotes.
std::ostream& operator<<(std::ostream& os, const SynonymEntry& e) {
  return os << "{" << e.name << ", " << e.searchNumber << ", \"" << e.substitution << "\"}";
}

// The open state of the console device.
constexpr int32_t kConsoleOpen = 2;

// The lines handed to the host's message hook: the W messages.
inline std::vector<std::string> gWarnings;

// Adds to the parse fixture a synonym directory named by KVRSYN, the console as the message
// writer, the journals, and a capture of the W messages. The globals gSynSta and gCommandEcho are
// reset after each test.
class Synonyms : public test::ParseFixture {
 protected:
  void SetUp() override {
    ParseFixture::SetUp();
    // The directory must exist and KVRSYN must name it before any read, because the file read is
    // syn/kvrsyn.syn under it (see synonymFile).
    std::filesystem::create_directory(dir.file("syn"));
    setenv("KVRSYN", dir.file("syn").c_str(), 1);
    // The console, so that the object kinds of the messages choose their writers.
    gIoUnit.slot(kSlotTerminalOutput) = kMessageUnit;
    gIoUnit.slot(kSlotTerminalInput) = io::kStdinUnit;
    // As the plot output enters the console mode (PLTALP): the terminal units, the console
    // device opened once.
    gConsole.outputMode = kOutputConsole;
    gConsole.outputUnit = gIoUnit.slot(kSlotTerminalOutput);
    gPltPar.inUnit = IOUNIT.slot(kSlotTerminalInput);
    // The console device is opened only when one of the two open states is not yet kConsoleOpen;
    // the states are then set by hand as the console mode would leave them.
    if (gPltDev.openState1 != kConsoleOpen || gPltDev.openState2 != kConsoleOpen) ALPDRV(kOpOpen);
    gPltDev.openState1 = kConsoleOpen;
    gPltDev.openState2 = kOutputConsole;
    enableJournals();
    gWarnings.clear();
    // Only lines from the HCMSG writer are kept, trimmed. These are the W messages and their
    // follow-up lines, such as "New synonym will replace old". Lines from other writers go to the
    // message unit instead.
    setLineWriterObserver([](LineWriter writer, int32_t, FText text) {
      if (writer == LineWriter::HCMSG) gWarnings.push_back(text.trimmed());
    });
  }
  // The synonym table and the echo flag are globals that the tests change, so they are cleared
  // here to keep one test from seeing another's synonyms.
  void TearDown() override {
    gWarnings.clear();
    gSynSta = {};
    gCommandEcho = 0;
    ParseFixture::TearDown();
  }

  std::string synonymFile() { return dir.file("syn/kvrsyn.syn"); }
  void writeSynonyms(const std::string& text) { test::writeFile(synonymFile(), text); }

  // The status starts at 99, so a subcommand that never sets it shows up as 99 rather than as one
  // of the expected values 0, 1 or -1.
  static int32_t run(int32_t subcommand, const std::string& text = "") {
    std::string line = text;
    int32_t status = 99;
    SYNCMD(subcommand, FText(line), status);
    return status;
  }
  // Reading takes no text; the file is found through KVRSYN.
  static int32_t read() { return run(kSynonymRead); }

  // Parses COMMAND from menu 100 and runs SUBCOMMAND on its answers.
  int32_t command(int32_t subcommand, const std::string& line) {
    // The answers of the parsed command are what SYNCMD works on, so the subcommand is run with an
    // empty text. A parse left incomplete is reported against the command line.
    parse(100, line);
    EXPECT_EQ(gMnuCtl.inputState, kStateComplete) << line;
    return run(subcommand);
  }

  // Turns codes into characters and drops trailing blanks. For an all-blank name, find_last_not_of
  // gives npos, and npos + 1 wraps to 0, so the result is the empty string.
  static std::string trimmedCodes(std::span<const int32_t> codes) {
    std::string s;
    for (int32_t c : codes) s.push_back(charOf(c));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Indexes are 1-based, as in gSynSta.
  static SynonymEntry entry(int32_t i) {
    return {trimmedCodes(gSynSta.name(i)), gSynSta.searchNumber(i), trimmedCodes(gSynSta.substitution(i))};
  }
  static std::vector<SynonymEntry> table() {
    std::vector<SynonymEntry> t;
    // Only the first count rows are read, so rows beyond count that still hold codes are ignored.
    for (int32_t i = 1; i <= gSynSta.count; ++i) t.push_back(entry(i));
    return t;
  }
  // Puts the synonyms into the table as they stand.
  static void define(const std::vector<SynonymEntry>& entries) {
    // The count is reset first, and each row's name and substitution are blanked before being
    // written. A shorter synonym therefore leaves no codes of an earlier, longer one behind.
    gSynSta.count = 0;
    for (const SynonymEntry& e : entries) {
      const int32_t i = ++gSynSta.count;
      std::ranges::fill(gSynSta.name(i), kBlankCode);
      std::ranges::fill(gSynSta.substitution(i), kBlankCode);
      for (size_t k = 0; k < e.name.size(); ++k) gSynSta.name(i)[k] = codeOf(e.name[k]);
      for (size_t k = 0; k < e.substitution.size(); ++k) {
        gSynSta.substitution(i)[k] = codeOf(e.substitution[k]);
      }
      gSynSta.searchNumber(i) = e.searchNumber;
    }
  }
  // N synonyms S1, S2, ... with search number 1.
  static void fill(int32_t n) {
    std::vector<SynonymEntry> entries;
    // The names S1..Sn are distinct and each uses search number 1, so the tests can reach any
    // count without ADD treating two of them as the same entry.
    for (int32_t k = 1; k <= n; ++k) entries.push_back({"S" + std::to_string(k), 1, "X"});
    define(entries);
  }

  // The pending command line, trimmed.
  static std::string pending() { return trimmedCodes(CMDLIN.lineCodes); }

  // The message unit's lines; then they are forgotten.
  Lines taken() {
    Lines lines = messages();
    Lines fresh(lines.begin() + static_cast<std::ptrdiff_t>(seen_), lines.end());
    seen_ = lines.size();
    return fresh;
  }

 private:
  test::SavedEnv env_{{"KVRSYN"}};
  size_t seen_ = 0;
};

// ---- The synonym file ---------------------------------------------------------------

TEST_F(Synonyms, FileLinesAndTheirEffect) {
  // One line of a synonym file, the status of reading it, the table it leaves, and the
  // syntax-error text.
  struct Case {
    std::string line;
    int32_t status;
    std::vector<SynonymEntry> entries;
    std::string error;  // the syntax-error line, empty for none
  };
  const Case cases[] = {
      {"+ ST 2 UTILITY SETUP", 0, {{"ST", 2, "UTILITY SETUP"}}, ""},
      {"U S S A ST 2 UTILITY SETUP", 0, {{"ST", 2, "UTILITY SETUP"}}, ""},
      {"UTIL SET SYN ADD LI 1 UTILITY SETUP SYNONYMS LIST", 0,
       {{"LI", 1, "UTILITY SETUP SYNONYMS LIST"}}, ""},
      {"utility setup synonym add st 2 x", 1, {}, "LINE : 2 : CHARACTER : 1"},  // letters as they stand
      {"+ ST 7 X", 0, {{"ST", 7, "X"}}, ""},
      {"+   ST   3     A   B   ", 0, {{"ST", 3, "A   B"}}, ""},
      {"+ st 2 utility setup", 0, {{"st", 2, "utility setup"}}, ""},
      {"+ ST 2", 0, {{"ST", 2, ""}}, ""},
      {"+ \"Q 2 X", 0, {{"\"Q", 2, "X"}}, ""},  // a quote is an ordinary character
      {"+ ABCDEFGHIJKLM 3 X", 0, {{"ABCDEFGHIJKL", 3, "X"}}, ""},  // cut to 12
      {"UTILITY SETUP SYNONYMS ADD ST 2 X", 1, {}, "LINE : 2 : CHARACTER : 15"},
      {"UTILITY SETUP SYNONYM DEL ST 2 X", 1, {}, "LINE : 2 : CHARACTER : 23"},
      {"+ ST 8 X", 1, {}, "LINE : 2 : CHARACTER : 6"},
      {"+ ST 0 X", 1, {}, "LINE : 2 : CHARACTER : 6"},
      {"+ ST TWO X", 1, {}, "LINE : 2 : CHARACTER : 6"},
      {"+ST 2 X", 1, {}, "LINE : 2 : CHARACTER : 1"},
      {"", 1, {}, "LINE : 2 : CHARACTER : 1"},
      {"   ", 1, {}, "LINE : 2 : CHARACTER : 1"},
      {"+ ST", 1, {}, "LINE : 2 : CHARACTER : 5"},  // where the number was looked for
      {"U S S", 1, {}, "LINE : 2 : CHARACTER : 6"},
      {"; comment", 0, {}, ""},
      {"* comment", 0, {}, ""},
      {"!comment", 0, {}, ""},
  };
  // Each case rewrites the file and clears the active flag. The flag must come back as 1 whenever
  // a file was found, even when the reading stopped at a syntax error.
  for (const Case& c : cases) {
    writeSynonyms("! comment\n" + c.line + "\n");
    gSynSta.active = 0;
    EXPECT_EQ(read(), c.status) << c.line;
    EXPECT_EQ(table(), c.entries) << c.line;
    EXPECT_EQ(gSynSta.active, 1);
    Lines expected = {" SYNONYM FILE FOUND", " SYNONYMS ACTIVATED"};
    if (!c.error.empty()) {
      expected.push_back(" ");
      expected.push_back(" SYNTAX ERROR SYNONYM FILE " + c.error);
    }
    EXPECT_EQ(taken(), expected) << c.line;
  }
}

TEST_F(Synonyms, ASyntaxErrorStopsTheReadingAndKeepsWhatCameBefore) {
  writeSynonyms("! comment\n+ ST 2 UTILITY SETUP\nUTILITY SETUP SYNONYMS ADD ST 2 X\n+ LI 1 LIST\n");
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ST", 2, "UTILITY SETUP"}}));
  EXPECT_EQ(taken(), (Lines{" SYNONYM FILE FOUND", " SYNONYMS ACTIVATED", " ",
                            " SYNTAX ERROR SYNONYM FILE LINE : 3 : CHARACTER : 15"}));

  // The file was closed: the next read starts again from its first line.
  writeSynonyms("+ LI 1 LIST\n");
  // A fresh read with status 0 and only LI in the table shows that the failed read left nothing
  // half-read behind.
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"LI", 1, "LIST"}}));
}

// The carriage return of the CRLF line is not part of its text. The long line is cut as an
// 80-character record: "+ LO 1 " takes 7 characters, which leaves 73 of the 90 Z's.
TEST_F(Synonyms, RecordsAreEightyCharactersWithoutTheirCarriageReturn) {
  const std::string longText(90, 'Z');
  writeSynonyms("+ ST 2 UTILITY SETUP\r\n+ LO 1 " + longText + "\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ST", 2, "UTILITY SETUP"}, {"LO", 1, std::string(73, 'Z')}}));
}

// The OLD rows placed by define must be gone after the read; only the file's synonym remains.
TEST_F(Synonyms, EveryReadStartsFromAnEmptyTable) {
  define({{"OLD", 1, "X"}, {"OLDER", 2, "Y"}});
  writeSynonyms("+ ST 2 UTILITY SETUP\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ST", 2, "UTILITY SETUP"}}));

  // Without a file: no synonyms, no message, and the active flag as it was.
  std::filesystem::remove(synonymFile());
  // With no file, the table is still emptied, but the active flag is left at either of its values
  // and nothing is printed.
  for (int32_t active : {0, 1}) {
    define({{"OLD", 1, "X"}});
    gSynSta.active = active;
    // Drops the lines of the earlier read so that the check below sees only this read's output.
    taken();
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(gSynSta.count, 0);
    EXPECT_EQ(gSynSta.active, active);
    EXPECT_EQ(taken(), Lines{});
  }
}

// The file holds 301 synonyms; the 301st is refused with W3170. The read still returns 0, the
// table stops at S300, and the warning goes once to the hook and to both journals.
TEST_F(Synonyms, TheThreeHundredAndFirstSynonymIsRefused) {
  std::string text = "! three hundred and one\n";
  for (int32_t k = 1; k <= 301; ++k) text += "+ S" + std::to_string(k) + " 1 X" + std::to_string(k) + "\n";
  writeSynonyms(text);
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(gSynSta.count, 300);
  EXPECT_EQ(entry(300), (SynonymEntry{"S300", 1, "X300"}));
  EXPECT_EQ(gWarnings, (Lines{"W3170: Maximum number of synonyms exceeded"}));
  EXPECT_EQ(journal1().back(), "  * W3170: Maximum number of synonyms exceeded");
  EXPECT_EQ(journal2().back(), "  * W3170: Maximum number of synonyms exceeded");
  EXPECT_EQ(taken(), (Lines{" SYNONYM FILE FOUND", " SYNONYMS ACTIVATED"}));
}

// What a synonym file costs is bounded by what is used of it: 80 characters a line, and
// at most 300 synonyms, however long its lines or how many of them.
TEST_F(Synonyms, LongLinesAndLongFilesAreReadToWhatIsUsed) {
  std::string many;
  for (int32_t k = 1; k <= 10'000; ++k) {
    many += "+ S" + std::to_string(k) + " 1 " + std::string(200, 'Y') + "\n";
  }
  struct Case {
    const char* what;
    std::string text;
    int32_t count;
    SynonymEntry last;
  };
  const Case cases[] = {
      {"a line of 10 MB", "+ LO 1 " + std::string(10'000'000, 'Z') + "\n+ ST 2 UTILITY SETUP\n", 2,
       {"ST", 2, "UTILITY SETUP"}},
      {"10,000 lines", many, 300, {"S300", 1, std::string(71, 'Y')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSynonyms(c.text);
    // The largest record read is reset per case. Staying at or under 80 shows that neither the 10
    // MB line nor the 300 lines read before the limit were taken in whole.
    io::resetLargestRecordRead();
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(gSynSta.count, c.count);
    EXPECT_EQ(entry(c.count), c.last);
    EXPECT_LE(io::largestRecordRead(), 80u);
  }
}

// The command processor's reset reads the synonym file, turns the synonyms on and sets command
// echo to 1, with the same two report lines as a direct read.
TEST_F(Synonyms, TheCommandProcessorResetReadsTheFile) {
  writeSynonyms("+ ST 2 UTILITY SETUP\n");
  int32_t status = -1;
  CMDINI(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gSynSta.active, 1);
  EXPECT_EQ(commandEcho(), 1);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ST", 2, "UTILITY SETUP"}}));
  EXPECT_EQ(taken(), (Lines{" SYNONYM FILE FOUND", " SYNONYMS ACTIVATED"}));
}

// ---- ADD --------------------------------------------------------------------------

TEST_F(Synonyms, AddDefinesAndThenReplacesInPlace) {
  // With echo on, ADD reports the activation, the definition and the count. The substitution typed
  // in lower case is stored in upper case, unlike a line read from the file.
  gCommandEcho = 1;
  EXPECT_EQ(command(kSynonymAdd, "UT SE SY AD ST 2 utility setup"), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ST", 2, "UTILITY SETUP"}}));
  EXPECT_EQ(gSynSta.active, 1);
  EXPECT_EQ(taken(), (Lines{" Synonyms activated", " (ST) = UTILITY SETUP",
                            " Number of synonyms is now : 1"}));
  EXPECT_EQ(gWarnings, Lines{});

  // The new ST sits between two other rows. The lower-case "st" matches it, so it is replaced
  // where it stands, the count stays 3, and W3150 comes with its follow-up line.
  define({{"AB", 1, "Q"}, {"ST", 2, "UTILITY SETUP"}, {"CD", 1, "R"}});
  EXPECT_EQ(command(kSynonymAdd, "UT SE SY AD st 2 list"), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"AB", 1, "Q"}, {"ST", 2, "LIST"}, {"CD", 1, "R"}}));
  EXPECT_EQ(taken(), (Lines{" (ST) = LIST", " Synonym overwritten", " Number of synonyms is now : 3"}));
  EXPECT_EQ(gWarnings, (Lines{"W3150: Synonym match exists already", "New synonym will replace old"}));
}

// No case here may change the table. Search numbers 0, 7 and -1 are refused for ADD, although a
// file line may use 7. STE matches STEP within STEP's search number 2, silently. HELP, with number
// 7, is a priority synonym, so its listing is shown with W3180.
TEST_F(Synonyms, AddRefusesWhatItMayNotChange) {
  gCommandEcho = 1;
  gSynSta.active = 1;
  const std::vector<SynonymEntry> start = {{"STEP", 2, "UTILITY SETUP"}, {"HELP", 7, "UTILITY SETUP"}};
  struct Case {
    std::string command;
    Lines messages;
    Lines warnings;
  };
  const Case cases[] = {
      {"UT SE SY AD ST 0 X", {" Illegal search number : Synonym ignored"}, {}},
      {"UT SE SY AD ST 7 X", {" Illegal search number : Synonym ignored"}, {}},
      {"UT SE SY AD ST -1 X", {" Illegal search number : Synonym ignored"}, {}},
      {"UT SE SY AD STE 1 X", {}, {}},  // abbreviates STEP by its search number
      {"UT SE SY AD HELP 1 X", {" *** HELP *** UTILITY SETUP"}, {"W3180: This is a priority synonym"}},
  };
  for (const Case& c : cases) {
    define(start);
    gWarnings.clear();
    EXPECT_EQ(command(kSynonymAdd, c.command), 0);
    EXPECT_EQ(table(), start) << c.command;
    EXPECT_EQ(taken(), c.messages) << c.command;
    EXPECT_EQ(gWarnings, c.warnings) << c.command;
  }

  // "S" is shorter than STEP's search number: a synonym of its own.
  define(start);
  // "S" has one character, fewer than STEP's search number 2, so it does not match STEP and is
  // added as a third row.
  EXPECT_EQ(command(kSynonymAdd, "UT SE SY AD S 1 X"), 0);
  EXPECT_EQ(gSynSta.count, 3);
  EXPECT_EQ(entry(3), (SynonymEntry{"S", 1, "X"}));
}

// The stored name is 12 characters, and the 13-character name cut to 12 matches it, so the entry
// is replaced. The 90 lower-case q's are cut to 80 and turned to upper case.
TEST_F(Synonyms, AddCutsNameAndSubstitution) {
  gCommandEcho = 0;
  define({{"ABCDEFGHIJKL", 1, "OLD"}});
  // Compared as it is stored: the first twelve characters name the entry it replaces.
  EXPECT_EQ(command(kSynonymAdd, "UT SE SY AD ABCDEFGHIJKLM 2 " + std::string(90, 'q')), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"ABCDEFGHIJKL", 2, std::string(80, 'Q')}}));
  // Echo off: only the activation is reported.
  EXPECT_EQ(taken(), (Lines{" Synonyms activated"}));
}

// The room left is shown only from 290 synonyms on: at 288 the new count 289 comes alone, at 289
// the new count 290 comes with the maximum. At 300 the ADD is refused with W3170 alone, and row
// 300 keeps its substitution.
TEST_F(Synonyms, AddReportsTheCountAndTheRoomLeft) {
  gCommandEcho = 1;
  gSynSta.active = 1;
  fill(288);
  command(kSynonymAdd, "UT SE SY AD NEW 1 X");
  EXPECT_EQ(taken(), (Lines{" (N)EW = X", " Number of synonyms is now : 289"}));
  fill(289);
  command(kSynonymAdd, "UT SE SY AD NEW 1 X");
  EXPECT_EQ(taken(), (Lines{" (N)EW = X", " Number of synonyms is now : 290",
                            " Maximum number of synonyms : 300"}));
  fill(300);
  command(kSynonymAdd, "UT SE SY AD NEW 1 X");
  EXPECT_EQ(gSynSta.count, 300);
  EXPECT_EQ(entry(300), (SynonymEntry{"S300", 1, "X"}));
  EXPECT_EQ(taken(), Lines{});
  EXPECT_EQ(gWarnings, (Lines{"W3170: Maximum number of synonyms exceeded"}));
}

// ---- LIST, DELETE, the listing ----------------------------------------------------------

TEST_F(Synonyms, ListByText) {
  // The listing puts the search-number part of a name in parentheses and marks priority synonyms
  // with stars. LIST with a text shows the names that "st" matches (STEP and STOP, not HELP or X);
  // a text that matches none gets one message.
  const std::vector<SynonymEntry> start = {{"STEP", 2, "UTILITY SETUP"}, {"HELP", 7, "UTILITY SETUP"},
                                    {"STOP", 1, "EXIT"}, {"X", 1, "COPY $3"}};
  define(start);
  EXPECT_EQ(command(kSynonymList, "UT SE SY LI"), 0);
  EXPECT_EQ(taken(), (Lines{" (ST)EP = UTILITY SETUP", " *** HELP *** UTILITY SETUP", " (S)TOP = EXIT",
                            " (X) = COPY $3"}));
  EXPECT_EQ(command(kSynonymList, "UT SE SY LI st"), 0);
  EXPECT_EQ(taken(), (Lines{" (ST)EP = UTILITY SETUP", " (S)TOP = EXIT"}));
  EXPECT_EQ(command(kSynonymList, "UT SE SY LI HELPS"), 0);
  EXPECT_EQ(taken(), (Lines{" No synonyms match for this character string"}));
  EXPECT_EQ(table(), start);

  // With an empty table, LIST with a text returns 1, while LIST without a text returns 0; neither
  // prints a line.
  gSynSta.count = 0;
  EXPECT_EQ(command(kSynonymList, "UT SE SY LI ST"), 1);
  EXPECT_EQ(command(kSynonymList, "UT SE SY LI"), 0);
  EXPECT_EQ(taken(), Lines{});
}

// DELETE matches the whole name regardless of case: "step" removes STEP, and the rows after it
// close up.
TEST_F(Synonyms, DeleteTakesOnlyAnExactName) {
  gCommandEcho = 1;
  define({{"A", 1, "X"}, {"HELP", 7, "Y"}, {"STEP", 2, "Z"}, {"LAST", 1, "W"}});
  EXPECT_EQ(command(kSynonymDelete, "UT SE SY DE step"), 0);
  EXPECT_EQ(table(), (std::vector<SynonymEntry>{{"A", 1, "X"}, {"HELP", 7, "Y"}, {"LAST", 1, "W"}}));
  EXPECT_EQ(taken(), (Lines{" Synonym deleted", " Number of synonyms is now : 3"}));

  // A priority synonym is refused with a message on the message unit, not with a W warning.
  EXPECT_EQ(command(kSynonymDelete, "UT SE SY DE HELP"), 0);
  EXPECT_EQ(taken(), (Lines{" Warning : Priority synonym cannot be deleted"}));
  EXPECT_EQ(command(kSynonymDelete, "UT SE SY DE LAS"), 0);  // an abbreviation is no match
  EXPECT_EQ(taken(), Lines{});
  EXPECT_EQ(gWarnings, (Lines{"W3140: No match for this synonym"}));
  EXPECT_EQ(gSynSta.count, 3);

  gSynSta.count = 0;
  gWarnings.clear();
  // With no synonyms, DELETE returns 1 and reports nothing on either channel.
  EXPECT_EQ(command(kSynonymDelete, "UT SE SY DE A"), 1);
  EXPECT_EQ(taken(), Lines{});
  EXPECT_EQ(gWarnings, Lines{});
}

// SYNLST(i) lists row i. Number 7 puts the name between stars, and a 12-character name leaves no
// blank before the closing stars. Number 6 on the 2-letter ST pads the parentheses to six places.
// An 80-character substitution is printed whole.
TEST_F(Synonyms, ListingLines) {
  define({{"STEP", 2, "UTILITY SETUP"},
          {"HELP", 7, "UTILITY SETUP"},
          {"ABCDEFGHIJKL", 7, "Q"},
          {"ST", 6, "A B"},
          {"LONG", 1, std::string(80, 'L')}});
  for (int32_t i = 1; i <= 5; ++i) SYNLST(i);
  EXPECT_EQ(taken(), (Lines{" (ST)EP = UTILITY SETUP", " *** HELP *** UTILITY SETUP",
                            " *** ABCDEFGHIJKL*** Q", " (ST    ) = A B",
                            " (L)ONG = " + std::string(80, 'L')}));
}

// ---- SAVE ---------------------------------------------------------------------------

TEST_F(Synonyms, SaveWritesTheTableSoThatItReadsBack) {
  // SAVE writes each row as a "U S S A" file line with the name and number. An empty substitution
  // ends the line after the number, and the earlier 31-line file is replaced whole.
  const std::vector<SynonymEntry> start = {{"STEP", 2, "UTILITY SETUP"}, {"HELP", 7, "UTILITY SETUP"},
                                    {"NONE", 3, ""}};
  // An earlier, longer file keeps none of its lines.
  writeSynonyms(std::string(30, '\n') + "+ OLD 1 X\n");
  define(start);
  EXPECT_EQ(command(kSynonymSave, "UT SE SY SA \"" + synonymFile() + "\""), 0);
  EXPECT_EQ(test::readLines(synonymFile()),
            (Lines{"U S S A STEP 2 UTILITY SETUP", "U S S A HELP 7 UTILITY SETUP", "U S S A NONE 3"}));

  // Reading the saved file back gives the same table, including the row with no substitution.
  gSynSta.count = 0;
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(table(), start);

  // With no synonyms nothing is written.
  const std::string other = dir.file("syn/other.syn");
  // With a count of 0 SAVE returns 0, but the file is not created at all.
  gSynSta.count = 0;
  EXPECT_EQ(command(kSynonymSave, "UT SE SY SA \"" + other + "\""), 0);
  EXPECT_FALSE(std::filesystem::exists(other));
}

// ---- Expansion ----------------------------------------------------------------------

TEST_F(Synonyms, ExpansionOfTypedLines) {
  // A synonym, the typed line, the status of the expansion, and the pending line expected when it
  // succeeds.
  struct Case {
    SynonymEntry synonym;
    std::string typed;
    int32_t status;
    std::string pending;  // for status 0
  };
  // 26 copies of "$1". With a 20-character word each copy takes 21 places, so 12 copies fill 12 *
  // 20 + 11 = 251 characters; a 13th would reach 272 and is left out, so the line holds twelve.
  const std::string many = [] {
    std::string s;
    for (int k = 0; k < 26; ++k) s += k == 0 ? "$1" : " $1";
    return s;
  }();
  const std::string word(20, 'W');
  std::string twelve = word;
  for (int k = 1; k < 12; ++k) twelve += " " + word;
  // Names match within their search number, regardless of case, and a longer word such as STEPS
  // fails. A priority name must be typed whole. $n takes typed word n and $-n the words from n
  // onward; typed words no parameter uses follow the substitution. $A, $0, "$ 1" and a lone $
  // fail. Blanks collapse outside quotes, and a comma becomes a word of its own.
  const Case cases[] = {
      {{"STEP", 2, "UTILITY SETUP"}, "ST A", 0, "UTILITY SETUP A"},
      {{"STEP", 2, "UTILITY SETUP"}, "step a", 0, "UTILITY SETUP a"},
      {{"STEP", 2, "UTILITY SETUP"}, "S A", 1, ""},
      {{"STEP", 2, "UTILITY SETUP"}, "STEPS A", 1, ""},
      {{"STEP", 2, "UTILITY SETUP"}, "   ", 1, ""},
      {{"HELP", 7, "UTILITY SETUP"}, "HELP", 0, "UTILITY SETUP"},
      {{"HELP", 7, "UTILITY SETUP"}, "HEL", 1, ""},
      {{"X", 1, "UTILITY SETUP $2 $1"}, "X ALPHA BETA GAMMA", 0, "UTILITY SETUP BETA ALPHA GAMMA"},
      {{"X", 1, "A $-2"}, "X W1 W2 W3", 0, "A W2 W3"},
      {{"X", 1, "TITLE $A"}, "X W1", 1, ""},
      {{"X", 1, "TITLE $0"}, "X W1", 1, ""},
      {{"X", 1, "TITLE $ 1"}, "X W1", 1, ""},
      {{"X", 1, "TITLE $"}, "X W1", 1, ""},
      {{"X", 1, "TITLE  \"A  B\"   C"}, "X", 0, "TITLE \"A  B\" C"},
      {{"X", 1, "T \" $1 \""}, "X P", 0, "T \" P \""},
      {{"X", 1, "TIME 12:30,A"}, "X", 0, "TIME 12:30 , A"},  // ":" stays inside a word
      {{"X", 1, ""}, "X W1  W2", 0, "W1 W2"},
      {{"X", 1, "A"}, "X B,C", 0, "A B , C"},
      {{"X", 1, many}, "X " + word, 0, twelve},
      // The first word that would reach past 255 ends the line, though a later one fits.
      {{"X", 1, std::string(30, 'P')}, "X " + std::string(200, 'B') + " " + std::string(40, 'C') + " D",
       0, std::string(30, 'P') + " " + std::string(200, 'B')},
  };
  // OTHER comes first so that the matching synonym is not the first row. EARLIER is the line a
  // failed expansion must leave untouched, with the pending flag kept at 0.
  for (const Case& c : cases) {
    define({{"OTHER", 1, "NO"}, c.synonym});
    setCommandLine("EARLIER");
    gCmdLin.pending = 0;
    EXPECT_EQ(run(kSynonymExpand, c.typed), c.status) << c.typed;
    EXPECT_EQ(CMDLIN.pending, c.status == 0 ? 1 : 0) << c.typed;
    EXPECT_EQ(pending(), c.status == 0 ? c.pending : "EARLIER") << c.typed;
  }
  gSynSta.count = 0;
  // With an empty table, nothing can match, and the expansion returns 1.
  EXPECT_EQ(run(kSynonymExpand, "X"), 1);
}

TEST_F(Synonyms, AMissingParameterIsAskedFor) {
  // $3 needs a third typed word, and only two are given, so a prompt asks for it.
  define({{"X", 1, "COPY $3"}});
  replies("ABC DEF\n");
  EXPECT_EQ(run(kSynonymExpand, "X W1 W2"), 0);
  // The reply's first word fills $3, DEF is dropped, and the unused typed words W1 W2 follow, as
  // in the GAMMA case above.
  EXPECT_EQ(pending(), "COPY ABC W1 W2");
  EXPECT_EQ(CMDLIN.pending, 1);
  const Lines shown = taken();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), " $3");  // the prompt echoed as a line
  EXPECT_EQ(journal1().front(), "  !  $3");

  // An empty reply asks again.
  gCmdLin = {};
  replies("\nabc\n");
  EXPECT_EQ(run(kSynonymExpand, "X W1 W2"), 0);
  EXPECT_EQ(pending(), "COPY abc W1 W2");

  // A cancelled prompt leaves nothing pending.
  for (const char* reply : {"/\n", ""}) {
    setCommandLine("");
    gCmdLin.pending = 0;
    replies(reply);
    EXPECT_EQ(run(kSynonymExpand, "X W1 W2"), -1);
    EXPECT_EQ(CMDLIN.pending, 0);
  }
}

}  // namespace
}  // namespace kvr
