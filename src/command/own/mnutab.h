// SPDX-License-Identifier: MIT
// MNUTAB, the menu table (command/mnutab.h): the command interpreter's own.
#pragma once

#include "command/mnutab.h"

namespace kvr {

inline MnuTab gMnuTab;

}  // namespace kvr
