// SPDX-License-Identifier: MIT
// HG2STA (plot/hpgl/hg2drv.h): the plot floor's own.
#pragma once

#include "plot/hpgl/hg2drv.h"

namespace kvr {

inline Hg2Sta HG2STA;

}  // namespace kvr
