// SPDX-License-Identifier: MIT
#include "plot/pltdrv.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "platform/fmtedit.h"
#include "plot/cgm/cgmdrv.h"
#include "plot/frame/ilfdrv.h"
#include "plot/hpgl/hg2drv.h"
#include "plot/hpgl/hpgdrv.h"
#include "plot/neutral/plfdrv.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltopt.h"
#include "plot/own/pltpar.h"
#include "plot/own/plxfrm.h"
#include "plot/pcl/pcldrv.h"
#include "plot/pltctb.h"
#include "plot/pltdsp.h"
#include "plot/pltopt.h"
#include "plot/pltpar.h"
#include "plot/plxfrm.h"
#include "plot/postscript/lasplt.h"
#include "plot/tiff/tifdrv.h"

namespace kvr {
namespace {

constexpr int32_t kModelWord = 2;  // the word a row may leave to the printer model

// The driver of each device number, 1 first: neutral plot file, PostScript monochrome,
// Interleaf, PostScript colour, PCL Laserjet, PCL Paintjet, HP-GL, HP-GL/2, PCL Deskjet,
// CGM, (hard copy: none), TIFF. A driver not built in has no entry and its records are
// dropped.
std::array<PlotDriver, kLastDevice> gDrivers{
    PLFDRV,   // 1 neutral plot file
    PSMONO,   // 2 PostScript monochrome
    ILFDRV,   // 3 Interleaf
    PSCOLR,   // 4 PostScript colour
    PCLLAS,   // 5 PCL Laserjet
    PCLPNT,   // 6 PCL Paintjet
    HPGDRV,   // 7 HP-GL
    HG2DRV,   // 8 HP-GL/2
    PCLDSK,   // 9 PCL Deskjet
    CGMDRV,   // 10 CGM
    nullptr,  // 11 hard copy
    TIFDRV,   // 12 TIFF
};

// Accepts devices 1 to kLastDevice - 1, except the hard-copy device. Only these index the driver
// table.
bool hasEntry(int32_t device) {
  return device >= 1 && device < kLastDevice && device != kDeviceHardCopy;
}

}  // namespace

// Returns the width of the window, or 1 when the width is not positive or not finite, so callers
// can divide by it. For example, low 2 and high 2 give 1.
float windowExtent(float low, float high) {
  const float d = high - low;
  return d > 0.0f && std::isfinite(d) ? d : 1.0f;
}

PlotDriver driverOf(int32_t device) {
  return hasEntry(device) ? gDrivers[static_cast<size_t>(device - 1)] : nullptr;
}

// Returns the entry that was replaced, so a caller can put it back later. A device without an
// entry leaves the table unchanged and gets nullptr.
PlotDriver installDriver(int32_t device, PlotDriver entry) {
  if (!hasEntry(device)) return nullptr;
  PlotDriver& slot = gDrivers[static_cast<size_t>(device - 1)];
  PlotDriver previous = slot;
  slot = entry;
  return previous;
}

void openDriver(const DriverOpen& open) {
  gPltCap.deviceName().assign(open.name);

  // The words and colour state that were in use are saved in gPlXfrm before the device's own words
  // overwrite them. closeDriver restores them from there.
  gPlXfrm.words = gPltCap.words;
  gPlXfrm.colourCount = gPltDev.colourCount;
  gPlXfrm.colourCount2 = gPltDev.colourCount2;
  gPlXfrm.currentColour = gPltDev.currentColour;
  gPlXfrm.colourTable = gPltDev.colourTableCount;
  gPlXfrm.lineAttribute = gPltDev.lineAttribute;
  gPlXfrm.cellWidth = gPltDev.cellWidth;
  gPlXfrm.cellHeight = gPltDev.cellHeight;

  const DeviceWords& row = deviceDescription(open.row);
  // Each code in the row is applied to its word. kCapKept leaves the word as it is,
  // kCapOptionWord2 copies PLTOPT's second word, and kCapByModel writes the model word into word 2
  // and 0 into any other word.
  for (int32_t k = 1; k <= PltCap::kIntegerWords; ++k) {
    const int32_t value = row[static_cast<size_t>(k - 1)];
    switch (value) {
      case kCapKept: break;
      case kCapOptionWord2: gPltCap.word(k) = gPltOpt.word(kOptSecond); break;
      case kCapByModel: gPltCap.word(k) = k == kModelWord ? open.modelWord : 0; break;
      default: gPltCap.word(k) = value; break;
    }
  }

  // The opened device starts with its own colour count, colour 0, table 0, line attribute 0 and no
  // text offset.
  gPltDev.colourCount = open.colourCount;
  gPltDev.currentColour = 0;
  gPltDev.colourTableCount = 0;
  gPltDev.lineAttribute = 0;
  gPltPar.textOffsetX = 0.0f;
  gPltPar.textOffsetY = 0.0f;
  if (open.tableOne) gPltPar.colourTable = 1;
}

namespace {
JobEnd gOpenJob = nullptr;
}  // namespace

// The stored routine is cleared before it is called, so a second call, or a call made from inside
// the routine, finds nothing to run.
void endOpenJob() {
  const JobEnd end = gOpenJob;
  gOpenJob = nullptr;
  if (end != nullptr) end();
}

void jobOpened(JobEnd end) { gOpenJob = end; }

// Any open job is dropped without its end routine being called. Without giveBackColour, the
// colour, table and line attribute go back to 0 instead of the saved values.
void closeDriver(bool giveBackColour) {
  gOpenJob = nullptr;
  gPltCap.words = gPlXfrm.words;
  gPltDev.colourCount = gPlXfrm.colourCount;
  gPltDev.colourCount2 = gPlXfrm.colourCount2;
  gPltDev.cellWidth = gPlXfrm.cellWidth;
  gPltDev.cellHeight = gPlXfrm.cellHeight;
  gPltDev.currentColour = giveBackColour ? gPlXfrm.currentColour : 0;
  gPltDev.colourTableCount = giveBackColour ? gPlXfrm.colourTable : 0;
  gPltDev.lineAttribute = giveBackColour ? gPlXfrm.lineAttribute : 0;
}

// Copies the opcode's parameter into the device words. It returns true only for a text inquiry (a
// negative count), which answers -99 and tells the caller to do nothing more.
bool sharedStep(int32_t opcode, bool colourDevice) {
  switch (opcode) {
    case kOpColour: gPltDev.currentColour = gPltPar.colour; break;
    case kOpLineAttribute:
      // Values below 1 are line widths, which each driver treats in its own way.
      if (gPltPar.lineAttribute >= 1) gPltDev.lineAttribute = gPltPar.lineAttribute;
      break;
    case kOpCharacterSize: gPltDev.characterSizeBase = gPltPar.characterSize; break;
    case kOpText:
      if (gPltPar.textCount < 0) {
        gPltCtb.textAnswer = kTextInquiryAnswer;
        return true;
      }
      break;
    case kOpObjectKind: gPltDev.objectKind = gPltPar.objectKind; break;
    case kOpSelectTransform: gPltDev.selectedTransform = gPltPar.selectTransform; break;
    case kOpDefineTransform:
      gPltDev.transformNumber = gPltPar.defineTransform;
      gPltDev.transformWindow = {gPltPar.x[0], gPltPar.x[1], gPltPar.y[0], gPltPar.y[1]};
      break;
    case kOpColourTable: {
      const int32_t table = gPltPar.colourTable;
      gPltDev.colourTableCount = table;
      // A table outside 0..10 has no count; reading one would run off the counts.
      if (colourDevice && table >= 0 && table <= PltCtb::kTables) {
        gPltDev.colourCount = gPltCtb.count(table);
        gPltDev.colourCount2 = gPltDev.colourCount;
      }
      break;
    }
    default: break;
  }
  return false;
}

// With onlyAboveOne, transformations 0 and 1 both leave the point unchanged; otherwise only
// transformation 1 does. For example, scale 2, origin 1 and offset 0 take x = 3 to 4.
void transformPoint(float& x, float& y, bool onlyAboveOne) {
  const int32_t t = gPltDev.selectedTransform;
  if (onlyAboveOne ? t <= 1 : t == 1) return;
  x = gPltDev.mapScale * (x - gPltDev.mapOriginX) + gPltDev.mapOffsetX;
  y = gPltDev.mapScale * (y - gPltDev.mapOriginY) + gPltDev.mapOffsetY;
}

// The smaller of the two scales is used, which keeps the aspect ratio, and raise extends the
// window's top. For example, a window of 0..10 by 0..5 on a 100 by 100 page gives sx 10 and sy 20,
// so the scale is 10 and the centre is (5, 2.5).
void mapPage(const PlotWindow& window, float raise, float width, float height,
             float offsetX, float offsetY) {
  const float top = window.yMax + raise;
  const float sx = width / windowExtent(window.xMin, window.xMax);
  const float sy = height / windowExtent(window.yMin, top);
  gPlXfrm.pageScale = sx < sy ? sx : sy;
  gPlXfrm.pageOriginX = (window.xMin + window.xMax) / 2.0f;
  gPlXfrm.pageOriginY = (window.yMin + top) / 2.0f;
  gPlXfrm.pageOffsetX = offsetX;
  gPlXfrm.pageOffsetY = offsetY;
}

float pageX(float x) { return (x - gPlXfrm.pageOriginX) * gPlXfrm.pageScale + gPlXfrm.pageOffsetX; }
float pageY(float y) { return (y - gPlXfrm.pageOriginY) * gPlXfrm.pageScale + gPlXfrm.pageOffsetY; }
// Device coordinates are the page coordinates passed through intOf.
int32_t deviceX(float x) { return intOf(pageX(x)); }
int32_t deviceY(float y) { return intOf(pageY(y)); }

}  // namespace kvr
