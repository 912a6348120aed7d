// SPDX-License-Identifier: MIT
// The object of DBLEVL (modeldb/dblevl.h), which the model database's code writes.
#pragma once

#include "modeldb/dblevl.h"

namespace kvr {

inline DbLevl gDbLevl;

}  // namespace kvr
