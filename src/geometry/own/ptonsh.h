// SPDX-License-Identifier: MIT
// SHPBUF (geometry/ptonsh.h): the geometry's own.
#pragma once

#include "geometry/ptonsh.h"

namespace kvr {

inline ShpBuf gShpBuf;

}  // namespace kvr
