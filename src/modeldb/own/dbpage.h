// SPDX-License-Identifier: MIT
// PSUNIT, the pseudo-units (modeldb/dbpage.h): the model database's own.
#pragma once

#include "modeldb/dbpage.h"

namespace kvr {

inline PseudoUnits gPsUnit;

}  // namespace kvr
