// SPDX-License-Identifier: MIT
// DICNT, the model summary counters (dbinterface/dicnt.h): the writing road's own.
#pragma once

#include "dbinterface/dicnt.h"

namespace kvr {

inline Dicnt gDicnt;

}  // namespace kvr
