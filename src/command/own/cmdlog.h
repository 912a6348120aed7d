// SPDX-License-Identifier: MIT
// ECHLIN and CMDLOG (command/cmdlog.h): the command interpreter's own.
#pragma once

#include "command/cmdlog.h"

namespace kvr {

inline EchoLine gEchLin;
inline CommandLog gCmdLog;

}  // namespace kvr
