// SPDX-License-Identifier: MIT
// CGMENC, the metafile encoder's state (plot/cgm/cgmenc.h): the plot floor's own.
#pragma once

#include "plot/cgm/cgmenc.h"

namespace kvr {

inline CgmEnc CGMENC;

}  // namespace kvr
