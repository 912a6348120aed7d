#include "plot/install.h"

#include "command/install.h"
#include "messages/install.h"
#include "modeldb/install.h"
#include "plot/defcol.h"
#include "plot/pltdrv.h"
#include "plot/pltdsp.h"
#include "runtime/console.h"
#include "runtime/pltops.h"

namespace kvr {

namespace {

const DeviceWords& consoleDescription() { return deviceDescription(DeviceRow::Console); }

}  // namespace

void installPlotHooks() {
  // The runtime's plot call protocol: the device dispatcher.
  gDispatcherHooks.record = PLTDSP;
  gDispatcherHooks.console = PLTALP;
  gDispatcherHooks.graphics = PLTGRA;

  // The runtime's console device: the shared driver step, its description row and the
  // colour set-up.
  gConsoleHooks.sharedStep = sharedStep;
  gConsoleHooks.description = consoleDescription;
  gConsoleHooks.colourSetUp = DEFCOL;
}

void installSharedHooks() {
  installMessagesHooks();
  installModelDbHooks();
  installCommandHooks();
  installPlotHooks();
}

}  // namespace kvr
