// SPDX-License-Identifier: MIT
// PCLCTB and PCLSTA (plot/pcl/pclsta.h): the plot floor's own.
#pragma once

#include "plot/pcl/pclsta.h"

namespace kvr {

inline PclCtb PCLCTB;
inline PclSta PCLSTA;

}  // namespace kvr
