// SPDX-License-Identifier: MIT
// The id of this process: the mark of the database write lock that this process holds;
// and the token of the calling thread, the mark of a run's or a session's owner. Both are
// asked by every call of an export: once known, each is one read, in line.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace kvr::os {

namespace detail {
// The id processId answers: the override when one is set, otherwise the id asked of the
// system; 0 until it has been asked (and again after a fork or a change of the override).
extern std::atomic<int32_t> gProcessIdAnswer;
int32_t processIdFirst();

// The calling thread's token, 0 until the thread first asks for it. In the static block
// of thread storage: a host that loads the library later gets no storage made for it on
// a thread's first call, which could fail for want of memory.
extern constinit thread_local uint64_t tThreadToken [[gnu::tls_model("initial-exec")]];
uint64_t threadTokenFirst();
}  // namespace detail

// The process id (getpid, asked once and again in a child of fork).
inline int32_t processId() {
  const int32_t id = detail::gProcessIdAnswer.load(std::memory_order_relaxed);
  return id != 0 ? id : detail::processIdFirst();
}

// Test seam: while set, processId answers ID; std::nullopt restores the real id.
void setProcessIdOverride(std::optional<int32_t> id);

// The calling thread's token: given to no other thread of the process, ever (a thread id
// is given again once its thread has ended). Never 0. Asking for it allocates nothing.
inline uint64_t threadToken() {
  const uint64_t token = detail::tThreadToken;
  return token != 0 ? token : detail::threadTokenFirst();
}

}  // namespace kvr::os
