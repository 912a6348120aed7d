// SPDX-License-Identifier: MIT
#include "platform/procid.h"

#include <pthread.h>
#include <unistd.h>

namespace kvr::os {
namespace {

std::optional<int32_t>& processIdOverride() {
  static std::optional<int32_t> id;
  return id;
}

// The id asked of the system once, not at every call of an export (each ask is a system
// call); a child of fork asks again before it runs on.
std::atomic<int32_t> gCachedId{0};

void renewAfterFork() {
  gCachedId.store(static_cast<int32_t>(::getpid()), std::memory_order_relaxed);
  detail::gProcessIdAnswer.store(0, std::memory_order_relaxed);
}

std::atomic<uint64_t> gLastToken{0};

}  // namespace

namespace detail {

std::atomic<int32_t> gProcessIdAnswer{0};

int32_t processIdFirst() {
  static const bool watched = [] {
    renewAfterFork();
    ::pthread_atfork(nullptr, nullptr, renewAfterFork);
    return true;
  }();
  (void)watched;
  const int32_t id = processIdOverride() ? *processIdOverride()
                                         : gCachedId.load(std::memory_order_relaxed);
  gProcessIdAnswer.store(id, std::memory_order_relaxed);
  return id;
}

constinit thread_local uint64_t tThreadToken [[gnu::tls_model("initial-exec")]] = 0;

uint64_t threadTokenFirst() {
  tThreadToken = gLastToken.fetch_add(1, std::memory_order_relaxed) + 1;
  return tThreadToken;
}

}  // namespace detail

void setProcessIdOverride(std::optional<int32_t> id) {
  processIdOverride() = id;
  detail::gProcessIdAnswer.store(0, std::memory_order_relaxed);
}

}  // namespace kvr::os
