#include "runtime/pltops.h"

#include "runtime/plotstate.h"

namespace kvr {
namespace {

constexpr int32_t kKeepConsole = 2;

}  // namespace

void sendPlotRecord(int32_t opcode) {
  if (gDispatcherHooks.record != nullptr) gDispatcherHooks.record(opcode);
}

void PLTOBJ(int32_t kind) {
  setPlotOperand(kOperandObjectKind, kind);
  sendPlotRecord(kOpObjectKind);
}

void PLTCOL(int32_t index) {
  setPlotOperand(kOperandColour, index);
  sendPlotRecord(kOpColour);
}

void GFXCLS(int32_t x) { GFXRQ2(x); }

void GFXRQ2(int32_t x) {
  if (plotOutputMode() == kOutputConsole && x == kKeepConsole) return;
  sendPlotRecord(kOpClose);
}

}  // namespace kvr
