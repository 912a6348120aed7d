// SPDX-License-Identifier: MIT
// The command echo switch (runtime/cmdstate.h): the runtime's own, read by the floors above
// through commandEcho() and changed by them only through its operations.
#pragma once

#include <cstdint>

#include "runtime/cmdstate.h"

namespace kvr {

inline int32_t gCommandEcho = 0;

}  // namespace kvr
