// SPDX-License-Identifier: MIT
#include "plot/pltdsp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command/install.h"
#include "plot/defcol.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltctb.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "plotfixture.h"
#include "runtime/codtxt.h"
#include "runtime/gridmd.h"
#include "runtime/iounit.h"
#include "runtime/machcn.h"
#include "runtime/own/console.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/gridmd.h"
#include "runtime/own/iounit.h"
#include "runtime/own/machcn.h"
#include "testsupport.h"

namespace kvr {
namespace {

// Each test starts and ends with the parameter, device, console and I/O unit blocks zeroed and the
// application mode 0, so state from one test cannot reach the next.
class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are installed before the reset, so a test begins with them in place and with all
    // the global blocks cleared.
    installCommandHooks();
    reset();
  }
  void TearDown() override { reset(); }
  static void reset() {
    gPltPar = {};
    gPltDev = {};
    gConsole = {};
    gIoUnit = {};
    gAppMod = 0;
  }
  // The count is set apart from the string, so it may be negative, as with -5 for "NODES", or
  // shorter than the string, as in the long text below.
  static void setText(const std::string& s, int32_t count) {
    for (size_t k = 0; k < s.size(); ++k) gPltPar.text[k] = codeOf(s[k]);
    gPltPar.textCount = count;
  }
  static std::string text() {
    std::string s;
    // Reads back as many codes as the magnitude of the count, so a negative count such as -8 still
    // yields all eight letters.
    int32_t n = gPltPar.textCount < 0 ? -gPltPar.textCount : gPltPar.textCount;
    for (int32_t k = 0; k < n; ++k) s.push_back(charOf(gPltPar.text[static_cast<size_t>(k)]));
    return s;
  }
};

// PLTALP takes its output unit from the terminal output slot and its input from the terminal input
// slot. PLTGRA then takes the plot file slot for output but leaves the input unit and the first
// open state as PLTALP set them.
TEST_F(Dispatcher, ConsoleModeTakesTheTerminalUnits) {
  gIoUnit.slot(kSlotTerminalOutput) = 6;
  gIoUnit.slot(kSlotTerminalInput) = 5;
  PLTALP();
  EXPECT_EQ(CONSOLE.outputMode, kOutputConsole);
  EXPECT_EQ(CONSOLE.outputUnit, 6);
  EXPECT_EQ(gPltPar.inUnit, 5);
  EXPECT_EQ(gPltDev.openState1, 2);
  EXPECT_EQ(gPltDev.openState2, 1);

  gIoUnit.slot(kSlotPlotFile) = 3;
  PLTGRA();
  EXPECT_EQ(CONSOLE.outputMode, kOutputGraphics);
  EXPECT_EQ(CONSOLE.outputUnit, 3);
  EXPECT_EQ(gPltPar.inUnit, 5);
  EXPECT_EQ(gPltDev.openState1, 2);
  EXPECT_EQ(gPltDev.openState2, 2);
}

// In console mode PLTOBJ records the kind in both blocks. Once output is in graphics mode with the
// hard-copy device, or in no mode, the device block keeps its earlier 8.
TEST_F(Dispatcher, TheConsoleRecordsTheObjectKind) {
  PLTALP();
  PLTOBJ(8);
  EXPECT_EQ(gPltPar.objectKind, 8);
  EXPECT_EQ(gPltDev.objectKind, 8);
  PLTCOL(4);
  EXPECT_EQ(gPltPar.colour, 4);

  gConsole.outputMode = kOutputGraphics;  // no console and no driver: nothing recorded
  gConsole.device = kDeviceHardCopy;
  PLTOBJ(1);
  EXPECT_EQ(gPltDev.objectKind, 8);
  gConsole.outputMode = kOutputNone;
  PLTOBJ(1);
  EXPECT_EQ(gPltDev.objectKind, 8);
}

