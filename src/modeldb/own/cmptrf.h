// SPDX-License-Identifier: MIT
// The object of CMPTRF (modeldb/cmptrf.h), which the model database's code writes.
#pragma once

#include "modeldb/cmptrf.h"

namespace kvr {

inline CmpTrf gCmpTrf;

}  // namespace kvr
