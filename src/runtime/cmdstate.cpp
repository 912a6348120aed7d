// SPDX-License-Identifier: MIT
#include "runtime/cmdstate.h"

#include "runtime/own/cmdstate.h"

namespace kvr {

// Filled by the command interpreter alone (command/own/hooks.h).
CommandStateHooks gCommandStateHooks;

int32_t commandEcho() { return gCommandEcho; }

void startCommandEcho() { gCommandEcho = 1; }

void commandInputToTerminal() {
  if (gCommandStateHooks.inputSource != nullptr) gCommandStateHooks.inputSource({}, 0);
}

}  // namespace kvr
