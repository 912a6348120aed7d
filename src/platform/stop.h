// SPDX-License-Identifier: MIT
// The process stop: every fatal end of the library comes here.
//
// Outside any call of an exported routine, processStop runs the pre-stop actions that
// other subsystems registered (the release of this process's own database write lock
// among them), flushes and closes every unit, then ends the process with STATUS, or by
// abort() when ABORT is set.
//
// Inside a call of an exported routine (a GuestCall lives) the library is a guest in the
// host's process, which a stop must never end: processStop throws GuestStop instead, with
// nothing closed, and the export layer puts the road's state right and answers a code.
// The routine that stops notes first what failed (noteStopCause), so that the answer can
// name it.
//
// Tests install a hook that is called in place of the end, after the actions and the
// closing; the hook may throw to unwind back into the test. A set hook takes precedence
// over the guest unwinding, so a test with the hook sees every stop as before.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/procid.h"

namespace kvr {

using PreStopAction = void (*)();

// Registers ACTION to run before the units are closed; an action registered twice runs
// once. Actions run in the order they were registered.
void registerPreStop(PreStopAction action);

// The actions at the end of the library: the process's normal end (exit, or a return from
// main) or, for a host that loaded it at run time, its unload (dlclose), whichever comes
// first; one step each, run in this order before the units still open are closed:
//   1. kEndRun: a run of the writing road still open ends as dll_distp ends it (the
//      exports' dll_diini2 puts it there); it closes the database and releases its lock.
//   2. kReleaseLock: the write lock this process still holds is released (the model
//      database, as it opens or creates one): a database no run closed leaves no lock.
//   3. kGiveBack: at an unload only, every store of the library goes back, every unit it
//      holds is closed and every lasting object destroyed (the exports put it there); at
//      the process's end the system takes them back and the step does not run.
// The run's end comes first because it must still hold the lock while it writes.
enum class ExitStep { kEndRun, kReleaseLock, kGiveBack };
inline constexpr int kExitSteps = 3;

// Puts ACTION at STEP (the same action again changes nothing). The actions run holding the
// call lock (serialiseCall), after a call another thread is in has ended, and keep it: no
// call enters the library after them. What they use must outlive them: no function-local
// static with a destructor. An action throws nothing: it keeps within memory taken
// before, and answers any failure itself as a failed close does (an exception that
// escapes all the same is dropped, never the end of the host).
void registerExitAction(ExitStep step, PreStopAction action);

// True once the library is being unloaded (dlclose): the unload runs the library's own
// finalisers before its exit actions, the process's end runs them after.
bool libraryUnloading();

// The one lock of the exported routines: held for the whole of each call (and by the exit
// actions), so that the library is entered by one thread at a time. The thread inside may
// take it again (an export that calls another). A fork takes it first
// (lockCallsForFork), so that no call is half done in the child: a fork while another
// thread is inside waits until that call has ended. The child starts with the lock free
// (unlockCallsAfterFork), since the thread that held it there does not exist.
//
// The thread that holds it is told by its token (platform/procid.h). A call that finds the
// lock free takes it with one atomic exchange and gives it back with another; a thread
// that must wait sleeps on a futex.
//
// Most hosts call from one thread only, and for them even the two exchanges are the most
// a call costs: the first thread to take the lock keeps it biased to itself, and enters
// and leaves by plain stores (INSIDE) as long as no other thread has asked for the lock.
// The first other thread that does takes the shared lock, marks the bias revoked, makes
// every thread pass a memory barrier (membarrier, the system's asymmetric fence: the
// biased thread then either sees the mark before it enters or is seen inside), waits
// until the biased thread is outside, and the lock is a shared one from then on. Without
// the system's fence no lock is ever biased.
class CallLock {
 public:
  constexpr CallLock() = default;
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;

  void lock() noexcept {
    const uint64_t me = os::threadToken();
    // Only this thread ever stores its own token, and it takes it away itself.
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return;
    }
    if (bias_.load(std::memory_order_relaxed) == me) {
      inside_.store(1, std::memory_order_relaxed);
      // The revoker's fence orders this store before the load below (see revokeBias).
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (revoked_.load(std::memory_order_acquire) == 0) {
        enter(me, true);
        return;
      }
      leaveBiased();
    }
    lockShared(me);
  }

  void unlock() noexcept {
    // Not this thread's: the end of a call in the child of a fork made inside it, whose
    // lock began free, gives back nothing.
    if (owner_.load(std::memory_order_relaxed) != os::threadToken()) return;
    if (--depth_ > 0) return;
    owner_.store(0, std::memory_order_relaxed);
    if (heldBiased_) {
      leaveBiased();
      return;
    }
    if (state_.exchange(kFree, std::memory_order_release) == kWaitedFor) wakeOne();
  }

  // The lock free again, as in a new process: for the child of a fork alone.
  void resetInChild() noexcept;

