// SPDX-License-Identifier: MIT
#include "plot/tiff/tifdrv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command/cmdlin.h"
#include "command/own/cmdlin.h"
#include "platform/fmtedit.h"
#include "plot/own/plrgb.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/own/plxfrm.h"
#include "plot/pltctb.h"
#include "plot/pltdev.h"
#include "plot/pltdsp.h"
#include "plot/pltpar.h"
#include "plot/plxfrm.h"
#include "plot/tiff/own/tifsta.h"
#include "plot/tiff/tifsta.h"
#include "plot/tiff/tifwrite.h"
#include "rasterfixture.h"
#include "runtime/codtxt.h"
#include "runtime/iomode.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "testsupport.h"

namespace kvr {
namespace {

using test::be16;
using test::be32;
using test::byteAt;
using test::Directory;
using test::directoryOf;

// The dispatcher reaches the TIFF driver as device 12.
constexpr int32_t kTiffDevice = 12;

// The TIFF driver as the dispatcher reaches it (device 12), the plot file "picture.tif"
// opened in the directory, the console's page extents (1..679 by 1..480) and the picture
// window 0..100 by 0..80 of the plot fixture; no transformation (1) and no debug.
class TiffDriver : public test::RasterFixture {
 protected:
  void SetUp() override {
    RasterFixture::SetUp();
    // TL_DEBUG is unset here, so debug lines on unit 6 come only from tests that set it or the
    // Debug setting; test::SavedEnv is set up to record TL_DEBUG for the test.
    env_ = std::make_unique<test::SavedEnv>(std::vector<std::string>{"TL_DEBUG"});
    unsetenv("TL_DEBUG");
    TIFSTA = TifSta{};
    gCmdLin = CmdLin{};
    useDriver(kTiffDevice, TIFDRV);
    // Page extents of 1..679 by 1..480 give a 679 by 480 raster, one pixel per device unit.
    gPltDev.window2 = {1.0f, 679.0f, 1.0f, 480.0f};
    gPltDev.selectedTransform = 1;
  }
  void TearDown() override {
    // Closing comes before the state is cleared, so an image left open by a test that stopped
    // early is closed.
    TifClose();
    TIFSTA = TifSta{};
    gCmdLin = CmdLin{};
    gIoMode = IoMode{};
    env_.reset();
    RasterFixture::TearDown();
  }

  // The settings file is written in the fixture's temporary current directory, where the driver
  // reads its TIFF settings at open.
  static void settings(const std::string& lines) { test::writeFile("quorin.ini", lines); }

  static void commandLine(const std::string& s) {
    // Only the characters of S are written, and the rest of the line stays as SetUp's reset CmdLin
    // left it.
    for (size_t k = 0; k < s.size(); ++k) gCmdLin.lineCodes[k] = codeOf(s[k]);
  }

  void open() {
    // The plot file must be opened before the dispatcher's open, since the driver writes to it at
    // close; the assertion stops the test if the file cannot be opened.
    ASSERT_TRUE(openPlotFile("picture.tif"));
    PLTDSP(kOpOpen);
  }

  // Closes the picture and answers the file's bytes.
  std::string close() {
    // The bytes are read after the close, which writes the file.
    PLTDSP(kOpClose);
    return test::readFile(dir.file("picture.tif"));
  }

