// SPDX-License-Identifier: MIT
#include "dbinterface/roadstop.h"

#include <cstdio>
#include <string>

#include "dbinterface/dbside.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/own/diblocks.h"
#include "kvr7dbio.h"
#include "modeldb/arrreg.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "modeldb/lcfind.h"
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

// The stop's line, in the frame of the error lines: " DI299 : PAGWR : No space left on
// device (file ..., page 12)". A cause that does not begin with a routine's name follows
// the code alone; a stop that noted none is shown with its status.
std::string stopLine(int32_t code, const std::string& cause, const GuestStop& stop) {
  std::string routine;
  std::string text = cause;
  const std::size_t colon = cause.find(": ");
  if (colon != std::string::npos && colon > 0 && colon <= kRoutineLength) {
    routine = cause.substr(0, colon);
    text = cause.substr(colon + 2);
  }
  if (text.empty()) text = "RUN STOPPED WITH STATUS " + std::to_string(stop.status);
  routine.resize(kRoutineLength, ' ');
  char head[16];
  std::snprintf(head, sizeof head, " DI%03d : ", static_cast<int>(code));
  return head + routine + ": " + text;
}

// Written to both message units whatever their line counts: it is the one line that
// says why the run stopped.
void writeStopLine(const std::string& line) {
  FixedText text(static_cast<int32_t>(line.size()), line);
  if (DICTL.lumsg1 != kNoMessageUnit) DIWLIN(text, DICTL.lumsg1);
  if (DICTL.lumsg2 != kNoMessageUnit) DIWLIN(text, DICTL.lumsg2);
}

void closeDatabase() {
  try {
    releaseDatabase();
  } catch (...) {
    // The close stopped in its turn: the disk still refuses. Nothing more is written.
    dropDatabase();
  }
}

}  // namespace

int32_t writingRoadStop(const GuestStop& stop) {
  // A copy: the close below may note nothing more, but the line must not depend on it.
  const StopCause cause = stopCause();
  const int32_t code = cause.code != 0 ? cause.code : KVR_IERR_RUN_STOPPED;
  writeStopLine(stopLine(code, cause.line, stop));
  // The load cases of a stopped run are not whole: the close must not mark them in use.
  abandonLoadCases();
  closeDatabase();
  if (REGHED.mode == kRoadRegistry) ARRREL();
  DISTAT.blockModel(code);
  DISTAT.databaseOpen = 0;
  DISTAT.displayBuildPending = 0;
  DISTAT.stopCode = code;
  return code;
}

bool refusedAfterStop(int32_t& ierr) {
  if (DISTAT.stopCode == 0) return false;
  ierr = DISTAT.stopCode;
  return true;
}

}  // namespace kvr
