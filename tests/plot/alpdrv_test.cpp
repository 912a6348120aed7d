// SPDX-License-Identifier: MIT
#include "plot/alpdrv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/consolefixture.h"
#include "platform/stop.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltdsp.h"
#include "runtime/codtxt.h"
#include "runtime/own/console.h"
#include "runtime/own/replyb.h"

namespace kvr {
namespace {

using Console = test::ConsoleFixture;
using Lines = std::vector<std::string>;

// Each character is stored as its code from codeOf, starting at index 0, and the count is set to
// the string's length.
void setText(const std::string& s) {
  for (size_t k = 0; k < s.size(); ++k) gPltPar.text[k] = codeOf(s[k]);
  gPltPar.textCount = static_cast<int32_t>(s.size());
}

// ALPGEO must give the width, the height and a failure flag of 0 for a good text. Any text it
// rejects must leave the width and height at 0 and the flag at 1.
TEST(Alpgeo, AcceptsOnlyDigitsAroundOneX) {
  struct Case {
    std::string text;
    int32_t width;
    int32_t height;
    int32_t failed;
  };
  const Case cases[] = {
      {"800x600", 800, 600, 0},
      {"1024X768", 1024, 768, 0},
      {"  640x480", 640, 480, 0},
      {"1x1", 1, 1, 0},
      {"32767x32767", 32767, 32767, 0},
      {"1024", 0, 0, 1},       // no "x"
      {"1,024x768", 0, 0, 1},  // a separator is no digit
      {"-5x3", 0, 0, 1},       // nor a sign
      {"40000x10", 0, 0, 1},   // beyond 32767
      {"99999999999x1", 0, 0, 1},
      {"0x480", 0, 0, 1},
      {"800x", 0, 0, 1},
      {"x600", 0, 0, 1},
      {"8x6x4", 0, 0, 1},
      {"1x", 0, 0, 1},  // two characters or fewer
  };
  for (const Case& c : cases) {
    // The text sits in an 80-character field, and ALPGEO is given the case's own length, so it
    // sees only those characters.
    FixedText text(80, c.text);
    // All three start at -1, so a value that ALPGEO leaves unwritten fails the check.
    int32_t w = -1;
    int32_t h = -1;
    int32_t failed = -1;
    ALPGEO(text, w, h, failed, static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(w, c.width) << c.text;
    EXPECT_EQ(h, c.height) << c.text;
    EXPECT_EQ(failed, c.failed) << c.text;
  }
}

// PLTALP opens the console device: output to unit 6, input from unit 5, and a default page of 679
// by 480 with 96 by 53 cells.
TEST_F(Console, OpenSetsTheDeviceWordsOfTheDefaultPage) {
  PLTALP();
  EXPECT_EQ(CONSOLE.outputMode, kOutputConsole);
  EXPECT_EQ(CONSOLE.outputUnit, 6);
  EXPECT_EQ(gPltPar.inUnit, 5);
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "Alpha");
  EXPECT_EQ(gPltCap.xMax, 679.0f);
  EXPECT_EQ(gPltCap.yMax, 480.0f);
  EXPECT_EQ(gPltCap.inverseWidth, 1.0f / 679.0f);
  EXPECT_EQ(gPltDev.cellsAcross, 96);
  EXPECT_EQ(gPltDev.cellsDown, 53);
  EXPECT_EQ(gPltDev.window.xMax, 679.0f);
  EXPECT_EQ(gPltDev.window.yMax, 480.0f);
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_EQ(gPltDev.colourCount2, 12);
  // The 18 device words are read 1-based through word(k), so word k is checked against words[k -
  // 1].
  const int32_t words[] = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  for (int32_t k = 1; k <= 18; ++k) EXPECT_EQ(gPltCap.word(k), words[k - 1]) << k;
  // A second open of an open console changes nothing.
  gPltDev.cellsAcross = 5;
  ALPDRV(kOpOpen);
  EXPECT_EQ(gPltDev.cellsAcross, 5);
}

// A text that ALPGEO rejects leaves the default 679 by 480 page. Text after the value, such as a
// trailing "! large", still gives 1024x768.
TEST_F(Console, TheGeometrySettingSetsThePage) {
  struct Case {
    std::string value;
    int32_t width, height, across, down;
  };
  const Case cases[] = {
      {"1024x768", 1024, 768, 146, 85},
      {"1024X768 ! large", 1024, 768, 146, 85},
      {"1024", 679, 480, 96, 53},
      {"1,024x768", 679, 480, 96, 53},
      {"-5x3", 679, 480, 96, 53},
      {"40000x10", 679, 480, 96, 53},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh console, so the page set by the case before cannot carry over.
    freshConsole();
    settings("Quorin.*.Alpha.Geometry: " + c.value + "\n");
    PLTALP();
    EXPECT_EQ(gPltCap.xMax, static_cast<float>(c.width)) << c.value;
    EXPECT_EQ(gPltCap.yMax, static_cast<float>(c.height)) << c.value;
    EXPECT_EQ(gPltDev.window.xMax, static_cast<float>(c.width)) << c.value;
    EXPECT_EQ(gPltDev.cellsAcross, c.across) << c.value;
    EXPECT_EQ(gPltDev.cellsDown, c.down) << c.value;
  }
}

TEST_F(Console, TextOutputWritesLinesOfEightyBehindOneBlank) {
  PLTALP();
  const std::string text(100, 'a');
  setText(text);
  // 100 characters come out as a line of 80 and a line of 20, each behind one blank. The second
  // operation, given no text, adds the empty third line.
  PLTDSP(kOpTextOutput);
  gPltPar.textCount = 0;
  PLTDSP(kOpTextOutput2);
  EXPECT_EQ(lines(), (Lines{" " + std::string(80, 'a'), " " + std::string(20, 'a'), ""}));
  // A host that runs its own dialogues silences text output.
  gPltCap.hostDialogue = 1001;
  setText("quiet");
  PLTDSP(kOpTextOutput);
  EXPECT_EQ(lines().size(), 3u);
}

// A negative text count asks for an answer rather than output. The answer lands in textAnswer as
// -99 and nothing is printed.
TEST_F(Console, ATextInquiryIsAnsweredNotPrinted) {
  PLTALP();
  setText("abc");
  gPltPar.textCount = -3;
  PLTDSP(kOpText);
  EXPECT_EQ(gPltCtb.textAnswer, -99);
  EXPECT_EQ(output(), "");
}

TEST_F(Console, ReadLinePromptsWithTheTextAfterTheReplyBuffer) {
  replies("typed answer\n");
  PLTALP();
  FText prompt = gReplyB.promptText();
  prompt.assign("Name?");
  gPltCap.promptLength = 5;
  // Operation 21 writes the first promptLength characters of the prompt behind one blank, then
  // reads the next line of REPLIES into the reply buffer. endOfInput stays 0 because a line was
  // there to read.
  ALPDRV(21);
  EXPECT_EQ(gReplyB.replyText().trimmed(), "typed answer");
  EXPECT_EQ(output(), " Name?");
  EXPECT_EQ(IOMODE.endOfInput, 0);
}

TEST_F(Console, ARecordWhileTheGraphicsRecordCountIsSetStops) {
  test::StopTrap trap;
  PLTALP();
  // Once recordCount is set, the next device record stops the run with the fatal "not loaded"
  // line.
  gConsole.recordCount = 1;
  EXPECT_THROW(PLTDSP(kOpColour), test::StopCalled);
  EXPECT_EQ(lines(), Lines{"  **** FATAL ERROR :  DEVICE DRIVER <45> NOT LOADED ****"});
}

}  // namespace
}  // namespace kvr
