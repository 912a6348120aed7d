// SPDX-License-Identifier: MIT
// The parse loop: menu matching with abbreviations, operators, token classes and typed
// arguments; how a line ends; the echo, the log and the host callbacks; the reports of a
// rejected line.
#include "command/prslin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ansrec.h"
#include "command/cmdlin.h"
#include "command/mnuctl.h"
#include "command/own/cmdlin.h"
#include "command/own/mnuctl.h"
#include "command/own/prmlst.h"
#include "command/own/prslin.h"
#include "command/prmlst.h"
#include "command/synsta.h"
#include "modeldb/own/reghed.h"
#include "parsefixture.h"
#include "plot/pltdev.h"
#include "runtime/cmdstate.h"
#include "runtime/iomode.h"
#include "runtime/nxttkn.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/console.h"
#include "runtime/own/iomode.h"

namespace kvr {
namespace {

using test::HostCall;
using test::Lines;

// The fixture adds nothing of its own; every test relies on the helpers of test::ParseFixture such
// as parse, messages, echo, log, answerText and callsOf.
class ParseLoop : public test::ParseFixture {};

TEST_F(ParseLoop, MenuRecordsAreFoundById) {
  struct Case {
    int32_t id;
    int32_t record;
  };
  // Id 4080 and its negative -4080 both expect record 1603, while 9999 and 0 both expect record
  // 1263.
  const Case cases[] = {{4080, 1603}, {-4080, 1603}, {9999, 1263}, {0, 1263}};
  for (const Case& c : cases) {
    // Starting at -1 means a call that never writes RECORD fails every case.
    int32_t record = -1;
    MNUFND(c.id, record);
    EXPECT_EQ(record, c.record) << c.id;
  }
}

TEST_F(ParseLoop, MnuchkFindsOnlyAKeywordOrItsOnlyAbbreviation) {
  struct Case {
    const char* word;
    int32_t found;
  };
  // "LI", "li" and "LIST" are found, and "OFF" is found, but "O" is not, since it is not the only
  // abbreviation. "LISTS" runs past the keyword and "X" matches nothing.
  const Case cases[] = {{"LI", 1}, {"li", 1}, {"LIST", 1}, {"O", 0}, {"OFF", 1}, {"LISTS", 0}, {"X", 0}};
  for (const Case& c : cases) {
    // Two blanks before the word put the token at positions 3 to 2 plus its length, so "LIST"
    // spans 3 to 6, the range passed to MNUCHK.
    const std::vector<int32_t> line = codes(std::string("  ") + c.word + " ");
    int32_t found = -1;
    MNUCHK(4080, line, 3, 2 + static_cast<int32_t>(std::string(c.word).size()), found);
    EXPECT_EQ(found, c.found) << c.word;
  }
  // The search stops at the first token class: menu 96 has nothing before it.
  const std::vector<int32_t> line = codes("X");
  int32_t found = -1;
  MNUCHK(96, line, 1, 1, found);
  EXPECT_EQ(found, 0);
}

TEST_F(ParseLoop, KeywordsAbbreviatedOrAmbiguous) {
  struct Case {
    int32_t menu;
    const char* line;
    int32_t state;
    int32_t item;     // ITEM of answer 1 when the line was taken
    int32_t answers;  // answer records in use: an ambiguous token gives its record back
    const char* message;
  };
  // A rejected ambiguous token ends with no answer records in use, while "ONX" is rejected with
  // its record still counted. "OF" and "off" both take keyword 97.
  const Case cases[] = {
      {57, "O", kStateRejected, 0, 0, " E3210: Ambiguous command"},
      {57, "OF", kStateComplete, 97, 1, nullptr},
      {57, "ON", kStateComplete, 93, 1, nullptr},
      {57, "off", kStateComplete, 97, 1, nullptr},
      {57, "ONX", kStateRejected, 0, 1, " E3200: Incorrect command"},
      {100, "A", kStateRejected, 0, 0, " E3210: Ambiguous command"},
  };
  for (const Case& c : cases) {
    // Counting the messages first lets each case check only the message its own line added.
    const size_t before = messages().size();
    parse(c.menu, c.line);
    EXPECT_EQ(gMnuCtl.inputState, c.state) << c.line;
    // None of these lines holds a semicolon, so nothing is ever left pending.
    EXPECT_EQ(CMDLIN.pending, 0) << c.line;
    EXPECT_EQ(gMnuCtl.answerCount, c.answers) << c.line;
    const Lines now = messages();
    if (c.message == nullptr) {
      EXPECT_EQ(now.size(), before) << c.line;
      EXPECT_EQ(ITEM(1), c.item) << c.line;
    } else {
      ASSERT_EQ(now.size(), before + 1) << c.line;
      EXPECT_EQ(now.back(), c.message) << c.line;
    }
  }
}

TEST_F(ParseLoop, AnOperatorSignLeadsAKeyword) {
  // The sign is kept apart from the keyword: "+" gives MMOPER 1 and "-" gives 2. The echo spells
  // the keyword out, with a trailing blank only while the command still needs more.
  EXPECT_EQ(parse(100, "+FIL"), 1411);
  EXPECT_EQ(gMnuCtl.inputState, kStateNeedsMore);
  EXPECT_EQ(ITEM(1), 51);
  EXPECT_EQ(MMOPER(1), 1);
  EXPECT_EQ(CMDLIN.currentMenu, record(222));
  EXPECT_EQ(echo(), "+FILE ");

  parse(57, "-OFF");
  EXPECT_EQ(MMOPER(1), 2);
  EXPECT_EQ(echo(), "-OFF");
}

TEST_F(ParseLoop, AnIntegerItemTakesIntegersAndTheLastOne) {
  // "," takes the item's last integer: 0 before anything is typed, and 7 after "7", which
  // gLstVal.integer also holds.
  parse(51, "1.5");
  EXPECT_EQ(gMnuCtl.inputState, kStateRejected);
  EXPECT_EQ(messages().back(), " E3200: Incorrect command");

  parse(51, ",");
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(ITEM(1), 1);
  EXPECT_EQ(INTS(1), 0);
  parse(51, "7");
  EXPECT_EQ(INTS(1), 7);
  EXPECT_EQ(echo(), "7");
  parse(51, ",");
  EXPECT_EQ(INTS(1), 7);
  EXPECT_EQ(gLstVal.integer, 7);
}

TEST_F(ParseLoop, RealAndNdcItemsRememberTheirOwnLastValues) {
  // Menu 53 takes two values, and ", ," keeps both of their last values. The later "," on menu 52
  // gives 2.0 rather than 0.75, so the real and NDC lasts are kept apart.
  parse(52, "2");
  EXPECT_FLOAT_EQ(REALS(1), 2.0f);
  parse(53, "0.25 0.75");
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(gMnuCtl.realCount, 2);
  EXPECT_FLOAT_EQ(REALS(1), 0.25f);
  EXPECT_FLOAT_EQ(REALS(2), 0.75f);
  parse(53, ", ,");
  EXPECT_FLOAT_EQ(REALS(1), 0.25f);
  EXPECT_FLOAT_EQ(REALS(2), 0.75f);
  parse(52, ",");
  EXPECT_FLOAT_EQ(REALS(1), 2.0f);
}

TEST_F(ParseLoop, AWholeCommandWithTextsIntegerAndEcho) {
  // The seven answers are four keywords, the free text ST, an integer (ITEM 1, as in the
  // integer-item test) and a text. The echo expands each abbreviation, and the log holds the same
  // line after a leading blank.
  EXPECT_EQ(parse(100, "ut se sy ad st 2 utility  setup"), 0);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(gMnuCtl.answerCount, 7);
  const int32_t keywords[] = {225, 61, 78, 121};
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(ITEM(i), keywords[i - 1]) << i;
  EXPECT_EQ(answerText(5), "ST");  // free text, upper-cased
  EXPECT_EQ(ITEM(6), 1);
  EXPECT_EQ(INTS(1), 2);
  EXPECT_EQ(answerText(7), "utility  setup");  // a text item keeps its case and blanks
  const std::string command = "UTILITY SETUP SYNONYMS ADD ST 2 utility  setup";
  EXPECT_EQ(echo(), command);
  EXPECT_EQ(log(), " " + command);
  // With the echo on, the whole command goes to the host once through HCCMD1, at position 0.
  EXPECT_EQ(callsOf(HostCommand::HCCMD1), (std::vector<HostCall>{{HostCommand::HCCMD1, command, 0, ""}}));

  // With gCommandEcho set to 0, the same kind of line reaches the host not at all.
  gCommandEcho = 0;
  test::gHostCalls.clear();
  parse(100, "ut se sy ad st 2 x");
  EXPECT_TRUE(test::gHostCalls.empty());
}

TEST_F(ParseLoop, AFileItemTakesOneWordAndTheParseGoesOn) {
  // OFF, or a file name up to the next blank; then the command is complete and a further
  // word is rejected.
  parse(58, "my.file");
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(answerText(1), "my.file");
  parse(58, "my.file extra");
  EXPECT_EQ(gMnuCtl.inputState, kStateRejected);
  EXPECT_EQ(messages().back(), " E3200: Incorrect command");
}

TEST_F(ParseLoop, ASemicolonLeavesTheRestPending) {
  // In "A; B" the pending position is 4, where B stands. The echo keeps the semicolon, and the
  // first answer is only A.
  parse(50, "A; B");
  EXPECT_EQ(gMnuCtl.inputState, kStateMorePending);
  EXPECT_EQ(CMDLIN.pending, 4);
  EXPECT_EQ(echo(), "A;");
  EXPECT_EQ(answerText(1), "A");

  // The rest is parsed from the pending position, whatever text is given.
  parse(50, "ignored", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(CMDLIN.parseStart, 4);
  EXPECT_EQ(CMDLIN.pending, 0);
  EXPECT_EQ(answerText(1), "B");
  EXPECT_EQ(log(), " B");
}

TEST_F(ParseLoop, HowALineEnds) {
  struct Case {
    int32_t menu;
    const char* line;
    int32_t state;
    const char* echo;
  };
  // A lone "=" or ":" is rejected. A negative menu makes an empty line complete. After "UT SE" the
  // echo ends in a blank unless ":" is echoed, and after a complete command "=" or "!" simply ends
  // it.
  const Case cases[] = {
      {100, "=", kStateRejected, ""},
      {100, ":", kStateRejected, ""},
      {100, "", kStateRejected, ""},     // a required answer
      {-50, "", kStateComplete, ""},     // an optional one is empty
      {-50, ";", kStateMorePending, ";"},
      {100, "UT SE =", kStateEquals, "UTILITY SETUP "},
      {100, "UT SE :", kStateColon, "UTILITY SETUP :"},
      {100, "UT SE", kStateNeedsMore, "UTILITY SETUP "},
      {57, "OFF =", kStateComplete, "OFF"},      // "=" after a complete command ends it
      {57, "OFF !", kStateComplete, "OFF"},
  };
  for (const Case& c : cases) {
    parse(c.menu, c.line);
    EXPECT_EQ(gMnuCtl.inputState, c.state) << c.line;
    EXPECT_EQ(echo(), c.echo) << c.line;
  }
}

TEST_F(ParseLoop, AKeyboardLinePreparesThePromptOfTheNextMenu) {
  // After "UT" the first shown prompt entry is SETUP, the keyword that the next menu expects.
  parse(100, "UT");
  EXPECT_EQ(gMnuCtl.inputState, kStateNeedsMore);
  ASSERT_GE(PRMLST.count, 1);
  EXPECT_EQ(shown(1), "SETUP");
}

TEST_F(ParseLoop, ARejectedPendingLineIsMarkedAndShownToTheHost) {
  // The host gets position 15, where XY begins: "UTILITY" fills 1 to 7, "SETUP" fills 9 to 13, and
  // XY starts at 15. The message marks the token with "<" and ">".
  parse(100, "UTILITY SETUP XY", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateRejected);
  EXPECT_EQ(CMDLIN.pending, 0);
  EXPECT_EQ(messages().back(), " E3200: Incorrect command: UTILITY SETUP < XY >");
  const std::vector<HostCall> rejected = callsOf(HostCommand::HCCMD3);
  ASSERT_EQ(rejected.size(), 1u);
  EXPECT_EQ(rejected[0].first, "UTILITY SETUP XY");
  EXPECT_EQ(rejected[0].position, 15);

  // The mark counts from where the parse started.
  parse(50, "A;  UT XY");
  parse(100, "", kParsePending);
  EXPECT_EQ(messages().back(), " E3200: Incorrect command: UT < XY >");
}

TEST_F(ParseLoop, AnAmbiguousPendingLineGoesToTheHost) {
  // The lone token at position 1 is ambiguous on menu 100, so HCCMD3 reports position 1.
  parse(100, "A", kParsePending);
  EXPECT_EQ(messages().back(), " E3210: Ambiguous command");
  ASSERT_EQ(callsOf(HostCommand::HCCMD3).size(), 1u);
  EXPECT_EQ(callsOf(HostCommand::HCCMD3)[0].position, 1);
}

TEST_F(ParseLoop, TextTokensAtTheEdgesOfTheLineReadNothingOutsideIt) {
  // A token at position 1, and one ending at position 255: the quote test around a text
  // token looks only inside the line.
  parse(50, "X");
  EXPECT_EQ(answerText(1), "X");
  std::string full(254, ' ');
  full += 'Y';
  // 254 blanks put Y at position 255, the last of the line.
  parse(50, full);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(answerText(1), "Y");
  // 253 Q's between two quotes fill positions 1 to 255, with a quote at each edge, and the line
  // still gives one answer.
  std::string quoted = "\"" + std::string(253, 'Q') + "\"";
  parse(50, quoted);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(gMnuCtl.answerCount, 1);
}

TEST_F(ParseLoop, TheAnswerTextStoreCutsTheLastText) {
  // ADD and a free text of 200 codes, continued by ":" in a second line with an integer and
  // a text of 100: the text is cut at position 255 of the store.
  const std::string word(200, 'W');
  const std::string text(100, 't');
  // Answer 1 is ADD and answer 2 the 200-code word, and ":" carries the command on to the next
  // line. There answer 3 is the integer and answer 4 the text.
  parse(4080, "ADD " + word + " :", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateColon);
  parse(4080, "1 " + text, kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(answerText(2), word);
  // The store holds 200 codes of the word plus 55 of the text, 255 in all, so the remaining 45
  // codes of the text are dropped.
  EXPECT_EQ(answerText(4), std::string(55, 't'));
  EXPECT_EQ(CMDLIN.textFill, 255);
}

TEST_F(ParseLoop, ANewCommandClearsTheAnswersOfTheLastOne) {
  // The first command fills seven answers, an integer and text. The next one must leave one
  // answer, no integers, zeroed items and an empty text store.
  parse(100, "ut se sy ad st 2 x");
  parse(57, "OFF");
  EXPECT_EQ(gMnuCtl.answerCount, 1);
  EXPECT_EQ(gMnuCtl.integerCount, 0);
  for (int32_t i = 2; i <= 7; ++i) EXPECT_EQ(ITEM(i), 0) << i;
  EXPECT_EQ(CMDLIN.textFill, 0);
}

TEST_F(ParseLoop, CommandFileContinuationKeepsTheCommand) {
  // A command-file line ending in ":" continues in the next line, in the same command.
  commandFile("cmds.txt", "");
  parse(100, "UT SE :", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateColon);
  EXPECT_EQ(CMDLIN.continuations, 1);
  parse(100, "SY LI", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(gMnuCtl.answerCount, 4);
  EXPECT_EQ(ITEM(3), 78);
  EXPECT_EQ(log(), " UTILITY SETUP : SYNONYMS LIST ");
}

TEST_F(ParseLoop, AFileLineThatNeedsMoreReturnsToTheKeyboard) {
  // A file line that still needs more switches input back to the terminal.
  commandFile("cmds.txt", "");
  parse(100, "UT SE", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateNeedsMore);
  EXPECT_EQ(IOMODE.inputMode, kInputTerminal);
}

TEST_F(ParseLoop, TypedArgumentsAreCheckedAndStored) {
  // The first two items of menu 100 are the names of slots 2 and 3.
  auto name = [](int32_t slot, const std::string& text) {
    auto& entry = gIoMode.nameSlot(slot);
    for (size_t k = 0; k < text.size(); ++k) entry.codes[k] = codeOf(text[k]);
    entry.count = static_cast<int32_t>(text.size());
  };
  name(2, "BEAM");
  name(3, "BEND");
  EXPECT_EQ(parse(100, "beam"), record(210));
  EXPECT_EQ(gMnuCtl.inputState, kStateNeedsMore);
  EXPECT_EQ(ITEM(1), -201);
  EXPECT_EQ(MMUTYP(1), -1);
  EXPECT_EQ(MMULST(1), 3);
  EXPECT_EQ(MMOPER(1), 0);
  EXPECT_EQ(echo(), "BEAM ");

  parse(100, "BEN");
  EXPECT_EQ(ITEM(1), -202);
  EXPECT_EQ(MMULST(1), 4);

  parse(100, "BE");
  EXPECT_EQ(gMnuCtl.inputState, kStateRejected);
  EXPECT_EQ(messages().back(), " E3210: Ambiguous command");
}

TEST_F(ParseLoop, APendingLineThatNeedsMoreGoesToTheHost) {
  parse(100, "UT SE", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateNeedsMore);
  // The line that still needs more goes to the host through HCCMD2, without the echo's trailing
  // blank.
  EXPECT_EQ(callsOf(HostCommand::HCCMD2),
            (std::vector<HostCall>{{HostCommand::HCCMD2, "UTILITY SETUP", 0, ""}}));
}

TEST_F(ParseLoop, AFileLineEndingInEqualsIsLoggedAndContinued) {
  commandFile("cmds.txt", "");
  parse(100, "UT SE SY =", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateEquals);
  // The echo's trailing blank stays before "=", which gives two blanks in both the host text and
  // the log. The next line's LI becomes ITEM 4 (122).
  EXPECT_EQ(callsOf(HostCommand::HCCMD1),
            (std::vector<HostCall>{{HostCommand::HCCMD1, "UTILITY SETUP SYNONYMS  =", 0, ""}}));
  parse(100, "LI", kParsePending);
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(gMnuCtl.answerCount, 4);
  EXPECT_EQ(ITEM(4), 122);
  EXPECT_EQ(log(), " UTILITY SETUP SYNONYMS  LIST ");
}

TEST_F(ParseLoop, APickKeywordNeedsAGraphicsDevice) {
  // A menu of its own holding the pick keyword 11.
  const int32_t pick = addKeyword(11, "POINT");
  const int32_t menu = addMenu(7001, {{pick, 0}});
  // Each call points the current menu at the new menu, clears the answers and matches "POINT"
  // (positions 1 to 5) as a text token.
  auto match = [&](int32_t mode, int32_t& kind) {
    gCmdLin.currentMenu = menu;
    gMnuCtl.answerCount = 0;
    setCommandLine("POINT");
    int32_t last = 5;
    int32_t next = -1;
    int32_t result = -1;
    MNUMAT(mode, context_, kTokenText, 1, last, 0, 0.0f, kind, next, result);
    return result;
  };
  int32_t kind = -1;
  EXPECT_EQ(match(kParseKeyboard, kind), 1);  // the keyboard has no device to pick on
  EXPECT_EQ(gMnuCtl.answerCount, 0);

  gConsole.recordCount = 1;
  // With one console record the keyword matches as a pick. PCKTXT for code 11 then gives the same
  // code and text that gPckLab holds.
  EXPECT_EQ(match(kParseKeyboard, kind), 0);
  EXPECT_EQ(kind, kMatchPick);
  int32_t code = 0;
  FixedText text(30);
  PCKTXT(11, code, text);
  EXPECT_EQ(gPckLab.code, code);
  EXPECT_EQ(gPckLab.text().trimmed(), text.trimmed());
}

TEST_F(ParseLoop, FreeTextAsTypedOrUpperCased) {
  // Free text is upper-cased, quotes included, unless gPrsSwt.freeTextAsTyped is set, and the echo
  // shows the text as it was typed.
  parse(50, "\"Beam 1\"");
  EXPECT_EQ(gMnuCtl.inputState, kStateComplete);
  EXPECT_EQ(answerText(1), "\"BEAM 1\"");
  gPrsSwt.freeTextAsTyped = 1;
  parse(50, "\"Beam 1\"");
  EXPECT_EQ(answerText(1), "\"Beam 1\"");
  EXPECT_EQ(echo(), "\"Beam 1\"");
}

TEST_F(ParseLoop, TheStoreFailingDropsTheLine) {
  // With the file freed and gArrDsc cleared the store fails, so even "OFF" is rejected and the
  // first message is an M830 one.
  CoreFreeFile(-1);
  gArrDsc = {};
  parse(57, "OFF");
  EXPECT_EQ(gMnuCtl.inputState, kStateRejected);
  const Lines m = messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.front().substr(0, 5), " M830");
}

}  // namespace
}  // namespace kvr
