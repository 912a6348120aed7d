// SPDX-License-Identifier: MIT
// ELTNAM (runtime/eltnam.h): the runtime's own.
#pragma once

#include "runtime/eltnam.h"

namespace kvr {

inline EltNam gEltNam;

}  // namespace kvr
