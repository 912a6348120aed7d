#include "modeldb/install.h"

#include "modeldb/geosta.h"
#include "modeldb/idxlay.h"
#include "modeldb/incftb.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "runtime/modelstate.h"

namespace kvr {

void installModelDbHooks() {
  // gModelStateHooks (runtime/modelstate.h): the start-up's words of the model database,
  // the registry heads of the window slots, the model words the settings read.
  gModelStateHooks.resetModelConstants = resetModelConstants;
  gModelStateHooks.resetIndexLayout = resetIndexLayout;
  gModelStateHooks.clearSavedRegistries = clearSavedRegistries;
  gModelStateHooks.saveRegistry = saveRegistry;
  gModelStateHooks.restoreRegistry = restoreRegistry;
  gModelStateHooks.highestNumbers = highestNumbers;
  gModelStateHooks.modelTolerance = currentModelTolerance;
}

}  // namespace kvr
