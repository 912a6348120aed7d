// SPDX-License-Identifier: MIT
#include "runtime/own/console.h"
#include "runtime/pltops.h"

#include "runtime/console.h"

namespace kvr {

// Filled by the plot output alone (plot/own/hooks.h).
DispatcherHooks gDispatcherHooks;

namespace {

// The X that GFXRQ2 treats specially: in console output mode it suppresses the close request.
constexpr int32_t kKeepConsole = 2;

}  // namespace

void sendPlotRecord(int32_t opcode, int32_t operand) {
  if (gDispatcherHooks.record != nullptr) gDispatcherHooks.record(opcode, operand);
}

void enterConsoleMode() {
  if (gDispatcherHooks.console != nullptr) gDispatcherHooks.console();
}

void enterGraphicsMode() {
  if (gDispatcherHooks.graphics != nullptr) gDispatcherHooks.graphics();
}

void PLTOBJ(int32_t kind) { sendPlotRecord(kOpObjectKind, kind); }

void PLTCOL(int32_t index) { sendPlotRecord(kOpColour, index); }

void GFXCLS(int32_t x) { GFXRQ2(x); }

void GFXRQ2(int32_t x) {
  // With the console mode and X 2 nothing is sent. Any other X, or any other mode, sends the close
  // record with operand 0, for example GFXCLS(1) in console mode.
  if (gConsole.outputMode == kOutputConsole && x == kKeepConsole) return;
  sendPlotRecord(kOpClose);
}

}  // namespace kvr
