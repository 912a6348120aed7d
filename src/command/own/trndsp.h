// SPDX-License-Identifier: MIT
// TRNLST (command/trndsp.h): the command interpreter's own.
#pragma once

#include "command/trndsp.h"

namespace kvr {

inline TrnLst gTrnLst;

}  // namespace kvr
