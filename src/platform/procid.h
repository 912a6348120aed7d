// SPDX-License-Identifier: MIT
// The id of this process: the mark of the database write lock that this process holds;
// and the token of the calling thread, the mark of a run's or a session's owner.
#pragma once

#include <cstdint>
#include <optional>

namespace kvr::os {

// The process id (getpid, asked once and again in a child of fork).
int32_t processId();

// Test seam: while set, processId answers ID; std::nullopt restores the real id.
void setProcessIdOverride(std::optional<int32_t> id);

// The calling thread's token: given to no other thread of the process, ever (a thread id
// is given again once its thread has ended). Never 0. Asking for it allocates nothing.
uint64_t threadToken();

}  // namespace kvr::os
