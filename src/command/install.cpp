// SPDX-License-Identifier: MIT
#include "command/install.h"

#include "command/getinp.h"
#include "command/inpsrc.h"
#include "command/own/hooks.h"
#include "command/synsta.h"
#include "modeldb/parser.h"
#include "runtime/cmdstate.h"

namespace kvr {

void installCommandHooks() {
  // The command interpreter's state as the runtime, the message catalogues and the model
  // database ask for it (runtime/cmdstate.h).
  gCommandStateHooks.inputSource = INPSRC;
  // The model database's dump prompt: the answer line of the parser.
  gParserHooks.answer = GETINP;
}

}  // namespace kvr
