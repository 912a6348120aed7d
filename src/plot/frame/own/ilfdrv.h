// SPDX-License-Identifier: MIT
// ILFSTA (plot/frame/ilfdrv.h): the plot floor's own.
#pragma once

#include "plot/frame/ilfdrv.h"

namespace kvr {

inline IlfSta ILFSTA;

}  // namespace kvr
