// SPDX-License-Identifier: MIT
// The object of APPSTA (modeldb/arrreg.h), which the model database's code writes.
#pragma once

#include "modeldb/arrreg.h"

namespace kvr {

inline AppSta gAppSta;

}  // namespace kvr
