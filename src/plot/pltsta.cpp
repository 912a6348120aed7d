#include "plot/pltsta.h"

#include <array>
#include <cstddef>
#include <span>

#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltopt.h"
#include "plot/pltpar.h"
#include "runtime/pltops.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

constexpr int32_t kOpMessageBox = 49;
constexpr int32_t kTitleCodes = 200;
constexpr int32_t kClosed = 1;

// PLTOPT words 1-15 and 17-33; word 16, the HP-GL/2 colour switch, is the plotter
// format's.
constexpr std::array<int32_t, 15> kOptions = {-1, 1, 4, 120, 90, 60, 60, 90,
                                              60, 50, 50, 1, 1, 1, 1};
constexpr std::array<int32_t, 17> kOptionsAfterColour = {
    100,  100,  5001, 5002, 2301, 5003, 4605, 4603, 4602,  // 17-25
    5005, 6001, 6002, 2105, 6004, 49,   6003, 2000};       // 26-33

}  // namespace

void resetPlotRecordCount() { PLTDEV.recordCount = 0; }

int32_t plotStateOutputMode() { return PLTDEV.outputMode; }
int32_t plotStateDevice() { return PLTDEV.device; }
int32_t plotStateRasterFormat() { return PLTDEV.rasterFormat; }
int32_t plotStateObjectKind() { return PLTDEV.objectKind; }
int32_t plotStateRecordCount() { return PLTDEV.recordCount; }

PlotPage plotStatePage() {
  return {PLTDEV.window.xMin, PLTDEV.window.xMax, PLTDEV.window.yMin, PLTDEV.window.yMax,
          PLTDEV.coordMax};
}

int32_t plotStateOutputUnit() { return PLTPAR.outUnit; }
int32_t plotStateInputUnit() { return PLTPAR.inUnit; }

int32_t plotStateCapability(int32_t k) {
  return k >= 1 && k <= PltCap::kIntegerWords ? PLTCAP.word(k) : 0;
}

void plotStateSetOperand(int32_t word, int32_t value) {
  switch (word) {
    case kOperandStatus: PLTPAR.status = value; break;
    case kOperandColour: PLTPAR.colour = value; break;
    case kOperandObjectKind: PLTPAR.objectKind = value; break;
    default: break;
  }
}

int32_t plotStateMessageBox(FText title, FText text, int32_t icon, int32_t buttons,
                            int32_t defaultButton) {
  // The title has room for 200 codes: the icon style, button set and default button
  // follow it in the same text.
  int32_t last = 0;
  TXTCOD(title, 1, std::span<int32_t>(PLTPAR.text.data(), kTitleCodes), last);
  PLTPAR.textCount = last;
  PLTPAR.text[kTitleCodes] = icon;
  PLTPAR.text[kTitleCodes + 1] = buttons;
  PLTPAR.text[kTitleCodes + 2] = defaultButton;
  TXTCOD(text, 1, PLTPAR.text2, last);
  PLTPAR.text2Count = last;
  PLTPAR.answer = 0;
  sendPlotRecord(kOpMessageBox);
  return PLTPAR.answer;
}

void plotStateResetDefaults() {
  PLTDEV.openState1 = kClosed;
  PLTDEV.openState2 = kClosed;
  PLTDEV.outputMode = kOutputNone;
  PLTDEV.plotFileDevice = 1;
  for (size_t k = 0; k < kOptions.size(); ++k) {
    PLTOPT.word(static_cast<int32_t>(k) + 1) = kOptions[k];
  }
  for (size_t k = 0; k < kOptionsAfterColour.size(); ++k) {
    PLTOPT.word(kOptAfterColour + static_cast<int32_t>(k)) = kOptionsAfterColour[k];
  }
}

void plotStateSetDevice(int32_t device) { PLTDEV.device = device; }
void plotStateSetHpgl2Colour(int32_t colour) { PLTOPT.word(kOptHpgl2Colour) = colour; }

void fillPlotStateHooks() {
  gPlotStateHooks.outputMode = plotStateOutputMode;
  gPlotStateHooks.device = plotStateDevice;
  gPlotStateHooks.rasterFormat = plotStateRasterFormat;
  gPlotStateHooks.objectKind = plotStateObjectKind;
  gPlotStateHooks.recordCount = plotStateRecordCount;
  gPlotStateHooks.page = plotStatePage;
  gPlotStateHooks.outputUnit = plotStateOutputUnit;
  gPlotStateHooks.inputUnit = plotStateInputUnit;
  gPlotStateHooks.capability = plotStateCapability;
  gPlotStateHooks.setOperand = plotStateSetOperand;
  gPlotStateHooks.messageBox = plotStateMessageBox;
  gPlotStateHooks.resetDefaults = plotStateResetDefaults;
  gPlotStateHooks.setDevice = plotStateSetDevice;
  gPlotStateHooks.setHpgl2Colour = plotStateSetHpgl2Colour;
}

}  // namespace kvr