  // Picture points of the window 0..100 by 0..80.
  static void fillWith(int32_t colour, std::vector<std::array<float, 2>> points) {
    gPltPar.colour = colour;
    gPltPar.pointCount = static_cast<int32_t>(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
      gPltPar.x[k] = points[k][0];
      gPltPar.y[k] = points[k][1];
    }
    PLTDSP(kOpFill);
  }
  static void square(int32_t colour, float x, float y, float side) {
    fillWith(colour, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
  }
  // A line is drawn as a move to the first point followed by a draw to the second.
  static void moveDraw(float x1, float y1, float x2, float y2) {
    gPltPar.pointX = x1;
    gPltPar.pointY = y1;
    PLTDSP(kOpMove);
    gPltPar.pointX = x2;
    gPltPar.pointY = y2;
    PLTDSP(kOpDraw);
  }
  static void text(const std::string& s) {
    for (size_t k = 0; k < s.size(); ++k) gPltPar.text[k] = codeOf(s[k]);
    gPltPar.textCount = static_cast<int32_t>(s.size());
    PLTDSP(kOpText);
  }

  // The raster cell of picture point (X, Y) as the driver maps it.
  static std::pair<int32_t, int32_t> cellOf(float x, float y) {
    const float dx = (x - gPlXfrm.pageOriginX) * gPlXfrm.pageScale + gPlXfrm.pageOffsetX;
    const float dy = (y - gPlXfrm.pageOriginY) * gPlXfrm.pageScale + gPlXfrm.pageOffsetY;
    const int32_t column = intOf(dx * TIFSTA.engine.sx) + 1;
    const int32_t height = intOf(dy * TIFSTA.engine.sy) + 1;
    return {column, TIFSTA.height - height + 1};
  }

  // Channel CHANNEL (1 or 2) of cell (X, ROW) of the image in B.
  static uint32_t pixel(const std::string& b, int32_t x, int32_t row, int32_t channel = 1) {
    const Directory d = directoryOf(b);
    const uint32_t width = be16(b, d.entries.at(256).field);
    const uint32_t samples = be16(b, d.entries.at(277).field);
    const size_t cell = static_cast<size_t>(row - 1) * width + static_cast<size_t>(x - 1);
    return byteAt(b, 8 + cell * samples + static_cast<size_t>(channel - 1));
  }
  static uint32_t pixelAt(const std::string& b, float x, float y, int32_t channel = 1) {
    const auto [column, row] = cellOf(x, y);
    return pixel(b, column, row, channel);
  }

 private:
  std::unique_ptr<test::SavedEnv> env_;
};

// The scale sx = 678/679 maps device x 679 to intOf(678) + 1 = 679 and device x 1 to intOf(0.9985)
// + 1 = 1, so the raster's columns run 1..679.
TEST_F(TiffDriver, TheRasterHasOnePixelPerDeviceUnitOfThePageExtents) {
  open();
  EXPECT_EQ(TIFSTA.width, 679);
  EXPECT_EQ(TIFSTA.height, 480);
  EXPECT_EQ(TIFSTA.engine.sx, 678.0f / 679.0f);
  EXPECT_EQ(TIFSTA.engine.sy, 479.0f / 480.0f);
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "TIFF");
  // The device's capability words are compared whole, so any change to what the TIFF driver
  // reports shows up here.
  EXPECT_EQ(gPltCap.words, (std::array<int32_t, 18>{2, 9, 1, 0, 1, 2, 6, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(gPltPar.markerScale, 1.0f);
  // The band above the picture is 50 device units: the previous cell is 9 high.
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 480.0f / 130.0f);
  EXPECT_FLOAT_EQ(gPlXfrm.pageOriginY, 65.0f);
  EXPECT_EQ(gPlXfrm.pageOffsetX, 339.5f);
  const std::string b = close();
  const Directory d = directoryOf(b);
  EXPECT_EQ(be16(b, d.entries.at(256).field), 679u);
  EXPECT_EQ(be16(b, d.entries.at(257).field), 480u);
  // When tiffinfo is missing, GTEST_SKIP returns only from the helper, so the second open below
  // still runs.
  test::expectTiffinfoReads(dir.file("picture.tif"));

  // Larger extents and a 40-unit cell give an 800 by 600 raster and a page scale of 600 / 160.
  gPltDev.window2 = {1.0f, 800.0f, 1.0f, 600.0f};
  gPltDev.cellHeight = 40.0f;
  open();
  EXPECT_EQ(TIFSTA.width, 800);
  EXPECT_EQ(TIFSTA.height, 600);
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 600.0f / 160.0f);  // the band is twice the cell
  close();
}

// A thick line of width 10^6 to a far end costs what its copies on the page cost, not a
// copy a unit of its width: fewer copies than the page has columns and rows together; to
// a point that is not a number nothing at all.
TEST_F(TiffDriver, AThickLineToAFarEndDrawsThePageItsCopiesReach) {
  // The bound is the page's columns plus rows. The copy counter is cleared before each draw, so
  // each far end is measured alone.
  open();
  const RasterEngine& e = TIFSTA.engine;
  const int64_t page = int64_t{e.columns} + (e.highest - e.lowest + 1);
  struct Case {
    float x, y;
  };
  for (int32_t width : {1000000, std::numeric_limits<int32_t>::max()}) {
    // The thickness is given as a negative line attribute. INT32_MAX is negated without overflow.
    gPltPar.lineAttribute = -width;
    PLTDSP(kOpLineAttribute);
    for (const Case far : {Case{1.0e30f, 100.0f}, Case{1.0e8f, 100.0f}, Case{100.0f, -1.0e30f},
                           Case{std::numeric_limits<float>::infinity(), 50.0f}}) {
      SCOPED_TRACE(std::to_string(width) + " " + std::to_string(far.x));
      TIFSTA.engine.thickCopies = 0;
      moveDraw(10.0f, 10.0f, far.x, far.y);
      EXPECT_GT(e.thickCopies, 0);
      EXPECT_LE(e.thickCopies, page);
    }
    // When either end is NaN, the draw must make no copies at all.
    for (const Case nan : {Case{std::numeric_limits<float>::quiet_NaN(), 100.0f},
                           Case{100.0f, std::numeric_limits<float>::quiet_NaN()}}) {
      TIFSTA.engine.thickCopies = 0;
      moveDraw(10.0f, 10.0f, nan.x, nan.y);
      EXPECT_EQ(e.thickCopies, 0);
    }
  }
  close();
}

TEST_F(TiffDriver, CloseGivesTheDeviceWordsAndColourTablesBack) {
  // Distinct values are set before opening, so each restore after close can be checked against
  // them.
  gPltCap.words = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  gPltDev.colourCount = 5;
  gPltCtb.count(10) = 3;
  gPltCtb.shade(10, 3, 8) = 77;
  gPlRgb.red(1) = 12;
  open();
  // While open, the driver uses 12 colours and its own shades, with shades 1 and 8 swapped for the
  // white background.
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_EQ(gPltCtb.shade(10, 3, 8), 1);  // white background: shades 1 and 8 exchanged
  // A negative text count goes through the text opcode; the colour tables' textAnswer is -99 after
  // the close.
  gPltPar.textCount = -3;
  PLTDSP(kOpText);
  close();
  EXPECT_EQ(gPltCap.words[0], 1);
  EXPECT_EQ(gPltDev.colourCount, 5);
  EXPECT_EQ(gPltDev.cellHeight, 9.0f);
  EXPECT_EQ(gPltCtb.count(10), 3);
  EXPECT_EQ(gPltCtb.shade(10, 3, 8), 77);
  EXPECT_EQ(gPlRgb.red(1), 12);
  EXPECT_EQ(gPltCtb.textAnswer, -99);
}

// Program KAV, version 9310, release 7 and letter 2 give the Software text "KAV 9.3.1-07.B " plus
// NUL: 16 bytes. That is more than 4, so the entry's field holds an offset (read with be32).
TEST_F(TiffDriver, ABlankCommandLineGivesABlankDescriptionAndTheVersionTheSoftware) {
  gIoMode.programName = {};
  for (size_t k = 0; k < 3; ++k) gIoMode.programName[k] = codeOf("KAV"[k]);
  gIoMode.programNameLength = 3;
  gIoMode.version = 9310;
  gIoMode.release = 7;
  gIoMode.releaseLetter = 2;
  open();
  const std::string b = close();
  const Directory d = directoryOf(b);
  EXPECT_EQ(d.entries.at(270).count, 2u);
  // A blank command line gives the description " " and a NUL. Its count of 2 fits in the 4-byte
  // field, so the text sits in the field itself, padded with NULs.
  EXPECT_EQ(b.substr(d.entries.at(270).field, 4), std::string(" \0\0\0", 4));
  const test::DirectoryEntry software = d.entries.at(305);
  EXPECT_EQ(software.count, 16u);
  EXPECT_EQ(b.substr(be32(b, software.field), 16), std::string("KAV 9.3.1-07.B \0", 16));
}

TEST_F(TiffDriver, TheDescriptionIsTheCommandLineStripped) {
  // Of the first 79 characters, the 3 leading blanks are dropped and the double blank inside is
  // kept: 15 + 61 = 76 characters.
  commandLine("   draw the  beam " + std::string(100, 'x'));
  open();
  const std::string b = close();
  const test::DirectoryEntry e = directoryOf(b).entries.at(270);
  const std::string want = "draw the  beam " + std::string(79 - 18, 'x');
  // The count of 78 is 76 characters plus the NUL plus a pad byte that makes it even.
  EXPECT_EQ(e.count, 78u);  // 76 characters, the NUL and a pad byte
  EXPECT_EQ(b.substr(be32(b, e.field), 78), want + std::string(2, '\0'));
}

// Colour n is palette entry 63 + n: white colour 1 is 64, black colour 8 is 71, and colour 2 is
// 65. Colour 8 is drawn as the background index.
TEST_F(TiffDriver, ColourEightIsTheBackgroundOfTheChosenColour) {
  struct Case {
    std::string setting;
    uint32_t background;
  };
  // The Background setting is matched as a whole word regardless of case; only its first word
  // counts. "blackish" and no setting leave white.
  for (const Case& c : {Case{"", 64}, Case{"Quorin.*.TIFF.Background: black\n", 71},
                        Case{"Quorin.*.TIFF.Background: BLACK grey\n", 71},
                        Case{"Quorin.*.TIFF.Background: Black\n", 71},
                        Case{"Quorin.*.TIFF.Background: blackish\n", 64},
                        Case{"Quorin.*.TIFF.Background: white\n", 64}}) {
    SCOPED_TRACE(c.setting);
    settings(c.setting);
    open();
    square(8, 10.0f, 10.0f, 20.0f);
    square(2, 50.0f, 10.0f, 20.0f);
    // A fill of two points draws nothing, so the cell under it stays background. A new page adds
    // no second image.
    fillWith(3, {{80.0f, 10.0f}, {95.0f, 30.0f}});  // two points: nothing
    PLTDSP(kOpNewPage);                             // no second page
    const std::string b = close();
    EXPECT_EQ(pixelAt(b, 90.0f, 70.0f), c.background);
    EXPECT_EQ(pixelAt(b, 20.0f, 20.0f), c.background);  // colour 8
    EXPECT_EQ(pixelAt(b, 60.0f, 20.0f), 65u);           // colour 2: palette entry 2
    EXPECT_EQ(pixelAt(b, 88.0f, 20.0f), c.background);
    // The colour map has three components of 256 16-bit entries, so component c starts at 512 * c
    // bytes and entry i at 2 * i.
    const uint32_t map = be32(b, directoryOf(b).entries.at(320).field);
    for (uint32_t component = 0; component < 3; ++component) {
      EXPECT_EQ(be16(b, map + 512 * component + 2 * 64), 65535u);  // entry 1, white
      EXPECT_EQ(be16(b, map + 512 * component + 2 * 71), 0u);      // entry 8, black
    }
  }
}

TEST_F(TiffDriver, LinesMarkersAndTextsTakeTheColourSet) {
  open();
  gPltPar.colour = 2;
  PLTDSP(kOpColour);
  moveDraw(10.0f, 40.0f, 90.0f, 40.0f);
  // The line's first cell, and the cell 100 columns right on the same row, must both take palette
  // entry 65 (colour 2).
  const auto [x1, row] = cellOf(10.0f, 40.0f);
  // The marker is drawn only inside the window of the defined transformation.
  gPltPar.defineTransform = 1;
  gPltPar.x[0] = 0.0f;
  gPltPar.x[1] = 100.0f;
  gPltPar.y[0] = 0.0f;
  gPltPar.y[1] = 80.0f;
  PLTDSP(kOpDefineTransform);
  gPltPar.colour = 6;
  gPltPar.marker = 4;
  gPltPar.pointX = 50.0f;
  gPltPar.pointY = 60.0f;
  PLTDSP(kOpMove);
  PLTDSP(kOpMarker);
  // The marker leaves the line attribute at 1 and the current colour at 6.
  EXPECT_EQ(gPltDev.lineAttribute, 1);
  EXPECT_EQ(gPltDev.currentColour, 6);
  // The marker's half-size: a quarter of the character height in picture units, taken
  // as device units.
  const float d = 0.25f * gPltDev.cellHeight;
  const float left = TIFSTA.currentX - d;
  const float bottom = TIFSTA.currentY - d;
  const std::string b = close();
  EXPECT_EQ(pixel(b, x1, row), 65u);
  EXPECT_EQ(pixel(b, x1 + 100, row), 65u);
  // The marker's lower left corner is mapped like cellOf. The row is height minus intOf, the same
  // as cellOf's height - (intOf + 1) + 1, and it takes colour 6, entry 69.
  EXPECT_EQ(pixel(b, intOf(left * TIFSTA.engine.sx) + 1, TIFSTA.height - intOf(bottom * TIFSTA.engine.sy)),
            69u);
}

TEST_F(TiffDriver, ATextDrawsItsFirst80Characters) {
  open();
  gPltPar.colour = 2;
  PLTDSP(kOpColour);
  // Starting near the left edge leaves room for more than 81 cells, which the assertion below
  // checks, so an 81st character would show if it were drawn.
  gPltPar.pointX = -36.0f;  // near the left edge of the raster
  gPltPar.pointY = 40.0f;
  PLTDSP(kOpMove);
  text(std::string(80, 'H') + std::string(20, 'M'));
  const std::string b = close();
  const auto [x0, row] = cellOf(-36.0f, 40.0f);
  ASSERT_LT(x0 + 7 * 81, TIFSTA.width);
  // Size 1 cells are 7 pixels wide: the 80th character ends before column x0 + 560.
  int32_t rightmost = 0;
  // Scans 15 rows up from the text's row, the height of a size 1 cell.
  for (int32_t x = x0; x <= TIFSTA.width; ++x) {
    for (int32_t r = row - 14; r <= row; ++r) {
      if (pixel(b, x, r) == 65) rightmost = x;
    }
  }
  // The 80th character starts at x0 + 7 * 79; its right stroke is its fifth column, 4 further on.
  EXPECT_EQ(rightmost, x0 + 7 * 79 + 4);  // the right column of the last "H"
}

TEST_F(TiffDriver, OpcodesWithoutARasterDrawNothing) {
  auto drawEverything = [&] {
    gPltPar.colour = 2;
    PLTDSP(kOpColour);
    moveDraw(10.0f, 10.0f, 90.0f, 70.0f);
    square(2, 10.0f, 10.0f, 50.0f);
    text("HELLO");
    gPltPar.pointCount = 2;
    gPltPar.x[0] = 0.0f;
    gPltPar.x[1] = 100.0f;
    PLTDSP(kOpPolyline);
    PLTDSP(kOpMarker);
  };
  // Drawing before any open and again after the close must change nothing. The file's bytes stay
  // those of the empty picture, and a sample of row 240 is all background entry 64.
  drawEverything();
  open();
  const std::string b = close();
  drawEverything();
  EXPECT_EQ(test::readFile(dir.file("picture.tif")), b);
  for (int32_t x = 1; x <= 679; x += 7) EXPECT_EQ(pixel(b, x, 240), 64u);
  // After a second close, the cell height is still 9.
  PLTDSP(kOpClose);  // a second close gives nothing back
  EXPECT_EQ(gPltDev.cellHeight, 9.0f);
}

TEST_F(TiffDriver, TwoOpensInARowWriteOnePicture) {
  gPltCap.words[0] = 1;
  open();
  square(2, 10.0f, 10.0f, 20.0f);
  // The second open drops the square drawn before it.
  PLTDSP(kOpOpen);
  const std::string b = close();
  EXPECT_EQ(pixelAt(b, 20.0f, 20.0f), 64u);  // the first picture was abandoned
  EXPECT_EQ(gPltCap.words[0], 1);
  test::expectTiffinfoReads(dir.file("picture.tif"));
}

TEST_F(TiffDriver, ARasterTheWriterRefusesIsReportedAndIgnored) {
  // A width of 70000 is refused, so sx becomes 0 and draws are ignored. One line goes to unit 6,
  // and no file is left.
  gPltDev.window2 = {1.0f, 70000.0f, 1.0f, 480.0f};
  open();
  EXPECT_EQ(TIFSTA.engine.sx, 0.0f);
  square(2, 10.0f, 10.0f, 20.0f);
  moveDraw(0.0f, 0.0f, 100.0f, 80.0f);
  close();
  EXPECT_EQ(unit6Lines(), std::vector<std::string>{"TIFF Driver: Could not create picture.tif"});
  EXPECT_FALSE(io::fileExists(dir.file("picture.tif")));
}

TEST_F(TiffDriver, APlotFileThatCannotBeCreatedIsReportedOnce) {
  open();
  PLTDSP(kOpClose);
  // After the first picture is closed, the next one is named in a directory that does not exist.
  gIoUnit.plotFileName = dir.file("missing/picture.tif");
  PLTDSP(kOpOpen);
  // The image stays open in memory, so the square is still drawn. The failure is reported once, at
  // the close; the earlier close adds no line.
  EXPECT_TRUE(TifImageOpen());  // drawing goes on in memory
  square(2, 10.0f, 10.0f, 20.0f);
  PLTDSP(kOpClose);
  EXPECT_EQ(unit6Lines(), std::vector<std::string>{"TIFF Driver: Could not create " + dir.file("missing/picture.tif")});
}

TEST_F(TiffDriver, DebugLinesFollowTheSettingOrTheVariable) {
  // The variable alone turns on two debug lines, on the background and the SymbolScale, and the
  // setting's 2.5 becomes the symbol scale.
  setenv("TL_DEBUG", "true", 1);
  settings("Quorin.*.TIFF.SymbolScale: 2.5\n");
  open();
  close();
  std::vector<std::string> lines = unit6Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "TIFDRV: Using WHITE background");
  EXPECT_EQ(lines[1].rfind(" SymbolScale is", 0), 0u);
  EXPECT_NE(lines[1].find("2.5"), std::string::npos);
  EXPECT_EQ(TIFSTA.symbolScale, 2.5f);

