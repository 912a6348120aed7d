// SPDX-License-Identifier: MIT
// The one way an exported routine calls into the library: nothing unwinds into the host
// and nothing ends its process.
//
// forwardCall first takes the C++ runtime's record of the calling thread's exceptions,
// once a thread (platform/exceptstore.h). It holds the one lock of the calls for the
// whole call (serialiseCall), so that one thread at a time is inside the library; it
// makes sure the floors' tables are filled (installLibraryHooks), then runs BODY as a
// guest call (platform/stop.h). Each
// wrapper names the road its call belongs to (CallRoad, below), and forwardCall reads the
// name: a call of the writing road while a run opened by another thread is open answers
// the refusal KVR_IERR_OTHER_THREAD instead, and after each such call the run's owner is
// settled (dbinterface/runowner.h); a query of the reading road while the session open is
// not this thread's answers the refusal KVR_QUERY_NOT_OWNER (modelquery/sessionowner.h).
// Before any body, the model file of a session that is over goes back
// (giveBackEndedSession, modelquery/session.h).
// A stop inside the body unwinds back here as GuestStop: the road's recovery, its own
// clean-up, puts the road's state right and answers the code the call gives for the stop
// (0 for the routine's own refusal); so does memory that ran out (std::bad_alloc); any
// other exception answers the refusal. REFUSAL answers the routine's refusal (a code that tells the host the call was
// not taken); when it also takes an int32_t it is given the recovery's code instead, so
// that a road's calls can answer the code of the failure. The one exception let through
// is the stop's test hook's (setStopHook), which tests throw to come back from a stop; a
// normal build sets no hook.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <type_traits>

#include "dbinterface/distp.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/runowner.h"
#include "exports/install.h"
#include "kvr7dbio.h"
#include "modelquery/session.h"
#include "modelquery/sessionowner.h"
#include "platform/exceptstore.h"
#include "platform/memory.h"
#include "platform/stop.h"

namespace kvr {

// A road's clean-up after a stop inside one of its calls: answers the code of the failure,
// or 0 for the routine's own refusal. It must not stop again.
using StopRecovery = int32_t (*)(const GuestStop& stop);

// The road of a call, as its wrapper names it: which owner forwardCall checks before the
// body and settles after it, and the recovery that answers a stop inside it.
enum class Road {
  kNone,     // no owner to check: the library's own calls, a session's start, the exit
  kWriting,  // the writing road: the run's thread alone
  kQuery,    // a query of the reading road: the session's thread alone
};
struct CallRoad {
  Road road = Road::kNone;
  StopRecovery recovery = nullptr;
};

// The roads of the wrappers.
inline constexpr CallRoad kWritingRoad{Road::kWriting, writingRoadStop};
inline constexpr CallRoad kWritingRoadEnd{Road::kWriting, writingRoadEnd};
inline constexpr CallRoad kQueryRoad{Road::kQuery, endStoppedQuery};
inline constexpr CallRoad kQueryStart{Road::kNone, endStoppedStart};

template <class Refusal>
void answerRefusal(Refusal& refusal, int32_t code) {
  if constexpr (std::is_invocable_v<Refusal&, int32_t>) {
    if (code != 0) {
      refusal(code);
      return;
    }
  }
  if constexpr (std::is_invocable_v<Refusal&>) refusal();
}

// The code RECOVERY answers for STOP; 0 without one, or when it fails in its turn.
inline int32_t recoverFrom(StopRecovery recovery, const GuestStop& stop) noexcept {
  if (recovery == nullptr) return 0;
  try {
    return recovery(stop);
  } catch (...) {
    // A clean-up that failed in its turn leaves the refusal to answer.
    return 0;
  }
}

// CALLER is the name of the exported routine that forwards (the compiler fills it in): the
// refusal of another thread's call names it, and the road's clean-up of a stop is given it.
template <class Body, class Refusal>
void forwardCall(Body&& body, Refusal&& refusal, CallRoad call = {},
                 const char* caller = __builtin_FUNCTION()) {
  // Before anything of the call can allocate: a thread's first exception, when memory has
  // run out, must not have to ask the loader for storage (platform/exceptstore.h).
  os::takeExceptionStore();
  const auto serial = serialiseCall();
  installLibraryHooks();
  giveBackEndedSession();
  GuestCall guest;
  const StopRecovery recovery = call.recovery;
  const bool road = call.road == Road::kWriting;
  try {
    // The run's own thread, nearly every call, is told by one test in line.
    if (road && !runOfThisThread() && runOfAnotherThread()) {
      answerRefusal(refusal, refuseOtherThread(caller));
      return;
    }
    if (call.road == Road::kQuery && sessionOfAnotherThread()) {
      answerRefusal(refusal, KVR_QUERY_NOT_OWNER);
      return;
    }
    body();
  } catch (const GuestStop& stop) {
    answerRefusal(refusal, recoverFrom(recovery, GuestStop{stop.status, stop.abort, caller}));
  } catch (const std::bad_alloc&) {
    // Memory that an allocation of the language's own could not have is a stop, as one
    // the heap's routines met (platform/memory.h): the road puts its state right, its line
    // naming the routine called. The cause is short enough to be made without memory.
    mem::noteShortfall();
    noteStopCause(0, std::string(kOutOfMemoryCause));
    answerRefusal(refusal, recoverFrom(recovery, GuestStop{1, false, caller}));
  } catch (...) {
    if (thrownByStopHook(std::current_exception())) throw;
    answerRefusal(refusal, 0);
  }
  if (road && !runOwnerSettled()) settleRunOwner();
}

// A routine without an out-argument: a failed call simply has no effect.
template <class Body>
void forwardCall(Body&& body, const char* caller = __builtin_FUNCTION()) {
  forwardCall(static_cast<Body&&>(body), [] {}, CallRoad{}, caller);
}

}  // namespace kvr
