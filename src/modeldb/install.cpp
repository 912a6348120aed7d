// SPDX-License-Identifier: MIT
#include "modeldb/install.h"

#include "messages/catalog.h"
#include "modeldb/dbdump.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbwords.h"
#include "modeldb/entrec.h"
#include "modeldb/geosta.h"
#include "modeldb/idxlay.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "modeldb/own/hooks.h"
#include "runtime/msgarg.h"
#include "runtime/startup.h"

namespace kvr {

void installModelDbHooks() {
  // The runtime's end of a run.
  gRunHooks.endDatabase = DBENDS;

  // The runtime's message posting: the dump before a fatal end.
  gMessageDatabaseHooks.dump = dumpToMessageUnit;
}

}  // namespace kvr
