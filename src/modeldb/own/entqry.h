// SPDX-License-Identifier: MIT
// The object of NAPBLK (modeldb/entqry.h), which the model database's code writes.
#pragma once

#include "modeldb/entqry.h"

namespace kvr {

inline NapBlk gNapBlk;

}  // namespace kvr
