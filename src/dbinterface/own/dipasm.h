// SPDX-License-Identifier: MIT
// ASMACC (dbinterface/dipasm.h): the writing road's own.
#pragma once

#include "dbinterface/dipasm.h"

namespace kvr {

inline AsmAcc gAsmAcc;

}  // namespace kvr
