// SPDX-License-Identifier: MIT
#include "plot/shared.h"

#include "command/install.h"
#include "messages/install.h"
#include "modeldb/install.h"
#include "plot/install.h"

namespace kvr {

// From the bottom up. The geometry kernel and the reading road fill no table: nothing below
// them reaches up to them.
void installSharedHooks() {
  installMessagesHooks();   // the runtime's composer of posted messages
  installModelDbHooks();    // the runtime's end of a run and its dump
  installCommandHooks();    // the runtime's input source and the model database's parser answers
  installPlotHooks();       // the runtime's plot dispatcher and its console box and prompt
}

}  // namespace kvr
