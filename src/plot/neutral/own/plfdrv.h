// SPDX-License-Identifier: MIT
// PLFSTA (plot/neutral/plfdrv.h): the plot floor's own.
#pragma once

#include "plot/neutral/plfdrv.h"

namespace kvr {

inline PlfSta PLFSTA;

}  // namespace kvr
