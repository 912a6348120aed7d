// SPDX-License-Identifier: MIT
// The object of CMDLIN (command/cmdlin.h), which the command interpreter's code writes, and
// LSTVAL, its own.
#pragma once

#include "command/cmdlin.h"

namespace kvr {

inline CmdLin gCmdLin;
inline LastValues gLstVal;

}  // namespace kvr