TEST_F(Dispatcher, TextOpcodesPassTheTerminologySwitch) {
  // In grid vocabulary mode every text opcode swaps words and the sign of the count survives:
  // "NODES" with -5 becomes "VERTICES" with -8.
  gAppMod = kGridVocabularyMode;
  setText("NODES", -5);
  PLTDSP(kOpText);
  EXPECT_EQ(gPltPar.textCount, -8);
  EXPECT_EQ(text(), "VERTICES");
  setText("elem 3", 6);
  PLTDSP(kOpTextOutput);
  EXPECT_EQ(text(), "cell 3");
  setText("MESH", 4);
  PLTDSP(kOpTextOutput2);
  EXPECT_EQ(text(), "GRID");
  setText("NODE", 4);
  // The colour opcode carries no text, so the codes are left as they were.
  PLTDSP(kOpColour);  // no text opcode
  EXPECT_EQ(text(), "NODE");

  // A text that grows past the 255 codes of the block is cut there.
  std::string many;
  while (many.size() < 250) many += "NODE ";
  // Fifty "NODE " make 250 codes, and the count of 249 drops the last blank. Each word grows by
  // two letters, giving 7 × 49 + 6 = 349 codes, and the result is cut to 255.
  setText(many, static_cast<int32_t>(many.size()) - 1);
  PLTDSP(kOpTextOutput);
  EXPECT_EQ(gPltPar.textCount, 255);
  EXPECT_EQ(text().substr(0, 14), "VERTEX VERTEX ");
}

TEST_F(Dispatcher, DriversThatCannotRunStopTheProcess) {
  test::StopTrap trap;
  gConsole.outputMode = kOutputConsole;
  // With console output and a record count of 1, the dispatcher is expected to stop with a
  // non-zero status rather than return.
  gConsole.recordCount = 1;
  try {
    PLTDSP(kOpObjectKind);
    FAIL() << "no stop";
  } catch (const test::StopCalled& stop) {
    EXPECT_NE(stop.status, 0);
  }
  gConsole.outputMode = kOutputGraphics;
  // In graphics mode device 13 stops the process, while device 11, which has no driver, returns
  // quietly.
  gConsole.device = 13;
  EXPECT_THROW(PLTDSP(kOpOpen), test::StopCalled);
  gConsole.device = 11;
  EXPECT_NO_THROW(PLTDSP(kOpOpen));
}

TEST(Defcol, SetsUpTheColourTables) {
  gPltCtb = {};
  DEFCOL();
  EXPECT_EQ(gPltCtb.count(kBasicColourTable), 12);
  EXPECT_EQ(gPltCtb.count(0), 0);
  struct Case {
    int32_t table, shades, first;
  };
  // Each case gives a table, its shade count and its first shade. In all three rows the shades run
  // consecutively, so table 1 goes from 13 to 13 + 31 - 1 = 43.
  const Case cases[] = {{1, 31, 13}, {2, 21, 149}, {3, 21, 44}, {9, 21, 170}, {10, 12, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(gPltCtb.count(c.table), c.shades);
    for (int32_t row = 1; row <= 3; ++row) {
      EXPECT_EQ(gPltCtb.shade(c.table, row, 1), c.first);
      EXPECT_EQ(gPltCtb.shade(c.table, row, c.shades), c.first + c.shades - 1);
    }
  }
}

// A driver that records what reaches it: the opcode with the point and text counts it
// saw, and answers opcode 27 with the matrix of gMatrix.
struct Received {
  int32_t opcode, points, text;
};
// Filled by recordingDriver and emptied in Routing::SetUp and at the top of tests that reuse it.
std::vector<Received> gReceived;
std::array<float, 16> gMatrix{};

void recordingDriver(int32_t opcode) {
  // The counts are copied as the driver sees them, so tests can check the clamping done before the
  // driver is called.
  gReceived.push_back({opcode, gPltPar.pointCount, gPltPar.textCount});
  if (opcode == kOpDeviceMatrix) {
    for (size_t k = 0; k < 16; ++k) gPltPar.deviceMatrix[k] = gMatrix[k];
  }
}

std::vector<int32_t> receivedOpcodes() {
  std::vector<int32_t> ops;
  for (const Received& r : gReceived) ops.push_back(r.opcode);
  return ops;
}

class Routing : public test::PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    gReceived.clear();
    // The machine constants are saved before the tolerance is changed and restored in TearDown, so
    // the 1e-32 tolerance stays within this fixture.
    saved_ = MACHCN;
    gMachCn.setReal(kMachTolerance, 1.0e-32f);
  }
  void TearDown() override {
    gMachCn = saved_;
    PlotFixture::TearDown();
  }

 private:
  MachCn saved_;
};

