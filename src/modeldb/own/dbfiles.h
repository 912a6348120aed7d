// SPDX-License-Identifier: MIT
// The object of DBFILES (modeldb/dbfiles.h), which the model database's code writes.
#pragma once

#include "modeldb/dbfiles.h"

namespace kvr {

inline DbFileSlots gDbFiles;

}  // namespace kvr
