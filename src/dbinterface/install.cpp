#include "dbinterface/install.h"

#include "dbinterface/diini.h"
#include "modeldb/dbevent.h"

namespace kvr {

void installDbInterfaceHooks() {
  // The model database's notices: information lines in the writing road's message file
  // while one of its runs is open.
  gNoticeHooks.line = databaseNotice;
}

}  // namespace kvr
