// SPDX-License-Identifier: MIT
// The tables of hooks that the command interpreter fills for the floors below it
// (installCommandHooks): declared here, for its code alone, and defined where they are
// called through.
#pragma once

#include "modeldb/parser.h"
#include "runtime/cmdstate.h"

namespace kvr {

extern CommandStateHooks gCommandStateHooks;
extern ParserHooks gParserHooks;

}  // namespace kvr
