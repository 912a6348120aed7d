#include "dbinterface/install.h"

#include "dbinterface/diini.h"
#include "modeldb/dbevent.h"
#include "runtime/resget.h"

namespace kvr {

void installDbInterfaceHooks() {
  // The model database's notices: information lines in the writing road's message file
  // while one of its runs is open.
  gNoticeHooks.line = databaseNotice;

  // The runtime's settings lookup: the line that says the standard settings file was
  // skipped, in the message file while a run is open.
  gSettingsNoticeHooks.line = settingsNotice;
}

}  // namespace kvr