TEST_F(Routing, OutputModesOtherThanConsoleReachTheDriverOnce) {
  useDriver(1, recordingDriver);
  // The modes none, graphics and the out-of-range 7 each pass both opcodes to device 1's driver,
  // once each and in call order.
  for (int32_t mode : {kOutputNone, kOutputGraphics, 7}) {
    gReceived.clear();
    gConsole.outputMode = mode;
    PLTDSP(kOpColour);
    PLTDSP(kOpOpen);
    EXPECT_EQ(receivedOpcodes(), (std::vector<int32_t>{kOpColour, kOpOpen})) << mode;
  }
}

TEST_F(Routing, DevicesWithoutADriverDropTheRecord) {
  // Every device that can hold an entry has one; none of these numbers reaches any.
  for (int32_t device : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) useDriver(device, recordingDriver);
  // Non-zero capability words let the comparison below notice any write by a record that should
  // have been dropped.
  gPltCap.word(1) = 1;
  gPltCap.word(10) = 3;
  const auto words = gPltCap.words;
  for (int32_t mode : {kOutputNone, kOutputGraphics}) {
    for (int32_t device : {0, 11, 14, -1}) {
      gConsole.outputMode = mode;
      gConsole.device = device;
      PLTDSP(kOpOpen);
      PLTDSP(kOpText);
      EXPECT_TRUE(gReceived.empty()) << device;
      EXPECT_EQ(gPltCap.words, words) << device;
    }
  }
  // Devices 11, 13 and 0 accept no entry: installDriver refuses them with nullptr, and driverOf
  // stays empty.
  EXPECT_EQ(driverOf(11), nullptr);
  EXPECT_EQ(installDriver(11, recordingDriver), nullptr);
  EXPECT_EQ(installDriver(13, recordingDriver), nullptr);
  EXPECT_EQ(installDriver(0, recordingDriver), nullptr);
  EXPECT_EQ(driverOf(13), nullptr);
}

TEST_F(Routing, DeviceThirteenStopsInEveryModeButTheConsole) {
  test::StopTrap trap;
  useDriver(13, recordingDriver);  // refused: 13 never has an entry
  for (int32_t mode : {kOutputNone, kOutputGraphics}) {
    gConsole.outputMode = mode;
    EXPECT_THROW(PLTDSP(kOpColour), test::StopCalled) << mode;
  }
  EXPECT_TRUE(gReceived.empty());
}

TEST_F(Routing, CountsOutsideTheBlockAreHeldToIt) {
  useDriver(1, recordingDriver);
  gConsole.outputMode = kOutputGraphics;
  struct Case {
    int32_t opcode, points, text, wantPoints, wantText;
  };
  // Point counts are held to 0..20 and text counts to -255..255 with the sign kept, for any
  // opcode. For example, INT32_MIN becomes -255, and the colour opcode with 99 and 1000 gets 20
  // and 255.
  const Case cases[] = {
      {16, 25, 0, 20, 0},          {16, -3, 0, 0, 0},        {16, 20, 0, 20, 0},
      {kOpText, 0, 300, 0, 255},   {kOpText, 0, -300, 0, -255},
      {kOpText, 0, -5, 0, -5},     {kOpTextOutput, 0, INT32_MIN, 0, -255},
      {kOpColour, 99, 1000, 20, 255},
  };
  for (const Case& c : cases) {
    gReceived.clear();
    gPltPar.pointCount = c.points;
    gPltPar.textCount = c.text;
    PLTDSP(c.opcode);
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].points, c.wantPoints) << c.points;
    EXPECT_EQ(gReceived[0].text, c.wantText) << c.text;
  }
}

