// SPDX-License-Identifier: MIT
// The object of REPLYB (runtime/replyb.h), which the runtime's code writes.
#pragma once

#include "runtime/replyb.h"

namespace kvr {

inline ReplyB gReplyB;

}  // namespace kvr
