// SPDX-License-Identifier: MIT
// HG2BUF, the output buffer (plot/hpgl/hg2buf.h): the plot floor's own.
#pragma once

#include "plot/hpgl/hg2buf.h"

namespace kvr {

inline Hg2Buf HG2BUF;

}  // namespace kvr
