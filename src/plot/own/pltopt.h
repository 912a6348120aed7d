// SPDX-License-Identifier: MIT
// PLTOPT (plot/pltopt.h): the plot floor's own.
#pragma once

#include "plot/pltopt.h"

namespace kvr {

inline PltOpt gPltOpt;

}  // namespace kvr
