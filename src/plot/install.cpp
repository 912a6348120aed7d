#include "plot/install.h"

#include "command/install.h"
#include "messages/install.h"
#include "modeldb/install.h"
#include "plot/pltdsp.h"
#include "plot/pltsta.h"
#include "runtime/pltops.h"

namespace kvr {

void installPlotHooks() {
  // The runtime's plot call protocol: the device dispatcher.
  gDispatcherHooks.record = PLTDSP;
  gDispatcherHooks.console = PLTALP;
  gDispatcherHooks.graphics = PLTGRA;

  // The plot state as the floors below read and change it (runtime/plotstate.h).
  fillPlotStateHooks();
}

void installSharedHooks() {
  installMessagesHooks();
  installModelDbHooks();
  installCommandHooks();
  installPlotHooks();
}

}  // namespace kvr
