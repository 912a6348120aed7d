// SPDX-License-Identifier: MIT
#include "plot/pltdrv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/unitio.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltopt.h"
#include "plot/own/pltpar.h"
#include "plot/own/plxfrm.h"
#include "plot/pltctb.h"
#include "plot/pltdsp.h"
#include "plot/plxfrm.h"
#include "plotfixture.h"

namespace kvr {
namespace {

using Words = std::array<int32_t, PltCap::kIntegerWords>;

// These are the device words the console leaves. Every test below that closes a driver expects
// them back, and deviceDescription(DeviceRow::Console) gives the same words.
constexpr Words kConsoleWords = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};

// The device words as the console leaves them, with a colour, table and line attribute
// set since.
void consoleState() {
  // An open must clear the colour, table, line attribute and text offsets set here. A close must
  // put back the counts and cell sizes.
  gPltCap.words = kConsoleWords;
  gPltDev.colourCount = 12;
  gPltDev.colourCount2 = 12;
  gPltDev.currentColour = 5;
  gPltDev.colourTableCount = 3;
  gPltDev.lineAttribute = 2;
  gPltDev.cellHeight = 9.0f;
  gPltDev.cellWidth = 7.0f;
  gPltPar.textOffsetX = 0.5f;
  gPltPar.textOffsetY = 0.5f;
  gPltDev.selectedTransform = 1;
}

// Test drivers keeping the contract: a PostScript-like colour device that does not give
// colour back, and a neutral-plot-file-like one that does. Both draw a line (opcode 15)
// as a record "L x y" of device coordinates, and count what they draw.
int gDrawn = 0;

// Takes the current point from gPltPar and maps it through the selected transformation, then
// through the page mapping. It writes the device coordinates to the console output unit, which the
// plot file test reads back.
void drawTo() {
  float x = gPltPar.pointX;
  float y = gPltPar.pointY;
  transformPoint(x, y);
  io::writeRecord(CONSOLE.outputUnit,
                  "L " + std::to_string(deviceX(x)) + " " + std::to_string(deviceY(y)));
  ++gDrawn;
}

// sharedStep runs first and returns true for the opcodes it handles, so the switch sees only the
// rest. On open the mapping raises the window top by twice gPlXfrm.cellHeight, which is still the
// previous 9.0, and puts the window centre on the device point (500, 250).
void colourDriver(int32_t opcode) {
  if (sharedStep(opcode, true)) return;
  switch (opcode) {
    case kOpOpen:
      openDriver({"Postscript", DeviceRow::PostScript, 31});
      gPltDev.cellHeight = 1.5f;
      gPltDev.cellWidth = 1.0f;
      mapPage(gPltDev.window, 2.0f * gPlXfrm.cellHeight, 1000.0f, 500.0f, 500.0f, 250.0f);
      io::writeRecord(CONSOLE.outputUnit, "open");
      break;
    case kOpClose:
      io::writeRecord(CONSOLE.outputUnit, "close");
      closeDriver(false);
      break;
    case kOpText: ++gDrawn; break;
    case 15: drawTo(); break;
    default: break;
  }
}

// This driver passes false to sharedStep and true to closeDriver, the reverse of colourDriver.
// With these values the close puts the colour, table and line attribute back.
void givingBackDriver(int32_t opcode) {
  if (sharedStep(opcode, false)) return;
  if (opcode == kOpOpen) openDriver({"Plotter", DeviceRow::NeutralPlotFile, 7, 0, true});
  if (opcode == kOpClose) closeDriver(true);
}

// Each test starts with no drawing counted and with the console state above in place.
class Contract : public test::PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    gDrawn = 0;
    consoleState();
  }
};

