// SPDX-License-Identifier: MIT
// The table of hooks that the writing road fills for the floors below it
// (installDbInterfaceHooks): declared here, for its code alone, and defined where it is
// called through.
#pragma once

#include "runtime/hostcb.h"

namespace kvr {

extern LineHooks gLineHooks;

}  // namespace kvr
