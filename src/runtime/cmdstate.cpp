// SPDX-License-Identifier: MIT
#include "runtime/cmdstate.h"

#include "runtime/own/cmdstate.h"

namespace kvr {

// Filled by the command interpreter alone (command/own/hooks.h).
CommandStateHooks gCommandStateHooks;

int32_t commandEcho() { return gCommandEcho; }

void startCommandEcho() { gCommandEcho = 1; }

void silenceCommandEcho() { gCommandEcho = 0; }

void restoreCommandEcho(int32_t value) { gCommandEcho = value; }

void commandInputToTerminal() {
  if (gCommandStateHooks.inputSource != nullptr) gCommandStateHooks.inputSource({}, 0);
}

}  // namespace kvr
