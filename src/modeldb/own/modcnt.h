// SPDX-License-Identifier: MIT
// The object of MODCNT (modeldb/modcnt.h), which the model database's code writes, and
// MODSTA, the model database's own.
#pragma once

#include "modeldb/modcnt.h"

namespace kvr {

inline ModCnt gModCnt;
inline ModSta gModSta;

}  // namespace kvr
