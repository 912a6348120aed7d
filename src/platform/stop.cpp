// SPDX-License-Identifier: MIT
#include "platform/stop.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/lasting.h"
#include "platform/memory.h"
#include "platform/unitio.h"

namespace kvr {
namespace {

std::vector<PreStopAction>& preStopActions() { return lasting<std::vector<PreStopAction>, 1>(); }

// The exit actions by step (ExitStep), in storage of their own.
PreStopAction gExitActions[kExitSteps] = {};
bool gExitRegistered = false;

// The one mutex of the calls, in storage of its own: a child of fork gets a new one, since
// the lock its parent's call may have held belongs to a thread the child does not have.
alignas(std::recursive_mutex) unsigned char gCallMutexStorage[sizeof(std::recursive_mutex)];
std::recursive_mutex* gCallMutex = nullptr;

std::recursive_mutex& callMutex() {
  static const bool made = (gCallMutex = new (gCallMutexStorage) std::recursive_mutex) != nullptr;
  (void)made;
  return *gCallMutex;
}

// The process end waits for a call another thread is in, then holds every later call off.
void runExitActions() {
  callMutex().lock();
  for (PreStopAction action : gExitActions) {
    if (action != nullptr) action();
  }
}

StopHook& stopHook() { return lasting<StopHook>(); }

// The exception the hook threw last, kept so that it can be told from any other.
std::exception_ptr& hookException() { return lasting<std::exception_ptr>(); }

int& guestDepth() {
  static int depth = 0;
  return depth;
}

StopCause& noted() { return lasting<StopCause>(); }

}  // namespace

// The heap's shortfalls counted when the outermost guest call began.
namespace {
int64_t gShortfallsAtCall = 0;
}  // namespace

GuestCall::GuestCall() {
  if (guestDepth()++ == 0) {
    // The last call's cause is cleared in place: a call that noted none, nearly every one,
    // costs two reads, and no string is made or given back.
    StopCause& cause = noted();
    cause.code = 0;
    if (!cause.line.empty()) cause.line.clear();
    gShortfallsAtCall = mem::shortfalls();
  }
}

GuestCall::~GuestCall() { --guestDepth(); }

bool insideGuestCall() { return guestDepth() > 0; }

bool memoryRanShortInCall() { return mem::shortfalls() != gShortfallsAtCall; }

void noteStopCause(int32_t code, std::string line) {
  if (!insideGuestCall() || !noted().line.empty() || noted().code != 0) return;
  noted() = StopCause{code, std::move(line)};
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
  // Registered after the unit table exists, the actions run before its closing at exit.
  if (!gExitRegistered) {
    gExitRegistered = true;
    io::unitIsOpen(io::kStdoutUnit);
    callMutex();
    std::atexit(runExitActions);
  }
  gExitActions[static_cast<int>(step)] = action;
}

std::unique_lock<std::recursive_mutex> serialiseCall() {
  return std::unique_lock<std::recursive_mutex>(callMutex());
}

void lockCallsForFork() { callMutex().lock(); }

void unlockCallsAfterFork(bool child) {
  if (!child) {
    callMutex().unlock();
    return;
  }
  // The child's one thread is not the one that took the lock: it starts with a new one.
  callMutex();
  gCallMutex = new (gCallMutexStorage) std::recursive_mutex;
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
