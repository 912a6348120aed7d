// SPDX-License-Identifier: MIT
#include "modelquery/sessionowner.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "platform/procid.h"

namespace kvr {
namespace {

// The owner's thread token; kNone when no session is open, kEnded for a session that is
// nobody's any more. Atomic: the end of the owner's thread marks it without the call
// mutex, from that thread's own end.
constexpr uint64_t kNone = 0;
constexpr uint64_t kEnded = UINT64_MAX;
std::atomic<uint64_t> gOwner{kNone};

// At the end of a thread that opened a session: its session, if it still holds one, is
// nobody's. Nothing here allocates or takes a lock.
void ownerThreadEnded(void* token) noexcept {
  uint64_t expected = reinterpret_cast<uintptr_t>(token);
  gOwner.compare_exchange_strong(expected, kEnded);
}

// The key whose value, set by an owner thread, has the end of that thread reported. Made
// at the first session (under the call lock); without it (the process has used up its
// keys) a session stays its thread's until another USTRT2 of that thread.
bool gWatchMade = false;
pthread_key_t gWatchKey{};

bool watchEnds() {
  if (!gWatchMade) gWatchMade = ::pthread_key_create(&gWatchKey, ownerThreadEnded) == 0;
  return gWatchMade;
}

// A library unloaded from its host reports no thread's end any more.
__attribute__((destructor)) void stopWatchingEnds() {
  if (gWatchMade) ::pthread_key_delete(gWatchKey);
  gWatchMade = false;
}

}  // namespace

bool sessionOfAnotherThread() {
  const uint64_t owner = gOwner.load();
  return owner != kNone && owner != os::threadToken();
}

bool sessionHeldByAnotherThread() {
  const uint64_t owner = gOwner.load();
  return owner != kNone && owner != kEnded && owner != os::threadToken();
}

void settleSessionOwner(bool held) {
  if (!held) {
    gOwner.store(kNone);
    return;
  }
  const uint64_t token = os::threadToken();
  // The token is the key's value, handed back at the thread's end. A process's first 32
  // keys hold their values without allocating.
  if (watchEnds()) ::pthread_setspecific(gWatchKey, reinterpret_cast<void*>(static_cast<uintptr_t>(token)));
  gOwner.store(token);
}

bool sessionEnded() { return gOwner.load() == kEnded; }

void endSessionForRun() {
  if (gOwner.load() != kNone) gOwner.store(kEnded);
}

}  // namespace kvr
