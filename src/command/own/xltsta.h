// SPDX-License-Identifier: MIT
// XLTSTA (command/xltsta.h): the command interpreter's own.
#pragma once

#include "command/xltsta.h"

namespace kvr {

inline XltSta gXltSta;

}  // namespace kvr
