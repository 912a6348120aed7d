// SPDX-License-Identifier: MIT
#include "runtime/switchsave.h"

#include "runtime/own/cmdstate.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/journal.h"

namespace kvr {

// The values are captured before anything is cleared; the other way round, zeros would be saved.
HeldSwitches silenceSwitches() {
  const HeldSwitches held = {
      .displayTable = gDspTab.switches,
      .commandEcho = gCommandEcho,
      .journal1 = gJrnFlg.channel1.enable,
      .journal2 = gJrnFlg.channel2.enable,
      .windowDefaults = gDspSta.state.windowDefaults,
      .undo = gWinSta.undoOn,
  };
  // A value-initialised HeldSwitches holds only zeros, so restoring it clears every switch through
  // the same assignments used to give them back.
  restoreSwitches(HeldSwitches{});
  return held;
}

// Writes exactly the fields that silenceSwitches reads. A new switch must be added to the struct,
// to the capture and to this routine together.
void restoreSwitches(const HeldSwitches& held) {
  gDspTab.switches = held.displayTable;
  gCommandEcho = held.commandEcho;
  gJrnFlg.channel1.enable = held.journal1;
  gJrnFlg.channel2.enable = held.journal2;
  gDspSta.state.windowDefaults = held.windowDefaults;
  gWinSta.undoOn = held.undo;
}

}  // namespace kvr
