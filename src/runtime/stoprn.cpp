// SPDX-License-Identifier: MIT
// The ends of a run: the stop of the whole run and the device-driver stops.
#include <string>

#include "platform/fmtedit.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "runtime/console.h"
#include "runtime/fileutil.h"
#include "runtime/iounit.h"
#include "runtime/own/iounit.h"
#include "runtime/startup.h"

namespace kvr {

// Filled by the model database alone (modeldb/own/hooks.h).
RunHooks gRunHooks;

namespace {

// A driver that cannot run ends the process with this status, never with success.
constexpr int32_t kDriverStopStatus = 1;
constexpr int32_t kDeviceStopped = -13;
constexpr int32_t kRecordModeStop = 45;

}  // namespace

void STOPRN(int32_t abortFlag) {
  // Inside a host's process the aborting stop unwinds to the export that was called, which
  // closes the database itself (a close here could fail the same way again).
  if (abortFlag != 0 && insideGuestCall()) processStop(1, true);
  if (gRunHooks.endDatabase != nullptr) gRunHooks.endDatabase();
  STPEMP();
  if (abortFlag != 0) ABTRUN();
}

void STPEMP() {}

void DRVSTP(int32_t code) {
  const std::string line = fmt::format1(
      R"((1X, " **** FATAL ERROR :  DEVICE DRIVER <", I2, "> NOT LOADE", "D ****"))", {code});
  io::writeRecord(gIoUnit.slot(kSlotTerminalOutput), line);
  noteStopCause(0, "DRVSTP: device driver " + std::to_string(code) + " not loaded");
  processStop(kDriverStopStatus);
}

void STPN13() { DRVSTP(kDeviceStopped); }

void STPN45() { DRVSTP(kRecordModeStop); }

void TXTBLK(FText text) { text.fill(' '); }

}  // namespace kvr
