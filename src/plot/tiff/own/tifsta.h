// SPDX-License-Identifier: MIT
// TIFSTA (plot/tiff/tifsta.h): the plot floor's own.
#pragma once

#include "plot/tiff/tifsta.h"

namespace kvr {

inline TifSta TIFSTA;

}  // namespace kvr
