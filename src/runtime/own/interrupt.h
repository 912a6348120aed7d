// SPDX-License-Identifier: MIT
// INTRPT (runtime/interrupt.h): the runtime's own.
#pragma once

#include "runtime/interrupt.h"

namespace kvr {

inline InterruptWords gIntrpt;

}  // namespace kvr
