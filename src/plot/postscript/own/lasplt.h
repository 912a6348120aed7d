// SPDX-License-Identifier: MIT
// LASSTA and PSCSAV (plot/postscript/lasplt.h): the plot floor's own.
#pragma once

#include "plot/postscript/lasplt.h"

namespace kvr {

inline LasSta LASSTA;
inline PsColourSave PSCSAV;

}  // namespace kvr
