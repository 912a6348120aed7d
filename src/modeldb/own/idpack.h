// SPDX-License-Identifier: MIT
// The object of IDPACK (modeldb/idpack.h), which the model database's code writes.
#pragma once

#include "modeldb/idpack.h"

namespace kvr {

inline IdPack gIdPack;

}  // namespace kvr
