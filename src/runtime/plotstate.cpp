/*
 * Forwards each read and change of the plot output's state to its slot in gPlotStateHooks,
 * checking for an empty slot before every call. When a slot is empty, reads answer 0, kOutputNone
 * or a zeroed PlotPage, and changes do nothing. No state is kept here.
 */
#include "runtime/plotstate.h"

namespace kvr {
namespace {

// Shared by the integer reads that take no argument; an empty slot gives 0.
int32_t read(int32_t (*slot)()) { return slot != nullptr ? slot() : 0; }

}  // namespace

// Checks its own slot so that the empty answer is kOutputNone, which is 0.
int32_t plotOutputMode() {
  return gPlotStateHooks.outputMode != nullptr ? gPlotStateHooks.outputMode() : kOutputNone;
}
int32_t plotDevice() { return read(gPlotStateHooks.device); }
int32_t plotRasterFormat() { return read(gPlotStateHooks.rasterFormat); }
int32_t plotObjectKind() { return read(gPlotStateHooks.objectKind); }
int32_t plotRecordCount() { return read(gPlotStateHooks.recordCount); }
int32_t consoleOutputUnit() { return read(gPlotStateHooks.outputUnit); }
int32_t consoleInputUnit() { return read(gPlotStateHooks.inputUnit); }

PlotPage plotPage() {
  return gPlotStateHooks.page != nullptr ? gPlotStateHooks.page() : PlotPage{};
}

int32_t plotCapabilityWord(int32_t k) {
  return gPlotStateHooks.capability != nullptr ? gPlotStateHooks.capability(k) : 0;
}

void setPlotOperand(int32_t word, int32_t value) {
  if (gPlotStateHooks.setOperand != nullptr) gPlotStateHooks.setOperand(word, value);
}

int32_t plotMessageBox(FText title, FText text, int32_t icon, int32_t buttons,
                       int32_t defaultButton) {
  // With no slot set the answer is 0.
  if (gPlotStateHooks.messageBox == nullptr) return 0;
  return gPlotStateHooks.messageBox(title, text, icon, buttons, defaultButton);
}

void resetPlotDefaults() {
  if (gPlotStateHooks.resetDefaults != nullptr) gPlotStateHooks.resetDefaults();
}

void setPlotDevice(int32_t device) {
  if (gPlotStateHooks.setDevice != nullptr) gPlotStateHooks.setDevice(device);
}

void setHpgl2Colour(int32_t colour) {
  if (gPlotStateHooks.setHpgl2Colour != nullptr) gPlotStateHooks.setHpgl2Colour(colour);
}

}  // namespace kvr
