// SPDX-License-Identifier: MIT
// The object of SLTTAB (runtime/slttab.h), which the runtime's code writes.
#pragma once

#include "runtime/slttab.h"

namespace kvr {

inline SlotTable gSltTab;

}  // namespace kvr
