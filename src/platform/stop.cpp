// SPDX-License-Identifier: MIT
#include "platform/stop.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/lasting.h"
#include "platform/memory.h"
#include "platform/unitio.h"

namespace kvr {
namespace {

std::vector<PreStopAction>& preStopActions() {
  return lasting<std::vector<PreStopAction>>([] { return std::vector<PreStopAction>(); });
}

// The exit actions by step (ExitStep), in storage of their own.
PreStopAction gExitActions[kExitSteps] = {};
bool gExitRegistered = false;

// The process end waits for a call another thread is in, then holds every later call off.
// Nothing escapes a handler of the process end: the host's own handlers and its buffered
// output come after it, and the host ends with its own status. An action answers its own
// failure (the exit actions are noexcept); one that throws all the same is left off and
// the next runs.
void runExitActions() noexcept {
  gCallLock.lock();
  for (int step = 0; step < kExitSteps; ++step) {
    const PreStopAction action = gExitActions[step];
    if (action == nullptr) continue;
    if (step == static_cast<int>(ExitStep::kGiveBack) && !libraryUnloading()) continue;
    try {
      action();
    } catch (...) {
    }
  }
}

// Set by the library's finaliser. An unload (dlclose) runs the finalisers of the library
// before the exit handlers it registered; the process's end runs every exit handler
// first, and the finalisers last.
bool gUnloading = false;

__attribute__((destructor)) void noteUnload() { gUnloading = true; }

StopHook& stopHook() {
  return lasting<StopHook>([] { return StopHook(); });
}

// The exception the hook threw last, kept so that it can be told from any other.
std::exception_ptr& hookException() {
  return lasting<std::exception_ptr>([] { return std::exception_ptr(); });
}

StopCause& noted() {
  return lasting<StopCause>([] { return StopCause(); });
}

}  // namespace

CallLock gCallLock;

namespace {

long futex(std::atomic<uint32_t>& word, int op, uint32_t value) {
  return ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), op, value, nullptr, nullptr, 0);
}

// The system's fence on every thread, asked for once: 1 when it can be had, 0 when not.
int gFenceKnown = -1;

bool systemFenceAvailable() {
  if (gFenceKnown < 0) {
    const long commands = ::syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    gFenceKnown = commands > 0 && (commands & MEMBARRIER_CMD_GLOBAL) != 0 ? 1 : 0;
  }
  return gFenceKnown == 1;
}

}  // namespace

void CallLock::lockShared(uint64_t me) noexcept {
  uint32_t free = kFree;
  if (!state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
    waitForLock();
  }
  if (bias_.load(std::memory_order_relaxed) != 0) {
    revokeBias();
  } else if (revoked_.load(std::memory_order_relaxed) == 0 && systemFenceAvailable()) {
    // The first thread in: the lock is its own from its next call on.
    bias_.store(me, std::memory_order_relaxed);
  }
  enter(me, false);
}

void CallLock::waitForLock() noexcept {
  // The state says that a thread waits before this one sleeps, so that the holder's
  // unlock wakes it; woken, it takes the lock as one that others may still wait for.
  while (state_.exchange(kWaitedFor, std::memory_order_acquire) != kFree) {
    futex(state_, FUTEX_WAIT_PRIVATE, kWaitedFor);
  }
}

void CallLock::wakeOne() noexcept { futex(state_, FUTEX_WAKE_PRIVATE, 1); }

void CallLock::revokeBias() noexcept {
  // Holding the shared lock. The mark first; then the fence on every thread: the biased
  // thread's store of INSIDE and its load of the mark are in order as seen from here, so
  // either it sees the mark and goes the shared way, or INSIDE shows it inside.
  revoked_.store(1, std::memory_order_seq_cst);
  if (::syscall(SYS_membarrier, MEMBARRIER_CMD_GLOBAL, 0, 0) != 0) {
    // The fence was there when the bias was given and is refused now (a filter the host
    // set later): a store the biased thread made is seen here within far less than the
    // wait below.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    ::usleep(10000);
  }
  // Its call ends in leaveBiased, which sees the mark and wakes this thread.
  while (inside_.load(std::memory_order_acquire) != 0) futex(inside_, FUTEX_WAIT_PRIVATE, 1);
  bias_.store(0, std::memory_order_relaxed);
}

void CallLock::wakeRevoker() noexcept { futex(inside_, FUTEX_WAKE_PRIVATE, 1); }

void CallLock::resetInChild() noexcept {
  state_.store(kFree, std::memory_order_relaxed);
  owner_.store(0, std::memory_order_relaxed);
  depth_ = 0;
  heldBiased_ = false;
  bias_.store(0, std::memory_order_relaxed);
  inside_.store(0, std::memory_order_relaxed);
  revoked_.store(0, std::memory_order_relaxed);
}

void GuestCall::clearCause() {
  StopCause& cause = noted();
  cause.code = 0;
  cause.line.clear();
  causeNoted_ = false;
}

bool memoryRanShortInCall() { return mem::shortfalls() != GuestCall::shortfallsAtCall(); }

void noteStopCause(int32_t code, std::string line) {
  if (!insideGuestCall() || !noted().line.empty() || noted().code != 0) return;
  noted() = StopCause{code, std::move(line)};
  GuestCall::causeNoted_ = true;
}

const StopCause& stopCause() { return noted(); }

void registerPreStop(PreStopAction action) {
  auto& actions = preStopActions();
  for (PreStopAction a : actions) {
    if (a == action) return;
  }
  actions.push_back(action);
}

void registerExitAction(ExitStep step, PreStopAction action) {
  gExitActions[static_cast<int>(step)] = action;
  // Registered after the unit table exists, the actions run before its closing at exit.
  // A registration refused for want of memory is tried again at the next.
  if (!gExitRegistered) {
    io::unitIsOpen(io::kStdoutUnit);
    gExitRegistered = std::atexit(runExitActions) == 0;
  }
}

bool libraryUnloading() { return gUnloading; }

void lockCallsForFork() { gCallLock.lock(); }

void unlockCallsAfterFork(bool child) {
  if (child) {
    gCallLock.resetInChild();
  } else {
    gCallLock.unlock();
  }
}

void setStopHook(StopHook hook) { stopHook() = std::move(hook); }

bool thrownByStopHook(const std::exception_ptr& e) {
  return e != nullptr && e == hookException();
}

void processStop(int32_t status, bool abort) {
  // A guest never ends its host: the export that was called answers instead.
  if (insideGuestCall() && !stopHook()) throw GuestStop{status, abort};
  // An action may itself end in a stop (a failing close); run each one at most once.
  static bool stopping = false;
  if (!stopping) {
    stopping = true;
    for (PreStopAction action : preStopActions()) action();
    io::closeAllUnits();
    std::fflush(nullptr);
    stopping = false;
  }
  if (stopHook()) {
    try {
      stopHook()(status, abort);
    } catch (...) {
      hookException() = std::current_exception();
      throw;
    }
  }
  if (abort) std::abort();
  std::exit(status);
}

}  // namespace kvr
