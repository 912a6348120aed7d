// SPDX-License-Identifier: MIT
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/consolefixture.h"
#include "command/own/prmlst.h"
#include "command/prmlst.h"
#include "platform/stop.h"
#include "plot/alpbox.h"
#include "plot/own/pltpar.h"
#include "plot/pltdsp.h"
#include "runtime/codtxt.h"
#include "runtime/fouvre.h"
#include "runtime/own/replyb.h"

namespace kvr {
namespace {

using Console = test::ConsoleFixture;
using Lines = std::vector<std::string>;

TEST_F(Console, PrmrdlShowsNoMoreThanThePromptHolds) {
  replies("x\n");
  FixedText prompt(4, "Ask:");
  FixedText reply(10, "old");
  // The length argument 300 is larger than the four-character prompt, yet only " Ask:" appears, a
  // leading blank followed by the prompt's own four characters.
  PRMRDL(prompt, 300, 5, 6, reply);
  EXPECT_EQ(output(), " Ask:");
  // The reply replaces "old" entirely and is padded with blanks to the reply's width of 10.
  EXPECT_EQ(std::string(reply.view()), "x" + std::string(9, ' '));
}

TEST_F(Console, EndOfInputLeavesTheReplyBlankAndIsRemembered) {
  replies("first\n");
  FixedText prompt(1, ">");
  FixedText reply(10);
  PRMRDL(prompt, 1, 5, 6, reply);
  EXPECT_EQ(IOMODE.endOfInput, 0);
  // "first" was taken by the previous call, so this read meets the end of input.
  PRMRDL(prompt, 1, 5, 6, reply);
  EXPECT_TRUE(reply.text().isBlank());
  EXPECT_EQ(IOMODE.endOfInput, 1);
  // New input clears the remembered end of input on the next read.
  replies("again\n");
  PRMRDL(prompt, 1, 5, 6, reply);
  EXPECT_EQ(reply.trimmed(), "again");
  EXPECT_EQ(IOMODE.endOfInput, 0);
}

TEST_F(Console, MsgboxRefusesABadRequestSilently) {
  struct Case {
    int32_t icon, buttons, defaultButton, answer;
  };
  // The answers show the order of the checks: a bad default gives -3, then a bad button set gives
  // -2, then a bad icon gives -1. In {7, 6, 4}, all three are bad and -3 wins.
  const Case cases[] = {
      {1, 1, 2, -3}, {1, 3, 4, -3}, {1, 3, -1, -3}, {1, 6, 0, -2},
      {1, 0, 0, -2}, {7, 3, 0, -1}, {0, 3, 0, -1}, {7, 6, 4, -3},
  };
  PLTALP();
  for (const Case& c : cases) {
    EXPECT_EQ(MSGBOX(FixedText(5, "Title"), FixedText(4, "Text"), c.icon, c.buttons,
                     c.defaultButton),
              c.answer)
        << c.icon << " " << c.buttons << " " << c.defaultButton;
  }
  // No request in the table prints anything.
  EXPECT_EQ(output(), "");
}

TEST_F(Console, MsgboxCutsTheTitleAtTwoHundredCodes) {
  replies("n\n");
  PLTALP();
  const std::string title(300, 'T');
  // "n" answers 2 in the Yes/No set 3. The stored title stops at 200 codes, and the icon, button
  // set and default follow it in the next three words.
  EXPECT_EQ(MSGBOX(FixedText(300, title), FixedText(4, "Text"), 3, 3, 1), 2);
  EXPECT_EQ(gPltPar.textCount, 200);
  EXPECT_EQ(gPltPar.text[199], codeOf('T'));
  EXPECT_EQ(gPltPar.text[200], 3);  // icon style
  EXPECT_EQ(gPltPar.text[201], 3);  // button set
  EXPECT_EQ(gPltPar.text[202], 1);  // default button
  EXPECT_EQ(gPltPar.text2Count, 4);
}

TEST_F(Console, MsgboxWithoutADeviceAnswersNoButton) {
  // The box still returns 0 with this stale 2 in place, so the earlier answer is not reused.
  gPltPar.answer = 2;  // left by an earlier box
  EXPECT_EQ(MSGBOX(FixedText(5, "Title"), FixedText(4, "Text"), 4, 4, 2), 0);
}

TEST_F(Console, AlpboxFramesTheTextAndPromptsForTheDefault) {
  replies("\n");
  PLTALP();
  // Set 3 is Yes/No with default 2, so the empty reply answers 2 and the prompt shows [No]. Each
  // "#" in the text starts a new framed line.
  EXPECT_EQ(MSGBOX(FixedText(10, "Test"), FixedText(30, "Line one#Line two"), 1, 3, 2), 2);
  const std::string expected = " \n"
                               " === ERROR : Test ===\n"
                               " =                  =\n"
                               " =   Line one       =\n"
                               " =   Line two       =\n"
                               " =                  =\n"
                               " ====================\n"
                               " \n"
                               " > Yes/No ? [No] : ";
  EXPECT_EQ(output(), expected);
}

TEST_F(Console, AlpboxWidensTheFrameForALongTitleAndLine) {
  replies("\n");
  EXPECT_EQ(ALPBOX(FixedText(20, "Insufficient Memory"), FixedText(40, "ABORT to stop.#"), 6,
                   1, 0),
            1);
  const Lines got = lines();
  // The nine lines are a blank, the title, a framed blank, the two text lines, a framed blank, the
  // bottom rule, a blank and the prompt.
  ASSERT_EQ(got.size(), 9u);
  // " WARNING :" and the title make 29 columns, so the frame is 37 wide.
  EXPECT_EQ(got[1], " === WARNING : Insufficient Memory ===");
  EXPECT_EQ(got[3], " =   ABORT to stop." + std::string(18, ' ') + "=");
  EXPECT_EQ(got[4], " =" + std::string(35, ' ') + "=");  // the empty last line
  EXPECT_EQ(got[6], " " + std::string(37, '='));
  // With default 0, no bracketed default follows OK.
  EXPECT_EQ(got[8], " > OK ? ");
}

TEST_F(Console, AlpboxAnswersTheButtonTheReplyNames) {
  struct Case {
    std::string replies;
    int32_t buttons;
    int32_t defaultButton;
    int32_t answer;
    int32_t prompts;  // how often the prompt was shown
  };
  // Replies are matched without regard to case and after leading blanks or tabs. An unrecognised
  // reply such as "maybe" shows the prompt again, which is why those cases expect two prompts.
  const Case cases[] = {
      {"\n", 3, 2, 2, 1},
      {" no\n", 3, 2, 2, 1},
      {"YES\n", 3, 2, 1, 1},
      {"yes\n", 3, 0, 1, 1},
      {"maybe\n n\n", 3, 1, 2, 2},
      {"maybe\n", 3, 1, 1, 2},       // then end of input: the default
      {"anything\n", 1, 0, 1, 1},    // OK answers 1 whatever is typed
      {"", 1, 1, 1, 1},
      {"c\n", 5, 1, 3, 1},
      {"r\n", 4, 1, 2, 1},
      {"\tA\n", 4, 2, 1, 1},
      {"", 3, 2, 2, 1},               // end of input takes the default
      {"", 4, 2, 1, 1},               // but never a Retry: that would retry for ever
      {"", 4, 1, 1, 1},
      {"", 2, 2, 2, 1},
  };
  for (const Case& c : cases) {
    // The output is reset for each case so that the count of prompts below belongs to this case
    // alone.
    freshConsole();
    replies(c.replies);
    EXPECT_EQ(ALPBOX(FixedText(4, "Box"), FixedText(4, "Text"), 3, c.buttons, c.defaultButton),
              c.answer)
        << "\"" << c.replies << "\" set " << c.buttons << " default " << c.defaultButton;
    const std::string out = output();
    int32_t prompts = 0;
    // Every prompt begins with " > ", so counting these marks counts the prompts shown.
    for (size_t at = out.find(" > "); at != std::string::npos; at = out.find(" > ", at + 1)) {
      ++prompts;
    }
    EXPECT_EQ(prompts, c.prompts) << "\"" << c.replies << "\"";
  }
}

TEST_F(Console, AlpboxChecksTheDefaultFirst) {
  // Every argument is bad, so the default check answers -3 first. With default 0, the set 9
  // answers -2. With set 2, only the icon 9 remains, and it answers -1.
  EXPECT_EQ(ALPBOX(FixedText(1, "t"), FixedText(1, "x"), 9, 9, 9), -3);
  EXPECT_EQ(ALPBOX(FixedText(1, "t"), FixedText(1, "x"), 9, 9, 0), -2);
  EXPECT_EQ(ALPBOX(FixedText(1, "t"), FixedText(1, "x"), 9, 2, 0), -1);
  EXPECT_EQ(output(), "");
}

TEST_F(Console, MenprmListsTheValuesAndReadsTheReply) {
  gPrmLst = {};
  gPrmLst.count = 3;
  gPrmLst.text(1).assign("  LINE");
  gPrmLst.text(3).assign("SURFACE   x");
  replies("abc\n");
  // MENPRM returns 1 and stores the typed reply in gReplyB. Each entry is shown behind a blank,
  // entry 2 was never set but still gets a line, and the prompt ends without a newline.
  EXPECT_EQ(MENPRM(0, FixedText(5, "title"), FixedText(10, "Choose:")), 1);
  EXPECT_EQ(gReplyB.replyText().trimmed(), "abc");
  EXPECT_EQ(output(), "   LINE\n  \n SURFACE   x\nChoose:");
  // A count beyond the list is cut to it, so that no entry past the table is shown.
  freshConsole();
  gPrmLst.count = PrmLst::kMaxEntries + 5;
  replies("abc\n");
  EXPECT_EQ(MENPRM(0, FixedText(5, "title"), FixedText(10, "Choose:")), 1);
  size_t lines = 0;
  // Each shown entry ends in a newline and the prompt does not, so the newline count is the number
  // of entries shown.
  for (char c : output()) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, static_cast<size_t>(PrmLst::kMaxEntries));
  gPrmLst = {};
}

// An empty value list, or a count below 0, shows the prompt alone.
TEST_F(Console, MenprmWithoutAValueListShowsThePromptAlone) {
  // A count of 0 and a negative count take the same path.
  for (int32_t count : {0, -3}) {
    freshConsole();
    gPrmLst = {};
    gPrmLst.count = count;
    replies("abc\n");
    EXPECT_EQ(MENPRM(0, FixedText(5, "title"), FixedText(10, "Choose:")), 1);
    EXPECT_EQ(output(), "Choose:") << count;
  }
  gPrmLst = {};
}

TEST_F(Console, MenprmAnswersNoForALoneSlashOrTheEndOfInput) {
  struct Case {
    std::string replies;
    int32_t noList;
    int32_t answer;
  };
  // A "/" that begins a path is a reply; standing alone it cancels, as "//" does.
  const Case cases[] = {{"/\n", 1, 0},          {"/ x\n", 1, 0},  {"//\n", 1, 0}, {"", 1, 0},
                        {"/x\n", 1, 1},         {" /\n", 1, 1},   {"abc\n", 1, 1},
                        {"/home/u/m.dmp\n", 1, 1}, {"//x\n", 1, 1}};
  for (const Case& c : cases) {
    freshConsole();
    replies(c.replies);
    // The stale reply shows whether the end of input blanks what an earlier call left behind.
    gReplyB.replyText().assign("stale");
    EXPECT_EQ(MENPRM(c.noList, FixedText(1), FixedText(3, "?")), c.answer) << c.replies;
    // The end-of-input flag is set only in the case with no scripted replies.
    EXPECT_EQ(IOMODE.endOfInput, c.replies.empty() ? 1 : 0);
    EXPECT_EQ(output(), "?") << "no list with the no-list flag";
    if (c.replies.empty()) {
      EXPECT_TRUE(gReplyB.replyText().isBlank()) << "no earlier reply survives the end of input";
    }
  }
}

// In a host's call the console is the host's: the prompt neither shows nor reads, even
// with a reply waiting, and meets the end of input.
TEST_F(Console, MenprmInsideAHostsCallReadsNothing) {
  gPrmLst = {};
  gPrmLst.count = 1;
  gPrmLst.text(1).assign("LINE");
  replies("abc\n");
  gReplyB.replyText().assign("stale");
  {
    // The guest call lasts only for this block; the later MENPRM reads normally again.
    GuestCall guest;
    EXPECT_EQ(MENPRM(0, FixedText(1), FixedText(3, "?")), 0);
  }
  EXPECT_EQ(IOMODE.endOfInput, 1);
  EXPECT_TRUE(gReplyB.replyText().isBlank());
  EXPECT_EQ(output(), "");
  // Outside the block, with the no-list flag, the waiting "abc" is still read, so the guest call
  // consumed nothing.
  EXPECT_EQ(MENPRM(1, FixedText(1), FixedText(3, "?")), 1) << "the reply is still there";
  EXPECT_EQ(gReplyB.replyText().trimmed(), "abc");
  gPrmLst = {};
}

TEST_F(Console, DriverStopsWriteTheirLineAndFail) {
  struct Case {
    void (*stop)();
    std::string line;
  };
  const Case cases[] = {
      {STPN13, "  **** FATAL ERROR :  DEVICE DRIVER <**> NOT LOADED ****"},
      {STPN45, "  **** FATAL ERROR :  DEVICE DRIVER <45> NOT LOADED ****"},
  };
  // Under the trap, each stop surfaces as test::StopCalled carrying its status and abort flag, so
  // the loop can go on to the next case.
  test::StopTrap trap;
  for (const Case& c : cases) {
    freshConsole();
    try {
      c.stop();
      ADD_FAILURE() << "no stop";
    } catch (const test::StopCalled& stop) {
      EXPECT_EQ(stop.status, 1);
      EXPECT_FALSE(stop.abort);
    }
    // STPN13 writes "<**>" where STPN45 writes "<45>". Each stop writes exactly one line.
    EXPECT_EQ(lines(), Lines{c.line});
  }
}

TEST_F(Console, StoprnClosesEveryFileAndAbortsOnRequest) {
  test::StopTrap trap;
  int32_t status = -1;
  FOUVRE(4, {}, 0, 1, 1, status);  // the listing file, "kvrlst.lst"
  ASSERT_EQ(status, 0);
  // IOUNIT.slot gives the underlying unit behind logical unit 4, which is used below to check that
  // the file was really closed.
  const int32_t unit = IOUNIT.slot(4);
  ASSERT_TRUE(io::unitIsOpen(unit));
  // With argument 0, the call returns normally after closing the unit and clearing its open flag.
  STOPRN(0);
  EXPECT_FALSE(io::unitIsOpen(unit));
  EXPECT_EQ(IOUNIT.openFlag(4), 0);

  // The unit is reopened so that the aborting call also has a file to close.
  FOUVRE(4, {}, 0, 1, 1, status);
  ::testing::internal::CaptureStderr();
  try {
    STOPRN(1);
    ADD_FAILURE() << "no stop";
  } catch (const test::StopCalled& stop) {
    EXPECT_TRUE(stop.abort);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "That's it- I'm outta here\n");
  EXPECT_FALSE(io::unitIsOpen(unit));
}

}  // namespace
}  // namespace kvr
