// SPDX-License-Identifier: MIT
// DBHEAD, the header of the file being loaded (modeldb/dbhead.h): the model database's own,
// but for DBFMT, its format code, which other floors read.
#pragma once

#include "modeldb/dbhead.h"

namespace kvr {

constinit inline DbHead gDbHead;

}  // namespace kvr
