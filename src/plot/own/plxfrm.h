// SPDX-License-Identifier: MIT
// PLXFRM (plot/plxfrm.h): the plot floor's own.
#pragma once

#include "plot/plxfrm.h"

namespace kvr {

inline PlXfrm gPlXfrm;

}  // namespace kvr
