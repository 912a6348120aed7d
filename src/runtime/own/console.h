// SPDX-License-Identifier: MIT
// The object of CONSOLE (runtime/console.h), which the runtime's code writes.
#pragma once

#include "runtime/console.h"

namespace kvr {

inline ConsoleWords gConsole;

}  // namespace kvr
