// SPDX-License-Identifier: MIT
// The object of GEOCON (geometry/geocon.h), which the geometry's code writes.
#pragma once

#include "geometry/geocon.h"

namespace kvr {

inline GeoCon gGeoCon;

}  // namespace kvr
