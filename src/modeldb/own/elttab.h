// SPDX-License-Identifier: MIT
// The object of ELTTAB (modeldb/elttab.h), which ELTBLD rebuilds.
#pragma once

#include "modeldb/elttab.h"

namespace kvr {

inline EltTab gEltTab;

}  // namespace kvr
