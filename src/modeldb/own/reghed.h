// SPDX-License-Identifier: MIT
// The objects of REGHED and ARRDSC (modeldb/reghed.h), which the model database's code
// writes.
#pragma once

#include "modeldb/reghed.h"

namespace kvr {

inline RegHed gRegHed;
inline ArrDsc gArrDsc;

}  // namespace kvr
