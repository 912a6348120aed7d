// SPDX-License-Identifier: MIT
// The tables of hooks that the model database fills for the runtime (installModelDbHooks):
// declared here, for its code alone, and defined where they are called through.
#pragma once

#include "runtime/msgarg.h"
#include "runtime/startup.h"

namespace kvr {

extern MessageDatabaseHooks gMessageDatabaseHooks;
extern RunHooks gRunHooks;

}  // namespace kvr
