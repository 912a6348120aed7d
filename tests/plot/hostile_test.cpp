// SPDX-License-Identifier: MIT
// Hostile record streams through the raster drivers (TIFF, device 12, and the PCL family,
// devices 5, 6 and 9): thick polylines, lines and fills whose ends are far off the page,
// infinite or not numbers, after records that define and select a transformation with
// an extreme window. Every stream returns, and a thick line's work is bounded by the
// page, whatever its width.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "pclfixture.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pcl/raspag.h"
#include "plot/pltdev.h"
#include "plot/pltdsp.h"
#include "plot/pltpar.h"
#include "plot/raster/raseng.h"
#include "plot/tiff/own/tifsta.h"
#include "plot/tiff/tifdrv.h"
#include "plot/tiff/tifsta.h"
#include "plot/tiff/tifwrite.h"
#include "rasterfixture.h"

namespace kvr {
namespace {

constexpr int32_t kTiff = 12;
constexpr float kFar = 1.0e30f;
constexpr float kMost = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kPoints = 7;

// The window of the transformation a stream defines (as number 2), the number it then
// selects, and the mapping scale of a selected number above 1.
struct Window {
  const char* name;
  float xMin, xMax, yMin, yMax;
  int32_t selected;
  float mapScale;
};

constexpr std::array<Window, 8> kWindows{{
    {"picture", 0.0f, 100.0f, 0.0f, 80.0f, 1, 0.0f},
    {"far", -kFar, kFar, -kFar, kFar, 1, 0.0f},
    {"far reversed", kFar, -kFar, kFar, -kFar, 1, 0.0f},
    {"largest reversed", kMost, -kMost, kMost, -kMost, 2, 1.0f},
    {"infinite", -kInf, kInf, -kInf, kInf, 2, 1.0f},
    {"infinite reversed", kInf, -kInf, kInf, -kInf, 1, 0.0f},
    {"not numbers", kNaN, kNaN, kNaN, kNaN, 2, 1.0e20f},
    {"one far point", kFar, kFar, -kFar, -kFar, 2, 0.0f},
}};

struct Polyline {
  const char* name;
  std::array<float, kPoints> x, y;
};

constexpr std::array<Polyline, 6> kPolylines{{
    {"near with far and unnumbered ends",
     {10.0f, 50.0f, kFar, 60.0f, kNaN, 30.0f, 20.0f},
     {10.0f, 40.0f, 50.0f, kFar, 20.0f, -kFar, 70.0f}},
    {"every end extreme",
     {kFar, -kFar, kInf, -kInf, kFar, kNaN, -kFar},
     {-kFar, kFar, 50.0f, 50.0f, kInf, 10.0f, -kInf}},
    {"a zigzag to a far corner",
     {10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, -kFar},
     {10.0f, 70.0f, 10.0f, 70.0f, 10.0f, 70.0f, kFar}},
    {"diagonals through the page",
     {-kFar, kFar, -kFar, kFar, -kMost, kMost, 50.0f},
     {-kFar, kFar, kFar, -kFar, -kMost, kMost, 40.0f}},
    {"level and upright lines through the page",
     {-kFar, kFar, 50.0f, 50.0f, -kInf, kInf, 50.0f},
     {40.0f, 40.0f, -kFar, kFar, 40.0f, 40.0f, -kInf}},
    {"the largest reals",
     {kMost, -kMost, kMost, 50.0f, -kMost, kMost, -kMost},
     {kMost, kMost, -kMost, 40.0f, -kMost, -kMost, kMost}},
}};

constexpr std::array<int32_t, 2> kWidths{48, std::numeric_limits<int32_t>::max()};

class HostileStreams : public test::PclFixture {
 protected:
  void SetUp() override {
    PclFixture::SetUp();
    TIFSTA = TifSta{};
    // The console's page extents: the TIFF raster's size; a small printer page at the
    // low resolution, so that a line as wide as the page is soon drawn.
    gPltDev.window2 = {1.0f, 679.0f, 1.0f, 480.0f};
    setenv("TL_RASGEOM", "2x1.5", 1);
    setenv("TL_RAS180", "F", 1);
  }
  void TearDown() override {
    TifClose();
    TIFSTA = TifSta{};
    PclFixture::TearDown();
  }

  void start(int32_t device) {
    if (device != kTiff) {
      open(device);
      return;
    }
    useDriver(kTiff, TIFDRV);
    ASSERT_TRUE(openPlotFile("picture.tif"));
    PLTDSP(kOpOpen);
  }
  static RasterEngine& engineOf(int32_t device) { return device == kTiff ? TIFSTA.engine : pclEngine(); }

  // One stream: the width, the transformation defined and selected, then a thick polyline,
  // a thick line from its first point to its last and a fill through its points.
  static void send(const Window& w, const Polyline& p, int32_t width) {
    gPltPar.lineAttribute = -width;
    PLTDSP(kOpLineAttribute);
    gPltPar.defineTransform = 2;
    gPltPar.x[0] = w.xMin;
    gPltPar.x[1] = w.xMax;
    gPltPar.y[0] = w.yMin;
    gPltPar.y[1] = w.yMax;
    PLTDSP(kOpDefineTransform);
    gPltDev.mapScale = w.mapScale;
    gPltPar.selectTransform = w.selected;
    PLTDSP(kOpSelectTransform);
    auto points = [&] {
      gPltPar.pointCount = kPoints;
      for (size_t k = 0; k < kPoints; ++k) {
        gPltPar.x[k] = p.x[k];
        gPltPar.y[k] = p.y[k];
      }
    };
    points();
    PLTDSP(kOpPolyline);
    gPltPar.pointX = p.x[0];
    gPltPar.pointY = p.y[0];
    PLTDSP(kOpMove);
    gPltPar.pointX = p.x[kPoints - 1];
    gPltPar.pointY = p.y[kPoints - 1];
    PLTDSP(kOpDraw);
    points();
    gPltPar.colour = 1;
    PLTDSP(kOpFill);
  }
};

// Each side of each of the stream's seven thick segments looks at no more than eight
// copies a unit of the page's columns and rows, whatever the width: the cost of a stream
// is bounded by the page. Without that bound a width of 2^31 - 1 turning about a far end
// looks at millions, and a gap without end never lets the side finish.
TEST_F(HostileStreams, EveryStreamReturnsHavingLookedAtCopiesThePageCanShow) {
  for (const int32_t device : {kTiff, test::kLaserjet, test::kPaintjet, test::kDeskjet}) {
    start(device);
    RasterEngine& e = engineOf(device);
    ASSERT_GT(e.columns, 0);
    const int64_t page = int64_t{e.columns} + (e.highest - e.lowest + 1);
    const int64_t bound = kPoints * 2 * 8 * page;
    for (const Window& w : kWindows) {
      for (const Polyline& p : kPolylines) {
        for (const int32_t width : kWidths) {
          SCOPED_TRACE(std::to_string(device) + ", " + w.name + ", " + p.name + ", width " + std::to_string(width));
          e.thickSteps = 0;
          send(w, p, width);
          EXPECT_LE(e.thickSteps, bound);
        }
      }
    }
    gPltDev.selectedTransform = 1;
    if (device == kTiff) {
      PLTDSP(kOpClose);
      EXPECT_GT(test::readFile(dir.file("picture.tif")).size(), 8u);
    } else {
      EXPECT_TRUE(test::readPcl(close()).wellFormed);
    }
  }
}

}  // namespace
}  // namespace kvr
