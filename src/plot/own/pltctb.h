// SPDX-License-Identifier: MIT
// PLTCTB, the colour table (plot/pltctb.h): the plot floor's own.
#pragma once

#include "plot/pltctb.h"

namespace kvr {

inline PltCtb gPltCtb;

}  // namespace kvr
