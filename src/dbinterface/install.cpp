#include "dbinterface/install.h"

#include "dbinterface/diini.h"
#include "dbinterface/ldframe.h"
#include "modeldb/dbevent.h"
#include "runtime/hostcb.h"
#include "runtime/setget.h"

namespace kvr {

void installDbInterfaceHooks() {
  // The model database's notices: information lines in the writing road's message file
  // while one of its runs is open.
  gNoticeHooks.line = databaseNotice;

  // The line writers' lines: information lines in the writing road's message file while
  // one of its runs is open, never the host's standard output.
  gLineHooks.line = roadConsoleLine;

  // The runtime's numbered settings: the highest numbers written.
  gSettingsHooks.writtenHighest = dicntHighest;
}

}  // namespace kvr
