// SPDX-License-Identifier: MIT
// The object of IOMODE (runtime/iomode.h), which the runtime's code writes.
#pragma once

#include "runtime/iomode.h"

namespace kvr {

inline IoMode gIoMode;

}  // namespace kvr
