// SPDX-License-Identifier: MIT
// CURTAB (geometry/curent.h): the geometry's own.
#pragma once

#include "geometry/curent.h"

namespace kvr {

inline CurEntTable gCurTab;

}  // namespace kvr
