// SPDX-License-Identifier: MIT
// PRSSWT, the parse switches (command/prslin.h): the command interpreter's own.
#pragma once

#include "command/prslin.h"

namespace kvr {

inline ParseSwitches gPrsSwt;

}  // namespace kvr
