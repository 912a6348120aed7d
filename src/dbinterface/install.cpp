// SPDX-License-Identifier: MIT
#include "dbinterface/install.h"

#include "dbinterface/diini.h"
#include "modeldb/dbevent.h"
#include "runtime/hostcb.h"

namespace kvr {

void installDbInterfaceHooks() {
  // The model database's notices: information lines in the writing road's message file
  // while one of its runs is open.
  gNoticeHooks.line = databaseNotice;

  // The lines of the line writers and of the settings lookup (the standard settings file
  // skipped): information lines in the writing road's message file while one of its runs
  // is open, never the host's standard output.
  gLineHooks.line = roadConsoleLine;
}

}  // namespace kvr