 private:
  static constexpr uint32_t kFree = 0;
  static constexpr uint32_t kHeld = 1;
  static constexpr uint32_t kWaitedFor = 2;  // held, and a thread may be waiting

  void enter(uint64_t me, bool biased) noexcept {
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
    heldBiased_ = biased;
  }
  // The biased thread outside; a revoker waiting for that is woken.
  void leaveBiased() noexcept {
    inside_.store(0, std::memory_order_release);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (revoked_.load(std::memory_order_relaxed) != 0) wakeRevoker();
  }
  void lockShared(uint64_t me) noexcept;
  void waitForLock() noexcept;
  void wakeOne() noexcept;
  void revokeBias() noexcept;
  void wakeRevoker() noexcept;

  std::atomic<uint32_t> state_{kFree};  // the shared lock
  std::atomic<uint64_t> owner_{0};      // the token of the thread that holds it, 0 when none
  int32_t depth_ = 0;                   // written only by the thread that holds it
  bool heldBiased_ = false;             // the holder entered by the bias
  std::atomic<uint64_t> bias_{0};       // the token of the thread it is biased to, 0 none
  std::atomic<uint32_t> inside_{0};     // the biased thread is inside (or entering)
  std::atomic<uint32_t> revoked_{0};    // the bias is revoked for good
};

// The lock of the calls; never destroyed (the exit actions take it last).
extern CallLock gCallLock;

// Holds the lock of the calls for its own lifetime.
class [[nodiscard]] CallGuard {
 public:
  CallGuard() noexcept { gCallLock.lock(); }
  ~CallGuard() { gCallLock.unlock(); }
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;
};

inline CallGuard serialiseCall() noexcept { return CallGuard(); }
void lockCallsForFork();
void unlockCallsAfterFork(bool child);

[[noreturn]] void processStop(int32_t status, bool abort = false);

// Marks the extent of one call of an exported routine. Calls may nest (an export that
// calls another); the outermost one clears the noted cause at its start.
class GuestCall {
 public:
  GuestCall() {
    if (depth_++ == 0) {
      if (causeNoted_) clearCause();
      shortfallsAtCall_ = mem::shortfalls();
    }
  }
  ~GuestCall() { --depth_; }
  GuestCall(const GuestCall&) = delete;
  GuestCall& operator=(const GuestCall&) = delete;

  // The calls that live now, one inside another (read under the lock of the calls).
  static int depth() { return depth_; }

  // The heap's shortfalls counted when the outermost call began.
  static int64_t shortfallsAtCall() { return shortfallsAtCall_; }

 private:
  friend void noteStopCause(int32_t code, std::string line);
  // Clears the last call's cause in place: no string is made or given back.
  static void clearCause();
  static constinit inline int depth_ = 0;
  static constinit inline int64_t shortfallsAtCall_ = 0;
  // A cause was noted since the last call began: nearly no call notes one, and those that
  // do not cost one read at the next call's start.
  static constinit inline bool causeNoted_ = false;
};

// True while a GuestCall lives: no routine may end the process or read the console then.
inline bool insideGuestCall() { return GuestCall::depth() > 0; }

// True when memory ran short in the current (or last) outermost guest call: a request of
// the heap got none (platform/memory.h), whatever the routine that met it answered.
bool memoryRanShortInCall();

// What processStop throws inside a guest call: the status and abort flag it was given.
// CALLER is the exported routine whose call the stop unwinds to, as that export's guard
// gives it to its road's clean-up (nullptr where none is known).
struct GuestStop {
  int32_t status;
  bool abort;
  const char* caller = nullptr;
};

// What failed, as the routine that stops noted it: CODE the answer its road gives for
// such a failure (0 when it gives none of its own) and LINE one line naming the failure
// (the OS error text, the file, the page, record or array).
struct StopCause {
  int32_t code = 0;
  std::string line;
};

// The cause an export's guard notes for memory that an allocation of the language's own
// could not have (std::bad_alloc): no routine of the library noted one of its own.
inline constexpr std::string_view kOutOfMemoryCause = "out of memory";

// Notes CODE and LINE as the cause of the stop to come; the first cause noted in a guest
// call is kept (a failed transfer is the cause, not the abort it leads to). Outside a
// guest call nothing is noted.
void noteStopCause(int32_t code, std::string line);

// The cause noted in the current (or last) guest call; code 0 and an empty line when none.
const StopCause& stopCause();

// Test seam: with a hook set, processStop calls it instead of ending the process. The
// hook must not return (throw); if it does, the process ends as without a hook.
using StopHook = std::function<void(int32_t status, bool abort)>;
void setStopHook(StopHook hook);

// True when E is the exception that the stop hook threw last, on its way back to the test
// (the exported routines let it pass and answer every other exception with a refusal).
bool thrownByStopHook(const std::exception_ptr& e);

}  // namespace kvr
