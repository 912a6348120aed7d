// SPDX-License-Identifier: MIT
// MSGLIN and MSGCNT (runtime/msglin.h): the runtime's own.
#pragma once

#include "runtime/msglin.h"

namespace kvr {

inline MsgLin gMsgLin;
inline MsgCnt gMsgCnt;

}  // namespace kvr
