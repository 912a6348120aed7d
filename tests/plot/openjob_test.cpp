// SPDX-License-Identifier: MIT
// A second opcode 1 without a close, on every graphics driver: the job open is ended
// first, so the close of the second gives back the words and colour tables the caller had
// before the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plot/cgm/cgmdrv.h"
#include "plot/defcol.h"
#include "plot/frame/ilfdrv.h"
#include "plot/hpgl/hg2drv.h"
#include "plot/hpgl/hpgdrv.h"
#include "plot/neutral/plfdrv.h"
#include "plot/own/plrgb.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/pcl/pcldrv.h"
#include "plot/postscript/lasplt.h"
#include "plot/tiff/tifdrv.h"
#include "plotfixture.h"
#include "runtime/own/console.h"
#include "runtime/own/iounit.h"

namespace kvr {
namespace {

using Words = std::array<int32_t, PltCap::kIntegerWords>;

// Eighteen device words, one per PltCap integer word, set after DEFCOL so the snapshot holds a
// caller state the test chose.
constexpr Words kCallerWords = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};

// What the caller had before the job.
struct CallerState {
  Words words;
  int32_t colourCount;
  int32_t colourCount2;
  float cellWidth;
  float cellHeight;
  PltCtb tables;
  PlRgb palette;

  // Reads every global the close must give back; the brace list follows the field order, so a new
  // field goes in both places.
  static CallerState now() {
    return {gPltCap.words,     gPltDev.colourCount, gPltDev.colourCount2, gPltDev.cellWidth,
            gPltDev.cellHeight, gPltCtb,             gPlRgb};
  }
};

class OpenJob : public test::PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    // Clears the TL_ variables so the shell the test runs from cannot change the drivers' output.
    for (const char* name : {"TL_DEBUG", "TL_PSTRANS", "TL_PSLOGO", "TL_PSLWIDTH", "TL_GLMONO"}) {
      unsetenv(name);
    }
    // KVRSTR points at an empty directory inside the fixture's temporary one.
    std::filesystem::create_directory(dir.file("str"));
    setenv("KVRSTR", dir.file("str").c_str(), 1);
    DEFCOL();
    // Set after DEFCOL so these values, not the ones DEFCOL loads, are what the drivers must
    // restore.
    gPltCap.words = kCallerWords;
    gPltDev.colourCount = 12;
    gPltDev.colourCount2 = 12;
    gPltDev.selectedTransform = 1;
    gConsole.outputMode = kOutputGraphics;
  }
};

TEST_F(OpenJob, ASecondOpenLeavesTheCallersStateToTheClose) {
  struct Driver {
    const char* name;
    int32_t device;
    PlotDriver entry;
  };
  // Device number and entry point of each driver; the name only labels failures through
  // SCOPED_TRACE.
  const Driver drivers[] = {{"neutral", 1, PLFDRV},      {"PostScript mono", 2, PSMONO},
                            {"frame", 3, ILFDRV},        {"PostScript colour", 4, PSCOLR},
                            {"PCL", 5, PCLLAS},          {"HP-GL", 7, HPGDRV},
                            {"HP-GL/2", 8, HG2DRV},      {"CGM", 10, CGMDRV},
                            {"TIFF", 12, TIFDRV}};
  for (const Driver& d : drivers) {
    SCOPED_TRACE(d.name);
    useDriver(d.device, d.entry);
    // Taken after useDriver and before the first open, so it is the state that the close after the
    // second open must return to.
    const CallerState before = CallerState::now();
    for (int32_t opens = 1; opens <= 2; ++opens) {
      // Each open gets its own file, and the output unit is pointed at the plot-file slot before
      // opcode 1 so the second open writes to the new file.
      ASSERT_TRUE(openPlotFile("picture" + std::to_string(opens)));
      gConsole.outputUnit = gIoUnit.slot(kSlotPlotFile);
      PLTDSP(kOpOpen);
    }
    // One close for both opens, so what is compared is whatever this single close restores after
    // the second open.
    PLTDSP(kOpClose);
    const CallerState after = CallerState::now();
    EXPECT_EQ(after.words, before.words);
    EXPECT_EQ(after.colourCount, before.colourCount);
    EXPECT_EQ(after.colourCount2, before.colourCount2);
    EXPECT_EQ(after.cellWidth, before.cellWidth);
    EXPECT_EQ(after.cellHeight, before.cellHeight);
    // Colour tables and palette are checked array by array.
    EXPECT_EQ(after.tables.counts, before.tables.counts);
    EXPECT_EQ(after.tables.shades, before.tables.shades);
    EXPECT_EQ(after.palette.reds, before.palette.reds);
    EXPECT_EQ(after.palette.deviceColours, before.palette.deviceColours);
    EXPECT_EQ(after.palette.greens, before.palette.greens);
    EXPECT_EQ(after.palette.blues, before.palette.blues);
  }
}

}  // namespace
}  // namespace kvr
