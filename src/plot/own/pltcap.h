// SPDX-License-Identifier: MIT
// PLTCAP, the device capabilities (plot/pltcap.h): the plot floor's own.
#pragma once

#include "plot/pltcap.h"

namespace kvr {

inline PltCap gPltCap;

}  // namespace kvr
