// SPDX-License-Identifier: MIT
// PLRGB (plot/plrgb.h): the plot floor's own.
#pragma once

#include "plot/plrgb.h"

namespace kvr {

inline PlRgb gPlRgb;

}  // namespace kvr
