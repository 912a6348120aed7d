// SPDX-License-Identifier: MIT
#include "dbinterface/roadstop.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "dbinterface/dbside.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/runowner.h"
#include "kvr7dbio.h"
#include "modeldb/arrreg.h"
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "modeldb/reghed.h"
#include "runtime/ftext.h"

namespace kvr {
namespace {

// The registry set-up mode of the writing road: only the road's own arrays are released.
constexpr int32_t kRoadRegistry = 1;

// The model database notes its failed transfers with the code the host receives for them.
static_assert(kTransferFailedCode == KVR_IERR_NOT_DETECTED);

// The longest routine name a cause may begin with ("PAGWR: ...").
constexpr std::size_t kRoutineLength = 6;

// The stop's line: its own storage, since a stop may be memory that ran out. A cause
// longer than it (a path of the longest) is cut.
constexpr std::size_t kStopLineLength = 8192;
char gStopLine[kStopLineLength];

// The stop's line, in the frame of the error lines: " DI299 : PAGWR : No space left on
// device (file ..., page 12)". A cause that does not begin with a routine's name follows
// the code alone; a stop that noted none is shown with its status. A stop in another
// database than the one whose load cases wait for their close (an assembly's component)
// adds that they are not listed and that the run sent again stores them: the cause names
// only the database it stopped in. Made in gStopLine without memory; answers it.
FText stopLine(int32_t code, std::string_view cause, const GuestStop& stop) {
  std::string_view routine;
  std::string_view text = cause;
  const std::size_t colon = cause.find(": ");
  if (colon != std::string_view::npos && colon > 0 && colon <= kRoutineLength) {
    routine = cause.substr(0, colon);
    text = cause.substr(colon + 2);
  }
  int n = 0;
  if (text.empty()) {
    n = std::snprintf(gStopLine, sizeof gStopLine, " DI%03d : %-6.*s: RUN STOPPED WITH STATUS %d",
                      static_cast<int>(code), static_cast<int>(routine.size()), routine.data(),
                      static_cast<int>(stop.status));
  } else {
    n = std::snprintf(gStopLine, sizeof gStopLine, " DI%03d : %-6.*s: %.*s", static_cast<int>(code),
                      static_cast<int>(routine.size()), routine.data(),
                      static_cast<int>(text.size()), text.data());
  }
  auto length =
      static_cast<std::size_t>(std::clamp<int>(n, 0, static_cast<int>(sizeof gStopLine) - 1));
  length += notListedAway(std::span<char>(gStopLine + length, sizeof gStopLine - length));
  return FText(gStopLine, static_cast<int>(length));
}

// Memory that ran out where no routine noted a cause of its own: the error line of CODE as
// DIMSG frames it, under the routine of the export called, with the cause as its value:
// " DI298 : DIINI : RUN STOPPED BY A FAILURE. D.I. MUST BE RESTARTED   : (OUT OF MEMORY       )"
// Made in gStopLine without memory (a routine's name is short enough to be kept in place).
FText memoryLine(int32_t code, const GuestStop& stop) {
  const std::string routine = routineOfExport(stop.caller != nullptr ? stop.caller : "");
  const std::string_view text = dietabText(code);
  const int n = std::snprintf(gStopLine, sizeof gStopLine, " DI%03d : %-6.6s: %-50.*s : (%-20.20s)",
                              static_cast<int>(code), routine.c_str(),
                              static_cast<int>(std::min<std::size_t>(text.size(), kDiTextLength)),
                              text.data(), "OUT OF MEMORY");
  return FText(gStopLine, std::clamp<int>(n, 0, static_cast<int>(sizeof gStopLine) - 1));
}

// Written to both message units whatever their line counts: it is the one line that
// says why the run stopped. Takes no memory.
void writeStopLine(FText line) {
  if (gDictl.lumsg1 != kNoMessageUnit) DIWLIN(line, gDictl.lumsg1);
  if (gDictl.lumsg2 != kNoMessageUnit) DIWLIN(line, gDictl.lumsg2);
}

void closeDatabase() {
  try {
    releaseDatabase();
  } catch (...) {
    // The close stopped in its turn: the disk still refuses. Nothing more is written.
    dropDatabase();
  }
}

// The clean-up of a stop: with LINE the stop's line first, made before the close, which
// may note nothing more. Answers the stop's code.
int32_t stopRoad(const GuestStop& stop, bool line) {
  const StopCause& cause = stopCause();
  const int32_t code = cause.code != 0 ? cause.code : KVR_IERR_RUN_STOPPED;
  if (line) {
    writeStopLine(cause.line == kOutOfMemoryCause ? memoryLine(code, stop)
                                                  : stopLine(code, cause.line, stop));
  }
  try {
    // The load cases of a stopped run are not whole: the close must not mark them in use.
    // A list that could not even be made holds none.
    abandonLoadCases();
  } catch (...) {
  }
  try {
    closeDatabase();
    if (REGHED.mode == kRoadRegistry) ARRREL();
  } catch (...) {
    // The clean-up met the failure again (memory that stays short): the run is stopped
    // all the same, and the next start or end closes what stayed open.
  }
  gDistat.blockModel(code);
  gDistat.databaseOpen = 0;
  gDistat.displayBuildPending = 0;
  // A run whose lock another writer took over stopped cleanly, nothing of it written since:
  // its units are blocked as a 272 blocks them, and DIERR level 2 clears them for another
  // model. Any other stop ends the road until it is started again.
  if (code != KVR_IERR_DATABASE_LOCKED) gDistat.stopCode = code;
  return code;
}

}  // namespace

int32_t writingRoadStop(const GuestStop& stop) { return stopRoad(stop, true); }

int32_t stoppedRoadStop(const GuestStop& stop) {
  const int32_t first = gDistat.stopCode;
  stopRoad(stop, false);
  gDistat.stopCode = first;
  return first;
}

bool refusedAfterStop(int32_t& ierr) {
  if (gDistat.stopCode == 0) return false;
  ierr = gDistat.stopCode;
  return true;
}

}  // namespace kvr
