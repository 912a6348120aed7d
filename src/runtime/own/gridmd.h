// SPDX-License-Identifier: MIT
// APPMOD, the application mode word (runtime/gridmd.h): the runtime's own.
#pragma once

#include "runtime/gridmd.h"

namespace kvr {

inline int32_t gAppMod = 0;

}  // namespace kvr
