// SPDX-License-Identifier: MIT
// PLTDEV, the device description (plot/pltdev.h): the plot floor's own.
#pragma once

#include "plot/pltdev.h"

namespace kvr {

inline PltDev gPltDev;

}  // namespace kvr