// A rotation of 30 degrees about z, stored column by column.
std::array<float, 16> rotation() {
  // 0.5235988 radians is 30 degrees. The list is column by column, so element 4 holds -s.
  const float c = std::cos(0.5235988f);
  const float s = std::sin(0.5235988f);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

std::array<float, 16> flat(const Matrix4& m) {
  std::array<float, 16> f{};
  // Row-major flattening: k = 6 reads m[1][2], so index 4 of the rotation lands at m[1][0].
  for (size_t k = 0; k < 16; ++k) f[k] = m[k / 4][k % 4];
  return f;
}

TEST_F(Routing, GraphicsModeFetchesTheDeviceMatrixFirst) {
  gIoUnit.slot(kSlotPlotFile) = 33;
  useDriver(1, recordingDriver);
  gMatrix = rotation();
  // A display switch of 1 makes PLTGRA ask the driver for the device matrix before it opens the
  // device.
  gPltCap.word(kCapDisplaySwitch) = 1;
  PLTGRA();
  EXPECT_EQ(receivedOpcodes(), (std::vector<int32_t>{kOpDeviceMatrix, kOpOpen}));
  EXPECT_EQ(flat(VIEWMT.view), gMatrix);
  // The inverse of a rotation is its transpose: the product is the identity.
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // This sums view[k][i] × view2[j][k] over k, the (i, j) entry of the product of the two,
      // which should be the identity within 1e-6.
      for (int32_t k = 0; k < 4; ++k) sum += VIEWMT.view[k][i] * VIEWMT.view2[j][k];
      EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-6f) << i << j;
    }
  }
  EXPECT_EQ(CONSOLE.outputMode, kOutputGraphics);
  EXPECT_EQ(gPltDev.openState2, 2);
  EXPECT_EQ(CONSOLE.outputUnit, 33);
}

TEST_F(Routing, TheDisplaySwitchDecidesWhetherTheMatrixIsAskedFor) {
  useDriver(1, recordingDriver);
  gMatrix = rotation();
  // These non-zero entries let the test see whether PLTGRA overwrites either matrix when it asks
  // for none.
  gViewMt.view[0][1] = 4.0f;
  gViewMt.view2[2][3] = 5.0f;
  const ViewMt before = VIEWMT;
  // Neither 0 nor 2 makes PLTGRA ask, while PLTMAT below asks for 2.
  for (int32_t word10 : {0, 2}) {
    gReceived.clear();
    gPltCap.word(kCapDisplaySwitch) = word10;
    PLTGRA();
    EXPECT_EQ(receivedOpcodes(), (std::vector<int32_t>{kOpOpen})) << word10;
    EXPECT_EQ(flat(VIEWMT.view), flat(before.view));
    EXPECT_EQ(flat(VIEWMT.view2), flat(before.view2));
  }

  // PLTMAT asks whenever the word is not 0.
  Matrix4 m{};
  Matrix4 inverse{};
  gPltCap.word(kCapDisplaySwitch) = 0;
  gReceived.clear();
  // With the switch at 0, PLTMAT calls no driver and leaves m at zero.
  PLTMAT(m, inverse);
  EXPECT_TRUE(gReceived.empty());
  EXPECT_EQ(flat(m), (std::array<float, 16>{}));
  gPltCap.word(kCapDisplaySwitch) = 2;
  PLTMAT(m, inverse);
  EXPECT_EQ(receivedOpcodes(), (std::vector<int32_t>{kOpDeviceMatrix}));
  EXPECT_EQ(flat(m), gMatrix);
  // inverse[1][0] equals m[0][1], which is gMatrix[1], so the inverse is the transpose.
  EXPECT_EQ(inverse[1][0], gMatrix[1]);  // transposed
  EXPECT_EQ(inverse[0][1], gMatrix[4]);

  // A matrix without a usable scale leaves the inverse as it was.
  gMatrix[15] = 0.0f;
  // 42 marks the inverse, so the test can show PLTMAT left it untouched once element 15 is zero.
  inverse[3][3] = 42.0f;
  PLTMAT(m, inverse);
  EXPECT_EQ(m[3][3], 0.0f);
  EXPECT_EQ(inverse[3][3], 42.0f);
}

}  // namespace
}  // namespace kvr
