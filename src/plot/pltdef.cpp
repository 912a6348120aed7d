// SPDX-License-Identifier: MIT
#include "plot/pltdef.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "plot/own/pltdev.h"
#include "plot/own/pltopt.h"
#include "plot/pltdev.h"
#include "plot/pltopt.h"
#include "runtime/console.h"
#include "runtime/displaystate.h"
#include "runtime/ftext.h"
#include "runtime/setget.h"

namespace kvr {
namespace {

// The value both open-state words take at reset; the header calls it closed.
constexpr int32_t kClosed = 1;
// The number of the setting that SETGET reads for the plotter format; PLTFMT fetches its text.
constexpr int32_t kPlotterSetting = 19;
constexpr int32_t kTextLength = 255;

// PLTOPT words 1-15 and 17-33; word 16, the HP-GL/2 colour switch, is the plotter
// format's.
constexpr std::array<int32_t, 15> kOptions = {-1, 1, 4, 120, 90, 60, 60, 90,
                                              60, 50, 50, 1, 1, 1, 1};
// These values fill PLTOPT words from kOptAfterColour on, one word per entry, so word 16 keeps
// whatever it held before the reset.
constexpr std::array<int32_t, 17> kOptionsAfterColour = {
    100,  100,  5001, 5002, 2301, 5003, 4605, 4603, 4602,  // 17-25
    5005, 6001, 6002, 2105, 6004, 49,   6003, 2000};       // 26-33

// The plotter formats, compared without regard to case; any other value is device 1.
struct PlotterFormat {
  std::string_view name;
  int32_t device;
  int32_t colour;  // the HP-GL/2 colour switch it sets, or 1 for none
};
// Marks a format that leaves the HP-GL/2 colour switch of PLTOPT as it stands. The two HP-GL/2
// formats use 0 and -1 instead.
constexpr int32_t kNoColour = 1;
// PLTFMT searches these entries in order and stops at the first match. Both HP-GL/2 names give
// device 8 and differ only in the colour switch they write.
constexpr PlotterFormat kPLTDNO[] = {
    {"Neutral", 1, kNoColour},
    {"Postscript Mono", 2, kNoColour},
    {"Interleaf", 3, kNoColour},
    {"Postscript Colour", 4, kNoColour},
    {"Laserjet", 5, kNoColour},
    {"Paintjet", 6, kNoColour},
    {"HPGL", 7, kNoColour},
    {"HPGL2 Mono", 8, 0},
    {"HPGL2 Colour", 8, -1},
    {"Deskjet", 9, kNoColour},  // 10
    {"CGM", 10, kNoColour},
    {"Hardcopy", 11, kNoColour},
    {"TIFF", 12, kNoColour},
};

// The sizes must match first, so "HPGL" never matches "HPGL2 Mono" as a prefix. Each byte is cast
// to unsigned char before toupper, because a negative char value is outside toupper's allowed
// range.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(a[k])) !=
        std::toupper(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void resetPlotDefaults() {
  gPltDev.openState1 = kClosed;
  gPltDev.openState2 = kClosed;
  gPltDev.plotFileDevice = 1;
  // Entry k goes to word k + 1, which fills words 1 to 15.
  for (size_t k = 0; k < kOptions.size(); ++k) {
    gPltOpt.word(static_cast<int32_t>(k) + 1) = kOptions[k];
  }
  for (size_t k = 0; k < kOptionsAfterColour.size(); ++k) {
    gPltOpt.word(kOptAfterColour + static_cast<int32_t>(k)) = kOptionsAfterColour[k];
  }
  // The page as the device words stand now.
  centreView(gPltDev.window.xMin, gPltDev.window.xMax, gPltDev.window.yMin, gPltDev.window.yMax,
             gPltDev.coordMax);
  int32_t device = 0;
  // PLTFMT always sets device, to 1 when no format matches, before the console takes it.
  PLTFMT(device);
  resetConsoleOutput(device);
}

void PLTFMT(int32_t& device) {
  int32_t status = 0;
  float real = 0.0f;
  FixedText value(kTextLength);
  SETGET(kPlotterSetting, status, real, value);
  // The text is trimmed so that the padding of the fixed-length field does not stop a match. An
  // empty setting matches no name and leaves device 1.
  const std::string format = value.trimmed();
  device = 1;
  for (const PlotterFormat& f : kPLTDNO) {
    if (!sameIgnoringCase(format, f.name)) continue;
    device = f.device;
    // The return ends the search at the first matching name.
    if (f.colour != kNoColour) gPltOpt.word(kOptHpgl2Colour) = f.colour;
    return;
  }
}

}  // namespace kvr
