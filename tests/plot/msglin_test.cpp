// SPDX-License-Identifier: MIT
#include "runtime/msglin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../runtime/msgfixture.h"
#include "cmdstub.h"
#include "plot/pltdsp.h"
#include "runtime/codtxt.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/journal.h"
#include "runtime/own/msglin.h"
#include "runtime/vocswp.h"

namespace kvr {
namespace {

using test::Lines;

// Maps each byte of s through codeOf, one code per byte, so an empty string gives an empty vector.
std::vector<int32_t> codesOf(const std::string& s) {
  std::vector<int32_t> codes;
  for (char c : s) codes.push_back(codeOf(c));
  return codes;
}

// Reads back the first n codes through charOf; n must not exceed codes.size(), because the index
// is not checked.
std::string textOf(const std::vector<int32_t>& codes, int32_t n) {
  std::string s;
  for (int32_t k = 0; k < n; ++k) s.push_back(charOf(codes[static_cast<size_t>(k)]));
  return s;
}

using MessageLines = test::MessageFixture;

// Every record starts with one blank. A count of -1 ends the text before "*." and drops trailing
// blanks, and 0 gives the blank alone. A positive count takes that many codes, but no more than
// the text has and no more than 255.
TEST_F(MessageLines, MsgwrtTakesTheTextByItsCount) {
  struct Case {
    std::string text;
    int32_t n;
    std::string record;
  };
  const std::string full(300, 'x');
  const Case cases[] = {
      {"ABC*.DEF", -1, " ABC"},
      {"*.ABC", -1, " "},
      {"  ", -1, " "},
      {"ABC", 0, " "},
      {"ABCDEF", 2, " AB"},
      {full, 300, " " + std::string(255, 'x')},      // no line is longer than 255
      {"0123456789", 300, " 0123456789"},            // nor longer than its text
      {full.substr(0, 270), -1, " " + std::string(255, 'x')},
  };
  // Each case is written in order, so messages() must hold exactly one record per case, in the
  // same order.
  for (const Case& c : cases) MSGWRT(FixedText(static_cast<int32_t>(c.text.size()), c.text), c.n);
  Lines expected;
  for (const Case& c : cases) expected.push_back(c.record);
  EXPECT_EQ(messages(), expected);
  // The raw file is read as well, because padding past the text would show up there as NUL bytes
  // and not in the parsed lines.
  std::string bytes = test::readFile(dir.file("messages.txt"));
  EXPECT_EQ(bytes.find('\0'), std::string::npos) << "no record holds a NUL";
}

// Holds one writer choice with its flag, as the observer reports it.
struct ObservedWrite {
  LineWriter writer;
  int32_t flag;
};
// The observer lambda captures nothing, so it records into this global, and each case clears it
// first.
std::vector<ObservedWrite> gSeen;

TEST_F(MessageLines, TheLastObjectKindChoosesTheWriter) {
  gSeen.clear();
  setLineWriterObserver([](LineWriter w, int32_t flag, FText) { gSeen.push_back({w, flag}); });
  // Pointing terminal output at the message unit lands every write in messages(), where the four "
  // abc" lines are checked.
  gIoUnit.slot(kSlotTerminalOutput) = kMessageUnit;
  gIoUnit.slot(kSlotTerminalInput) = 5;
  PLTALP();
  struct Case {
    int32_t kind;
    LineWriter writer;
  };
  // Kind 8 picks WRTLN8 and kind 1 picks WRTLN1; the other kinds tried here, 3 and 0, fall back to
  // WRTLIN.
  const Case cases[] = {{8, LineWriter::WRTLN8}, {1, LineWriter::WRTLN1}, {3, LineWriter::WRTLIN},
                        {0, LineWriter::WRTLIN}};
  for (const Case& c : cases) {
    gSeen.clear();
    // The kind set here decides the writer for the next MSGWRT, and each MSGWRT makes exactly one
    // writer call.
    PLTOBJ(c.kind);
    MSGWRT(FixedText(3, "abc"), 3);
    ASSERT_EQ(gSeen.size(), 1u) << c.kind;
    EXPECT_EQ(gSeen[0].writer, c.writer) << c.kind;
  }
  EXPECT_EQ(messages(), (Lines(4, " abc")));

  // Commands from a command file: WRTLIN and WRTLN8 get the flag 0, WRTLN1 always 1.
  gIoMode.inputMode = 1;
  // Kind 2 is used as a WRTLIN kind, so all three writers are covered in command-file mode.
  const std::pair<int32_t, int32_t> flags[] = {{8, 0}, {1, 1}, {2, 0}};
  for (const auto& [kind, flag] : flags) {
    gSeen.clear();
    PLTOBJ(kind);
    MSGWRT(FixedText(1, "x"), 1);
    EXPECT_EQ(gSeen.at(0).flag, flag) << kind;
  }
}

// "  hello  " gives "   hello": the leading blank plus the text's own two blanks, with the
// trailing blanks gone. A count of 400 reads only the nine codes and gives the same line.
TEST_F(MessageLines, CodprtWritesTheCodesAsOneLine) {
  std::vector<int32_t> codes = codesOf("  hello  ");
  CODPRT(codes, 9);
  CODPRT(codes, 400);  // never more than the line holds
  EXPECT_EQ(messages(), (Lines{"   hello", "   hello"}));
}

// Each journal line gains one leading blank. An immediate repeat of the DRAWING line, or of the
// EYE FRAME line, is dropped. "DRAWING DISPLAY 33" differs and is kept, and the repeated "x" is
// written twice.
TEST_F(MessageLines, RepeatedDrawingLinesAreJournalledOnce) {
  enableJournals();
  const std::string lines[] = {" DRAWING DISPLAY 3", " DRAWING DISPLAY 3", " DRAWING DISPLAY 33",
                               " EYE FRAME", " EYE FRAME", "x", "x"};
  for (const std::string& line : lines) {
    std::vector<int32_t> codes = codesOf(line);
    // Starting failed at -1 shows that JRNBTH sets it to 0 on success.
    int32_t failed = -1;
    JRNBTH(codes, 1, static_cast<int32_t>(codes.size()), failed);
    EXPECT_EQ(failed, 0);
  }
  Lines expected{"  DRAWING DISPLAY 3", "  DRAWING DISPLAY 33", "  EYE FRAME", " x", " x"};
  EXPECT_EQ(journal1(), expected);
  EXPECT_EQ(journal2(), expected);
}

// Channel 1 writes only when both gIoUnit.journal1Enable and gJrnFlg.channel1.enable are set;
// either one alone writes nothing. Positions are 1-based and inclusive, so 2..3 of "abc" gives "
// bc".
TEST_F(MessageLines, JournalChannelsWriteOnlyWhileEnabled) {
  std::vector<int32_t> codes = codesOf("abc");
  int32_t failed = -1;
  gJrnFlg.channel1.enable = 1;  // without the IOUNIT word channel 1 stays silent
  JRNBTH(codes, 1, 3, failed);
  EXPECT_EQ(failed, 0);
  gIoUnit.journal1Enable = 1;
  gJrnFlg.channel1.enable = 0;
  JRNBTH(codes, 1, 3, failed);
  EXPECT_TRUE(journal1().empty());
  EXPECT_TRUE(journal2().empty());
  gJrnFlg.channel2.enable = 1;
  JRNWR2(codes, 2, 3, failed);
  EXPECT_EQ(journal2(), (Lines{" bc"}));
}

// Range 1..300 gives the blank, "j", the blank code and 253 more "j", which is 255 codes. Range
// 1..2 keeps its trailing blank as " j ", and range 299..400 stops at code 300.
TEST_F(MessageLines, JournalLinesKeepTrailingBlanksAndStopAt255) {
  enableJournals();
  std::vector<int32_t> codes = codesOf(std::string(300, 'j'));
  codes[1] = kBlankCode;
  int32_t failed = 0;
  JRNWR1(codes, 1, 300, failed);
  JRNWR1(codes, 1, 2, failed);
  JRNWR1(codes, 299, 400, failed);  // only the codes the line holds
  EXPECT_EQ(journal1(), (Lines{" j " + std::string(253, 'j'), " j ", " jj"}));
}

// The failed write sets failed to 1 and leaves the remembered line as DISPLAY 3. Rewriting DISPLAY
// 3 then counts as a repeat, is dropped, and reports 0.
TEST_F(MessageLines, AFailedJournalWriteKeepsThePreviousLine) {
  enableJournals();
  std::vector<int32_t> codes = codesOf(" DRAWING DISPLAY 3");
  int32_t failed = 0;
  JRNWR2(codes, 1, 18, failed);
  gIoUnit.slot(kSlotLogFile) = 0;  // no unit: the write fails
  JRNWR2(codesOf(" DRAWING DISPLAY 4"), 1, 18, failed);
  EXPECT_EQ(failed, 1);
  gIoUnit.slot(kSlotLogFile) = kLogUnit;
  JRNWR2(codes, 1, 18, failed);  // still the previous line: dropped
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(journal2(), (Lines{"  DRAWING DISPLAY 3"}));
}

// Level 1 adds "WARNING: ", level 2 adds "ERROR: " and level 0 adds nothing; gMsgCnt counts one
// message per level. Journals add " ! " after the record blank. A value kind of 2 appends the
// number, 1 appends the second text, and 3 appends neither.
TEST_F(MessageLines, MsgoutPrefixesCountsCopiesAndJournals) {
  enableJournals();
  MSGOUT(1, FixedText(5, "Check"), 2, FixedText(8), 15);
  EXPECT_EQ(messages(), (Lines{" WARNING: Check 15"}));
  EXPECT_EQ(gMsgCnt.count(1), 1);
  EXPECT_EQ(gMsgCnt.count(2), 0);
  EXPECT_EQ(journal1(), (Lines{"  ! WARNING: Check 15"}));
  EXPECT_EQ(journal2(), (Lines{"  ! WARNING: Check 15"}));

  MSGOUT(2, FixedText(10, "Bad*.junk"), 1, FixedText(8, "VAL"), 0);
  MSGOUT(0, FixedText(4, "Info"), 3, FixedText(8, "VAL"), 9);
  EXPECT_EQ(messages(), (Lines{" WARNING: Check 15", " ERROR: Bad VAL", " Info"}));
  EXPECT_EQ(gMsgCnt.count(2), 1);
  EXPECT_EQ(gMsgCnt.count(0), 1);
}

// The copy is the prefix codes, a blank and the message, and it stops at 128 characters: "LOG " is
// 4, so 200 'c' keep 124.
TEST_F(MessageLines, MsgoutCopiesToTheLogUnitWithItsPrefix) {
  constexpr int32_t kCopyUnit = 31;
  openUnit(kCopyUnit, "copy.txt");
  gMsgCnt.logCopy = 1;
  gMsgCnt.logUnit = kCopyUnit;
  std::vector<int32_t> prefix = codesOf("LOG");
  std::copy(prefix.begin(), prefix.end(), gMsgCnt.prefix.begin());
  gMsgCnt.prefixLength = 3;
  MSGOUT(1, FixedText(5, "Check"), 2, FixedText(8), 15);
  MSGOUT(0, FixedText(200, std::string(200, 'c')), 0, FixedText(8), 0);
  EXPECT_EQ(linesOf(kCopyUnit, "copy.txt"), (Lines{"LOG WARNING: Check 15", "LOG " + std::string(124, 'c')}));

  // A log unit that cannot be written ends the message before the journals.
  enableJournals();
  // Unit 0 cannot be written, so MSGOUT stops there and both journals stay empty.
  gMsgCnt.logUnit = 0;
  MSGOUT(1, FixedText(1, "x"), 0, FixedText(8), 0);
  EXPECT_TRUE(journal1().empty());
}

// A text that fills the line leaves no room for the value: the line, its log copy and
// its journal lines read nothing beyond the 255 positions.
TEST_F(MessageLines, MsgoutValueAfterAFullLineIsDropped) {
  // Same log copy as the test above, so the 128-character limit of the copy can be checked
  // together with the full message line.
  constexpr int32_t kCopyUnit = 31;
  openUnit(kCopyUnit, "copy.txt");
  gMsgCnt.logCopy = 1;
  gMsgCnt.logUnit = kCopyUnit;
  std::vector<int32_t> prefix = codesOf("LOG");
  std::copy(prefix.begin(), prefix.end(), gMsgCnt.prefix.begin());
  gMsgCnt.prefixLength = 3;
  enableJournals();
  const std::string full(255, 'm');
  // 255 text codes fill the line, so the value 15 is not appended.
  MSGOUT(0, FixedText(255, full), 2, FixedText(8), 15);
  // "WARNING: " is 9 codes, and 9 + 246 = 255 leaves no room for VAL. The copy keeps 128 - 13 =
  // 115 'w'.
  MSGOUT(1, FixedText(246, std::string(246, 'w')), 1, FixedText(8, "VAL"), 0);
  EXPECT_EQ(messages(), (Lines{" " + full, " WARNING: " + std::string(246, 'w')}));
  EXPECT_EQ(linesOf(kCopyUnit, "copy.txt"),
            (Lines{"LOG " + std::string(124, 'm'), "LOG WARNING: " + std::string(115, 'w')}));
  EXPECT_EQ(journal2().front(), "  ! " + std::string(252, 'm'));
}

// " ! " takes 3 of the 255 journal positions, so only 252 'm' are kept.
TEST_F(MessageLines, MsgoutJournalLineStopsAt255) {
  enableJournals();
  MSGOUT(0, FixedText(255, std::string(255, 'm')), 0, FixedText(8), 0);
  EXPECT_EQ(journal2(), (Lines{"  ! " + std::string(252, 'm')}));
}

// With the grid vocabulary on, NODE becomes VERTEX, ELEMENT becomes CELL, Node becomes Vertex,
// nodes becomes vertices and Loads: becomes BOUNDARY:, while the quoted "node" is left alone. With
// grid off the line is written unchanged.
TEST_F(MessageLines, GridVocabularyRewordsJournalLines) {
  enableJournals();
  const std::string lines[] = {"NODE 5 OF ELEMENT 7", "Node", "nodes", "  two  Loads:  \"node\" x"};
  int32_t failed = 0;
  test::CommandStateStub command;
  command.grid(true);
  for (const std::string& line : lines) JRNWR2(codesOf(line), 1, static_cast<int32_t>(line.size()), failed);
  command.grid(false);
  JRNWR2(codesOf(lines[0]), 1, static_cast<int32_t>(lines[0].size()), failed);
  EXPECT_EQ(journal2(), (Lines{" VERTEX 5 OF CELL 7", " Vertex", " vertices", "   two  BOUNDARY:  \"node\" x",
                               " NODE 5 OF ELEMENT 7"}));
}

// "ELSIZE" becomes "CELLSIZE", but the vector holds six codes, so n stays 6 and the text reads
// "CELLSI".
TEST(Vocswp, ReplacementsThatGrowAreCutAtTheLine) {
  test::CommandStateStub command;
  command.grid(true);
  std::vector<int32_t> codes = codesOf("ELSIZE");
  int32_t n = 6;
  VOCSWP(codes, n);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(textOf(codes, n), "CELLSI");

  std::string many;
  for (int k = 0; k < 36; ++k) many += "elsize ";
  // 36 words of 7 codes is 252, padded with blanks to 300. n = 251 leaves out the last blank, and
  // 36 replacements would add 72 codes, giving 323, but n is held to 255.
  std::vector<int32_t> line = codesOf(many + std::string(300 - many.size(), ' '));
  n = static_cast<int32_t>(many.size()) - 1;
  VOCSWP(line, n);
  EXPECT_EQ(n, 255);
  EXPECT_EQ(textOf(line, 18), "cellsize cellsize ");
  EXPECT_EQ(line[255], kBlankCode);

  std::vector<int32_t> untouched = codesOf("NODE");
  // A count of 0 rewrites nothing, and with grid off "NODE" stays even with n = 4.
  n = 0;
  VOCSWP(untouched, n);
  EXPECT_EQ(textOf(untouched, 4), "NODE");
  command.grid(false);
  n = 4;
  VOCSWP(untouched, n);
  EXPECT_EQ(textOf(untouched, 4), "NODE");
}

}  // namespace
}  // namespace kvr
