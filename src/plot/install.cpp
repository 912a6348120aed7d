// SPDX-License-Identifier: MIT
#include "plot/install.h"

#include "plot/own/hooks.h"
#include "plot/pltdsp.h"
#include "plot/pltsta.h"
#include "runtime/pltops.h"

namespace kvr {
namespace {

// A record of the floors below: its operand into PLTPAR, then the record to the device.
void sendRecord(int32_t opcode, int32_t operand) {
  if (putRecordOperand(opcode, operand)) PLTDSP(opcode);
}

}  // namespace

void installPlotHooks() {
  // The runtime's plot call protocol: the device dispatcher.
  gDispatcherHooks.record = sendRecord;
  gDispatcherHooks.console = PLTALP;
  gDispatcherHooks.graphics = PLTGRA;

  // The console as the floors below reach it (runtime/console.h).
  fillConsoleHooks();
}

}  // namespace kvr
