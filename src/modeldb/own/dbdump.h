// SPDX-License-Identifier: MIT
// The object of MDLFIL (modeldb/dbdump.h), which the model database's code writes.
#pragma once

#include "modeldb/dbdump.h"

namespace kvr {

inline MdlFil gMdlFil;

}  // namespace kvr
