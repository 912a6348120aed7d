// SPDX-License-Identifier: MIT
// RASPAG, the raster page (plot/pcl/raspag.h): the plot floor's own.
#pragma once

#include "plot/pcl/raspag.h"

namespace kvr {

inline RasPag RASPAG;

}  // namespace kvr
