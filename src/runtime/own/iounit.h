// SPDX-License-Identifier: MIT
// The object of IOUNIT (runtime/iounit.h), which the runtime's code writes.
#pragma once

#include "runtime/iounit.h"

namespace kvr {

inline IoUnit gIoUnit;

}  // namespace kvr
