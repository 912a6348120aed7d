// SPDX-License-Identifier: MIT
// CGMSTA (plot/cgm/cgmdrv.h): the plot floor's own.
#pragma once

#include "plot/cgm/cgmdrv.h"

namespace kvr {

inline CgmSta CGMSTA;

}  // namespace kvr
