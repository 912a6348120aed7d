// SPDX-License-Identifier: MIT
// PCKMEM and PCKCNT (command/pckprm.h): the command interpreter's own.
#pragma once

#include "command/pckprm.h"

namespace kvr {

inline PickMemory gPckMem;
inline PickCounters gPckCnt;

}  // namespace kvr