  // With Debug FALSE in the settings and TL_DEBUG still set, the second picture adds no line; unit
  // 6 still holds only the first two.
  settings("Quorin.*.TIFF.Debug: FALSE\n");
  open();
  close();
  EXPECT_EQ(unit6Lines().size(), 2u);
}

TEST_F(TiffDriver, AnOpcode35OutsideTheTablesLeavesTheCounts) {
  open();
  gPltPar.colourTable = 3;
  // Table 3 sets both colour counts to 21. Table 11 is recorded as the table count, but the counts
  // stay at 21.
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourCount, 21);
  EXPECT_EQ(gPltDev.colourCount2, 21);
  gPltPar.colourTable = 11;
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourTableCount, 11);
  EXPECT_EQ(gPltDev.colourCount, 21);
  EXPECT_EQ(gPltDev.colourCount2, 21);
  close();
}

TEST_F(TiffDriver, ADegenerateWindowMapsWithAnExtentOfOne) {
  // A window of zero width and height must still give a finite page scale (480 / 50), and a fill
  // on it runs through to the close.
  gPltDev.window = {5.0f, 5.0f, 3.0f, 3.0f};
  open();
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 480.0f / 50.0f);
  square(2, 5.0f, 3.0f, 1.0f);
  close();
}

TEST_F(TiffDriver, TIFBMSReadsWidthAndHeight) {
  struct Case {
    std::string value;
    int32_t width, height;
  };
  // Width and height are separated by X or x, and trailing text is ignored. "0x300" leaves a width
  // of 1, and "12" and "X5" leave the values passed in (1 and 2), while "X55" sets only the
  // height. A width past INT32_MAX becomes INT32_MAX.
  for (const Case& c : {Case{"800X600", 800, 600}, Case{"1024x768 ignored", 1024, 768},
                        Case{"0x300", 1, 300}, Case{"12", 1, 2}, Case{"X5", 1, 2}, Case{"X55", 1, 55},
                        Case{"99999999999X7", 2147483647, 7}}) {
    SCOPED_TRACE(c.value);
    settings("Quorin.*.TIFF.BitmapSize: " + c.value + "\n");
    int32_t w = 1;
    int32_t h = 2;
    TIFBMS(w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

// The two-channel grey mode.
class GreyTiffDriver : public TiffDriver {
 protected:
  void SetUp() override {
    TiffDriver::SetUp();
    // The Aviris setting selects the two-channel grey image, and a white background is set with
    // it.
    settings("Quorin.*.TIFF.Aviris: TRUE\nQuorin.*.TIFF.Background: white\n");
  }
};

// The grey image has 17 directory entries and no colour map (tag 320). Text and lines are 0, and
// the background is 0 even with white set. Colour 8 fills 255, and table fills -1 and -31 give 96
// and 246.
TEST_F(GreyTiffDriver, FillsWriteTheirGreyLevelsAndLinesZero) {
  open();
  EXPECT_EQ(gPltDev.colourCount2, 0);
  square(8, 10.0f, 10.0f, 40.0f);
  gPltPar.colourTable = 1;
  square(-1, 60.0f, 10.0f, 20.0f);
  square(-31, 60.0f, 40.0f, 20.0f);
  gPltPar.colour = 2;
  PLTDSP(kOpColour);
  moveDraw(10.0f, 30.0f, 50.0f, 30.0f);
  gPltPar.pointX = 15.0f;
  gPltPar.pointY = 15.0f;
  PLTDSP(kOpMove);
  text("H");  // its left stroke rises from the cell's first column
  const auto [hx, hy] = cellOf(15.0f, 15.0f);
  const std::string b = close();
  const Directory d = directoryOf(b);
  EXPECT_EQ(d.entries.size(), 17u);
  EXPECT_EQ(pixel(b, hx, hy - 5), 0u);
  EXPECT_EQ(pixel(b, hx + 2, hy - 5), 255u);  // between the strokes
  EXPECT_EQ(d.entries.count(320), 0u);
  EXPECT_EQ(pixelAt(b, 90.0f, 75.0f), 0u);  // the background
  EXPECT_EQ(pixelAt(b, 20.0f, 20.0f), 255u);
  EXPECT_EQ(pixelAt(b, 70.0f, 20.0f), 96u);
  EXPECT_EQ(pixelAt(b, 70.0f, 50.0f), 246u);
  EXPECT_EQ(pixelAt(b, 30.0f, 30.0f), 0u);  // the line through the white square
  // The first four bytes of the private tag 65000's field are compared as written for these fills.
  EXPECT_EQ(b.substr(d.entries.at(65000).field, 4), std::string("\x02\x00\xFE\x00", 4));
  test::expectTiffinfoReads(dir.file("picture.tif"));
}

TEST_F(GreyTiffDriver, ObjectKindsTwoAndNineMarkChannelTwoAndTheFillRange) {
  open();
  // Object kind 2 is a marked kind: its fill sets channel 2 to 255. Kind 3 is not, so the fill
  // after it leaves channel 2 at 0.
  gPltPar.objectKind = 2;
  PLTDSP(kOpObjectKind);
  gPltPar.colourTable = 1;
  square(-1, 10.0f, 10.0f, 20.0f);
  gPltPar.objectKind = 3;
  PLTDSP(kOpObjectKind);
  square(-5, 50.0f, 10.0f, 20.0f);  // not of a marked kind: no range
  const std::string b = close();
  EXPECT_EQ(pixelAt(b, 20.0f, 20.0f, 1), 96u);
  EXPECT_EQ(pixelAt(b, 20.0f, 20.0f, 2), 255u);
  EXPECT_EQ(pixelAt(b, 60.0f, 20.0f, 1), 116u);
  EXPECT_EQ(pixelAt(b, 60.0f, 20.0f, 2), 0u);
  const Directory d = directoryOf(b);
  // Both 16-bit halves of tag 65000's field are 96, the grey of the fill made under kind 2.
  EXPECT_EQ(b.substr(d.entries.at(65000).field, 4), std::string("\x00\x60\x00\x60", 4));
}

TEST_F(GreyTiffDriver, TheCommandLineGoesToThePrivateBlockWithNulsForUnderscores) {
  // Each underscore is written as a NUL. "A_B" plus the final NUL gives 4 bytes, which fit in the
  // entry's field itself.
  commandLine("A_B");
  open();
  const std::string b = close();
  const test::DirectoryEntry e = directoryOf(b).entries.at(65003);
  EXPECT_EQ(e.count, 4u);
  EXPECT_EQ(b.substr(e.field, 4), std::string("A\0B\0", 4));
  test::expectTiffinfoReads(dir.file("picture.tif"));
}

}  // namespace
}  // namespace kvr
