#include "modeldb/install.h"

#include "messages/catalog.h"
#include "modeldb/dbdump.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbwords.h"
#include "modeldb/dicnt.h"
#include "modeldb/entrec.h"
#include "modeldb/geosta.h"
#include "modeldb/idxlay.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "runtime/msgarg.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// The highest numbers the writing road has written: DICNT's last node id and highest
// element id (0 and 0 before its loaders ran).
WrittenHighest dicntHighest() { return {DICNT.lastNodeId, DICNT.highestElementId}; }

}  // namespace

void installModelDbHooks() {
  // The runtime's end of a run.
  gRunHooks.endDatabase = DBENDS;

  // The runtime's message posting: entity labels and the dump before a fatal end.
  gMessageDatabaseHooks.entityLabel = entityLabel;
  gMessageDatabaseHooks.dump = dumpToMessageUnit;

  // The catalogues' reads of the in-memory model.
  gModelTextHooks.recordIo = ARRREA;

  // The runtime's numbered settings: the highest numbers written, the model's highest
  // numbers and its tolerance.
  gSettingsHooks.writtenHighest = dicntHighest;
  gSettingsHooks.modelHighest = highestNumbers;
  gSettingsHooks.modelTolerance = currentModelTolerance;
}

}  // namespace kvr
