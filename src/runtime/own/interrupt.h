// SPDX-License-Identifier: MIT
// INTRPT (runtime/interrupt.h): the runtime's own.
#pragma once

#include "runtime/interrupt.h"

namespace kvr {

inline InterruptWords INTRPT;

}  // namespace kvr
