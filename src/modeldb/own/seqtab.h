// SPDX-License-Identifier: MIT
// The object of VWDFLT (modeldb/seqtab.h), which the model database's code writes.
#pragma once

#include "modeldb/seqtab.h"

namespace kvr {

inline VwDflt gVwDflt;

}  // namespace kvr
