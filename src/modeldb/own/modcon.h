// SPDX-License-Identifier: MIT
// The object of MODCON (modeldb/modcon.h), which the model database's code writes.
#pragma once

#include "modeldb/modcon.h"

namespace kvr {

inline ConstantWords<57> gModCon;

}  // namespace kvr
