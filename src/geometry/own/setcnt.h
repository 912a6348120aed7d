// SPDX-License-Identifier: MIT
// The object of SETCNT (geometry/setcnt.h), which the geometry's code writes.
#pragma once

#include "geometry/setcnt.h"

namespace kvr {

inline SetCnt gSetCnt;

}  // namespace kvr
