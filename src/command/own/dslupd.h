// SPDX-License-Identifier: MIT
// DSLSTA (command/dslupd.h): the command interpreter's own.
#pragma once

#include "command/dslupd.h"

namespace kvr {

inline DslSta gDslSta;

}  // namespace kvr
