// SPDX-License-Identifier: MIT
#include "platform/procid.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace kvr::os {
namespace {

std::optional<int32_t>& processIdOverride() {
  static std::optional<int32_t> id;
  return id;
}

// The id asked of the system once, not at every call of an export (each ask is a system
// call); a child of fork asks again before it runs on.
std::atomic<int32_t> gCachedId{0};

void renewAfterFork() { gCachedId.store(static_cast<int32_t>(::getpid()), std::memory_order_relaxed); }

int32_t cachedId() {
  static const bool watched = [] {
    renewAfterFork();
    ::pthread_atfork(nullptr, nullptr, renewAfterFork);
    return true;
  }();
  (void)watched;
  return gCachedId.load(std::memory_order_relaxed);
}

}  // namespace

int32_t processId() {
  if (processIdOverride()) return *processIdOverride();
  return cachedId();
}

void setProcessIdOverride(std::optional<int32_t> id) { processIdOverride() = id; }

namespace {

std::atomic<uint64_t> gLastToken{0};

// In the static block of thread storage: a host that loads the library later gets no
// storage made for it on a thread's first call, which could fail for want of memory.
__attribute__((tls_model("initial-exec"))) thread_local uint64_t tToken = 0;

}  // namespace

uint64_t threadToken() {
  if (tToken == 0) tToken = gLastToken.fetch_add(1, std::memory_order_relaxed) + 1;
  return tToken;
}

}  // namespace kvr::os
