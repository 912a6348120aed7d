// SPDX-License-Identifier: MIT
// Whose run of the writing road it is. The exports are entered by one thread at a time
// (serialiseCall, platform/stop.h), and a run belongs to the thread that opened it, from
// DIINI to the DISTP that ends it: a call of the road from another thread, or from the
// child of a fork while its parent's run is open, is refused instead of sharing the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbinterface/diblocks.h"
#include "platform/procid.h"

namespace kvr {

// Who opened the run open now: the thread's token and the process (a child of fork keeps
// its parent's token, so the process is told as well). Trivially destroyed: the end of
// the run at the host's exit still reads it.
struct RunOwner {
  bool set = false;
  int32_t process = 0;
  uint64_t thread = 0;
};
extern RunOwner gRunOwner;

// True when a run of the road is open in this process (whoever opened it).
bool runOpen();

// True when the run's owner is this thread of this process: the call of nearly every
// record, told in line. Then runOfAnotherThread is false.
inline bool runOfThisThread() {
  return gRunOwner.set && gRunOwner.thread == os::threadToken() &&
         gRunOwner.process == os::processId();
}

// True when settleRunOwner would change nothing: a run is open and has its owner.
bool runOwnerSettled();

// True when a run of the road is open and was opened by another thread, or by another
// process (the parent of a fork without exec).
bool runOfAnotherThread();

// After each call of the road: a run opened by the call becomes this thread's, and a run
// ended is nobody's.
void settleRunOwner();

// The refusal of a call from another thread: its error line (code KVR_IERR_OTHER_THREAD)
// under the name of the routine refused, on the run's message units; answers the code.
// EXPORTED is the exported routine's name ("dll_ditop"); the line shows the routine's own
// name ("DITOP ", "DIINI " for dll_diini2).
int32_t refuseOtherThread(std::string_view exported);

// The six-character routine name of the exported routine EXPORTED, as its lines show it:
// "dll_" dropped, upper-cased, dll_diini2 named DIINI; blank for a name not of an export.
std::string routineOfExport(std::string_view exported);

// True when the run open now is this process's own (false in a child of fork).
bool runOfThisProcess();

}  // namespace kvr
