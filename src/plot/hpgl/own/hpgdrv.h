// SPDX-License-Identifier: MIT
// HPGSTA (plot/hpgl/hpgdrv.h): the plot floor's own.
#pragma once

#include "plot/hpgl/hpgdrv.h"

namespace kvr {

inline HpgSta HPGSTA;

}  // namespace kvr
