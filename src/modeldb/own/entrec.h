// SPDX-License-Identifier: MIT
// The object of ENTBUF (modeldb/entrec.h), which the model database's code writes.
#pragma once

#include "modeldb/entrec.h"

namespace kvr {

inline EntBuf gEntBuf;

}  // namespace kvr
