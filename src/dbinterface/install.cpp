// SPDX-License-Identifier: MIT
#include "dbinterface/install.h"

#include "dbinterface/diini.h"
#include "dbinterface/own/hooks.h"
#include "runtime/hostcb.h"

namespace kvr {

void installDbInterfaceHooks() {
  // The lines of the line writers, of the settings lookup (the standard settings file
  // skipped) and the model database's notices: information lines in the writing road's
  // message file while one of its runs is open, never the host's standard output.
  gLineHooks.line = roadLine;
}

}  // namespace kvr
