#include "runtime/cmdstate.h"

namespace kvr {

int32_t commandEcho() {
  return gCommandStateHooks.echo != nullptr ? gCommandStateHooks.echo() : 0;
}

void setCommandEcho(int32_t value) {
  if (gCommandStateHooks.setEcho != nullptr) gCommandStateHooks.setEcho(value);
}

void commandInputToTerminal() {
  if (gCommandStateHooks.inputSource != nullptr) gCommandStateHooks.inputSource({}, 0);
}

}  // namespace kvr
