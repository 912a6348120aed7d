// SPDX-License-Identifier: MIT
// MODWRK, the current work-array length that {W} prints (messages/meshtext.h): 0 at load,
// set by nothing in the library. The messages' own word: no other floor reads it.
#pragma once

#include <cstdint>

namespace kvr {

inline int32_t gModWrk = 0;

}  // namespace kvr
