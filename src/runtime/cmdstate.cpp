// SPDX-License-Identifier: MIT
#include "runtime/cmdstate.h"

namespace kvr {

// Filled by the command interpreter alone (command/own/hooks.h).
CommandStateHooks gCommandStateHooks;

namespace {

int32_t gEcho = 0;

}  // namespace

int32_t commandEcho() { return gEcho; }

void setCommandEcho(int32_t value) { gEcho = value; }

void commandInputToTerminal() {
  if (gCommandStateHooks.inputSource != nullptr) gCommandStateHooks.inputSource({}, 0);
}

}  // namespace kvr
