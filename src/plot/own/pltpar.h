// SPDX-License-Identifier: MIT
// PLTPAR, the plot parameters (plot/pltpar.h): the plot floor's own.
#pragma once

#include "plot/pltpar.h"

namespace kvr {

inline PltPar gPltPar;

}  // namespace kvr
