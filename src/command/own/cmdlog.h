// SPDX-License-Identifier: MIT
// ECHLIN and CMDLOG (command/cmdlog.h): the command interpreter's own.
#pragma once

#include "command/cmdlog.h"

namespace kvr {

inline EchoLine ECHLIN;
inline CommandLog CMDLOG;

}  // namespace kvr
