// SPDX-License-Identifier: MIT
// ATTCUR, the current attribute entry (modeldb/attlst.h): the model database's own.
#pragma once

#include "modeldb/attlst.h"

namespace kvr {

inline AttCur gAttCur;

}  // namespace kvr
