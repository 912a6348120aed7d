// SPDX-License-Identifier: MIT
// CMDFIL, the command-file words (command/inpsrc.h): the command interpreter's own.
#pragma once

#include "command/inpsrc.h"

namespace kvr {

inline CommandFileWords gCmdFil;

}  // namespace kvr
