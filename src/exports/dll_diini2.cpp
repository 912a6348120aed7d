// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>

#include "dbinterface/diblocks.h"
#include "dbinterface/diini.h"
#include "dbinterface/distp.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/runowner.h"
#include "kvr7dbio.h"
#include "modeldb/dbhold.h"
#include "modelquery/sessionowner.h"
#include "runtime/resget.h"

namespace {

// The host ends (exit, a return from main, a Fortran STOP) with a run of the road open:
// the run ends as dll_distp ends it, through a guarded call of its own, whatever thread
// ends the process. Not in a child of fork (the run is its parent's), and not when the
// host ends from inside one of the library's calls (a callback of the host): that run is
// broken off, and its load cases stay deleted as those of a stopped run do.
void endRunAtExit() noexcept {
  if (!kvr::runOfThisProcess()) return;
  // Asked before the call below, which is one of the library's own.
  const bool brokenOff = kvr::insideGuestCall();
  // The road's end without its owner check: whatever thread ends the process ends the run.
  // Whatever fails on the way ends in the call: nothing is thrown at the host's end. A
  // stop's line names the routine that ends the run, DISTP.
  kvr::forwardCall(
      [brokenOff] {
        if (brokenOff) {
          kvr::abandonLoadCases();
          return;
        }
        int32_t ierr = 0;
        kvr::endRunAtHostEnd(ierr);
      },
      [] {}, kvr::CallRoad{kvr::Road::kNone, brokenOff ? nullptr : kvr::writingRoadEnd},
      "dll_distp");
}

}  // namespace

extern "C" KVR_EXPORT void dll_diini2(int32_t* luopt, int32_t* ludb8, int32_t* ludb7,
                                      int32_t* luneu, int32_t* iunits, int32_t* itfnum,
                                      int32_t* ikeep, int32_t* nform, int32_t* lumsg1,
                                      int32_t* lumsg2, int32_t* ipgsiz, int32_t* ierr) {
  // A start that could not be finished is no start.
  kvr::forwardCall(
      [&] {
        // The settings asked for by the start look for each settings file once.
        const kvr::SettingsLookedForOnce settingsOnce;
        // Before anything else ends at the process end: the run's close marks and releases.
        kvr::registerExitAction(kvr::ExitStep::kEndRun, endRunAtExit);
        // Only a count of 1 to 10 is ever used; never look further into the host's list.
        const auto count = static_cast<std::size_t>(std::clamp(*itfnum, 0, kvr::kMaxTempUnits));
        const std::span<const int32_t> units(iunits, count);
        kvr::DIINI(*luopt, *ludb8, *ludb7, *luneu, units, *itfnum, *ikeep, *nform, *lumsg1, *lumsg2,
                   *ipgsiz, *ierr);
        // The run takes the one in-memory store over: a query session open is over.
        if (kvr::runOpen()) kvr::endSessionForRun();
      },
      [&](int32_t code = KVR_IERR_NOT_STARTED) { *ierr = code; }, kvr::kWritingRoad);
}
