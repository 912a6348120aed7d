// SPDX-License-Identifier: MIT
// MNUCTL, the menu control words (command/mnuctl.h): the command interpreter's own.
#pragma once

#include "command/mnuctl.h"

namespace kvr {

inline MnuCtl gMnuCtl;

}  // namespace kvr
