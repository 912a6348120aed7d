// SPDX-License-Identifier: MIT
// The object of MSGARG (runtime/msgarg.h), which the runtime's code writes.
#pragma once

#include "runtime/msgarg.h"

namespace kvr {

inline MsgArg gMsgArg;

}  // namespace kvr