// Opening sets words 1, 2 and 9 from the PostScript row, takes its 31 colours and clears the
// colour state. Closing gives back the console words, colour counts and cell sizes, but not the
// colour, table or line attribute.
TEST_F(Contract, OpenPutsTheDeviceAndCloseGivesThePreviousBack) {
  useDriver(4, colourDriver);
  PLTDSP(kOpOpen);
  EXPECT_EQ(gPltCap.words, (Words{2, 2, 1, 3, 1, 2, 6, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "Postscript");
  EXPECT_EQ(gPltDev.colourCount, 31);
  EXPECT_EQ(gPltDev.currentColour, 0);
  EXPECT_EQ(gPltDev.colourTableCount, 0);
  EXPECT_EQ(gPltDev.lineAttribute, 0);
  EXPECT_EQ(gPltPar.textOffsetX, 0.0f);
  EXPECT_EQ(gPltPar.textOffsetY, 0.0f);
  EXPECT_EQ(gPltPar.colourTable, 0);

  gPltPar.colour = 6;
  PLTDSP(kOpColour);
  PLTDSP(kOpClose);
  EXPECT_EQ(gPltCap.words, kConsoleWords);
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_EQ(gPltDev.colourCount2, 12);
  EXPECT_EQ(gPltDev.cellHeight, 9.0f);
  EXPECT_EQ(gPltDev.cellWidth, 7.0f);
  EXPECT_EQ(gPltDev.currentColour, 0);
  EXPECT_EQ(gPltDev.colourTableCount, 0);
  EXPECT_EQ(gPltDev.lineAttribute, 0);
}

// Option word 1 becomes the colour table, and word 12 keeps 77 through open and close. The colour
// -3 chosen while open does not outlast the close: the console's 5, 3 and 2 come back.
TEST_F(Contract, ADriverThatGivesColourBackRestoresIt) {
  gPltOpt.word(kOptSecond) = 1;
  gPltCap.word(12) = 77;  // the word every driver keeps
  useDriver(1, givingBackDriver);
  PLTDSP(kOpOpen);
  EXPECT_EQ(gPltCap.words, (Words{2, 9, 1, 0, 0, 2, 1, 0, 0, 0, 0, 77, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(gPltPar.colourTable, 1);
  EXPECT_EQ(gPltDev.currentColour, 0);
  gPltPar.colour = -3;
  PLTDSP(kOpColour);
  PLTDSP(kOpClose);
  EXPECT_EQ(gPltDev.currentColour, 5);
  EXPECT_EQ(gPltDev.colourTableCount, 3);
  EXPECT_EQ(gPltDev.lineAttribute, 2);
  EXPECT_EQ(gPltCap.word(12), 77);
}

// Word 2 is -9 for both rows. Word 3 takes the option word 4 for the Interleaf row but stays 1 for
// the Pcl row.
TEST_F(Contract, RowsTakeTheOptionWordAndThePrinterModel) {
  gPltOpt.word(kOptSecond) = 4;
  openDriver({"Interleaf", DeviceRow::Interleaf, 6});
  EXPECT_EQ(gPltCap.word(2), -9);
  EXPECT_EQ(gPltCap.word(3), 4);
  openDriver({"Laserjet", DeviceRow::Pcl, 15, -9});
  EXPECT_EQ(gPltCap.word(2), -9);
  EXPECT_EQ(gPltCap.word(3), 1);
  // The console row is the console's own description.
  EXPECT_EQ(deviceDescription(DeviceRow::Console), kConsoleWords);
}

// A table number from 0 to 10 copies that table's count into both colour counts.
TEST_F(Contract, SharedStepKeepsTheDeviceWords) {
  gPltCtb.count(0) = 0;
  gPltCtb.count(4) = 21;
  gPltCtb.count(10) = 12;
  useDriver(4, colourDriver);
  PLTDSP(kOpOpen);

  gPltPar.colourTable = 4;
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourTableCount, 4);
  EXPECT_EQ(gPltDev.colourCount, 21);
  EXPECT_EQ(gPltDev.colourCount2, 21);
  // Tables outside 0..10 have no count: the number is taken, the counts stay.
  for (int32_t table : {11, -1, 1000}) {
    gPltPar.colourTable = table;
    PLTDSP(kOpColourTable);
    EXPECT_EQ(gPltDev.colourTableCount, table);
    EXPECT_EQ(gPltDev.colourCount, 21) << table;
  }
  gPltPar.colourTable = 0;
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourCount, 0);

  gPltPar.lineAttribute = 3;
  PLTDSP(kOpLineAttribute);
  EXPECT_EQ(gPltDev.lineAttribute, 3);
  // A line width of 0 or below is ignored, and 3 stays.
  for (int32_t width : {0, -2}) {
    gPltPar.lineAttribute = width;
    PLTDSP(kOpLineAttribute);
    EXPECT_EQ(gPltDev.lineAttribute, 3);
  }

  gPltPar.characterSize = 2;
  PLTDSP(kOpCharacterSize);
  gPltPar.objectKind = 9;
  PLTDSP(kOpObjectKind);
  gPltPar.selectTransform = 2;
  PLTDSP(kOpSelectTransform);
  // Defining a transformation copies x[0..1] and y[0..1] into the transform window.
  gPltPar.defineTransform = 4;
  gPltPar.x[0] = 1.0f;
  gPltPar.x[1] = 2.0f;
  gPltPar.y[0] = 3.0f;
  gPltPar.y[1] = 4.0f;
  PLTDSP(kOpDefineTransform);
  EXPECT_EQ(gPltDev.characterSizeBase, 2);
  EXPECT_EQ(gPltDev.objectKind, 9);
  EXPECT_EQ(gPltDev.selectedTransform, 2);
  EXPECT_EQ(gPltDev.transformNumber, 4);
  EXPECT_EQ(gPltDev.transformWindow.xMax, 2.0f);
  EXPECT_EQ(gPltDev.transformWindow.yMin, 3.0f);

  // A text inquiry: the answer word, no drawing, the length as it came.
  gPltPar.textCount = -5;
  PLTDSP(kOpText);
  EXPECT_EQ(gPltCtb.textAnswer, -99);
  EXPECT_EQ(gDrawn, 0);
  EXPECT_EQ(gPltPar.textCount, -5);
  gPltCtb.textAnswer = 0;
  // A positive count goes on to the driver, which draws the text and leaves the answer word alone.
  gPltPar.textCount = 5;
  PLTDSP(kOpText);
  EXPECT_EQ(gPltCtb.textAnswer, 0);
  EXPECT_EQ(gDrawn, 1);
}

// Transformation 2 maps (value - origin) × scale + offset: (3 - 1) × 2 + 10 = 14 and (4 - 1) × 2 +
// 20 = 26. Transformation 1 leaves the point as it is. Transformation 0 maps like 2 unless the
// third argument is true, in which case only numbers above 1 map.
TEST_F(Contract, PointsGoThroughTheSelectedTransformation) {
  gPltDev.mapScale = 2.0f;
  gPltDev.mapOriginX = 1.0f;
  gPltDev.mapOriginY = 1.0f;
  gPltDev.mapOffsetX = 10.0f;
  gPltDev.mapOffsetY = 20.0f;
  struct Case {
    int32_t transform;
    bool onlyAboveOne;
    float x, y;
  };
  const Case cases[] = {
      {2, false, 14.0f, 26.0f}, {1, false, 3.0f, 4.0f}, {0, false, 14.0f, 26.0f},
      {2, true, 14.0f, 26.0f},  {1, true, 3.0f, 4.0f},  {0, true, 3.0f, 4.0f},
  };
  for (const Case& c : cases) {
    gPltDev.selectedTransform = c.transform;
    float x = 3.0f;
    float y = 4.0f;
    transformPoint(x, y, c.onlyAboveOne);
    EXPECT_EQ(x, c.x) << c.transform << c.onlyAboveOne;
    EXPECT_EQ(y, c.y) << c.transform << c.onlyAboveOne;
  }
}

TEST_F(Contract, DeviceCoordinatesAreTruncatedTowardZero) {
  gPlXfrm.pageScale = 1.5f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    int32_t device;
  };
  const Case cases[] = {{-2.5f, -3}, {2.5f, 3}, {0.5f, 0}, {-0.5f, 0}, {nan, 0},
                        {1.0e30f, INT32_MAX}, {-1.0e30f, INT32_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(deviceX(c.x), c.device) << c.x;
    EXPECT_EQ(deviceY(c.x), c.device) << c.x;
  }
  EXPECT_EQ(pageX(-2.5f), -3.75f);
}

TEST_F(Contract, PageMappingFitsTheRaisedWindow) {
  // 0..100 by 0..80 raised by 20: 100 by 100 onto 1000 x 500, the height deciding.
  mapPage({0.0f, 100.0f, 0.0f, 80.0f}, 20.0f, 1000.0f, 500.0f, 500.0f, 250.0f);
  EXPECT_EQ(gPlXfrm.pageScale, 5.0f);
  EXPECT_EQ(gPlXfrm.pageOriginX, 50.0f);
  EXPECT_EQ(gPlXfrm.pageOriginY, 50.0f);
  // The window centre (50, 50) is kept as the page origin and lands on (500, 250). So x 0 is 500 -
  // 50 × 5 = 250 and y 100 is 250 + 50 × 5 = 500.
  EXPECT_EQ(deviceX(0.0f), 250);
  EXPECT_EQ(deviceY(100.0f), 500);

  // An empty, reversed or non-finite extent counts as 1.0: no division by zero.
  const float inf = std::numeric_limits<float>::infinity();
  const PlotWindow degenerate[] = {
      {5.0f, 5.0f, 0.0f, 80.0f}, {10.0f, 5.0f, 0.0f, 80.0f}, {0.0f, inf, 0.0f, 80.0f},
      {0.0f, 100.0f, 80.0f, 80.0f}, {0.0f, 100.0f, 90.0f, 80.0f}};
  for (const PlotWindow& w : degenerate) {
    mapPage(w, 0.0f, 1000.0f, 500.0f, 0.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(gPlXfrm.pageScale)) << w.xMin << " " << w.xMax;
  }
  mapPage({5.0f, 5.0f, 0.0f, 1000.0f}, 0.0f, 700.0f, 5000.0f, 0.0f, 0.0f);
  EXPECT_EQ(gPlXfrm.pageScale, 5.0f);  // the y axis: 5000 / 1000, x gives 700 / 1.0
  // With y at 0..100 it allows 50, still below x's 700. With both extents degenerate, both count
  // as 1.0 and the height's 500 is the smaller.
  mapPage({5.0f, 5.0f, 0.0f, 100.0f}, 0.0f, 700.0f, 5000.0f, 0.0f, 0.0f);
  EXPECT_EQ(gPlXfrm.pageScale, 50.0f);
  mapPage({5.0f, 5.0f, 0.0f, 0.0f}, 0.0f, 700.0f, 500.0f, 0.0f, 0.0f);
  EXPECT_EQ(gPlXfrm.pageScale, 500.0f);
}

TEST_F(Contract, ADriverWritesThePlotFile) {
  ASSERT_TRUE(openPlotFile());
  useDriver(4, colourDriver);
  // The first plot line "open" shows that this call reached the driver's open.
  PLTGRA();
  // The page mapping of the raised window (top 80 + 2 x 9.0): scale min(10, 5.102).
  gPltPar.pointX = 50.0f;
  gPltPar.pointY = 49.0f;
  PLTDSP(15);
  // The window 0..100 by 0..98 gives the scale 500 / 98, about 5.102, and its centre (50, 49)
  // lands on (500, 250). Point (0, 1) then gives x 500 - 50 × 5.102 = 244.9 and y 250 - 48 × 5.102
  // = 5.1, which truncate to 244 and 5.
  gPltPar.pointX = 0.0f;
  gPltPar.pointY = 1.0f;
  PLTDSP(15);
  // Through transformation 2, which halves the picture about the origin.
  gPltDev.mapScale = 0.5f;
  gPltPar.selectTransform = 2;
  PLTDSP(kOpSelectTransform);
  // (100, 98) halved is (50, 49), so it lands on the centre again.
  gPltPar.pointX = 100.0f;
  gPltPar.pointY = 98.0f;
  PLTDSP(15);
  PLTDSP(kOpClose);
  EXPECT_EQ(plotLines(),
            (std::vector<std::string>{"open", "L 500 250", "L 244 5", "L 500 250", "close"}));
  // The close wrote its record and put the console words back.
  EXPECT_EQ(gPltCap.words, kConsoleWords);
}

}  // namespace
}  // namespace kvr
