// SPDX-License-Identifier: MIT
#include "command/inpsrc.h"

#include "command/own/inpsrc.h"
#include "messages/catalog.h"
#include "modeldb/seqtab.h"
#include "runtime/codtxt.h"
#include "runtime/filcls.h"
#include "runtime/filtyp.h"
#include "runtime/fouvre.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/platrtn.h"

namespace kvr {
namespace {

constexpr int32_t kCommandFileType = 14;
constexpr int32_t kFormatted = 1;
constexpr int32_t kReadOnly = 4;
constexpr int32_t kFailedToOpen = 370;  // E3370
constexpr int32_t kBackToTerminal = 2;
constexpr int32_t kRestoreSwitches = 0;

void toTerminal() {
  setCommandInput(IOUNIT.slot(kSlotTerminalInput), kInputTerminal);
  if (gCmdFil.nameMapInUse == 1) {
    NameMapFree();
    gCmdFil.nameMapInUse = 0;
  }
  if (VWDFLT.word(kVwSwitchesSaved) == 1) DSPSAV(kRestoreSwitches);
  gCmdFil.translation = 0;
}

void failed() {
  MSGE3(kFailedToOpen);
  toTerminal();
}

}  // namespace

// The input mode is read once, before any step below changes it; mode 2 always goes back to the
// terminal, whatever N is.
void INPSRC(std::span<const int32_t> name, int32_t n) {
  const int32_t mode = IOMODE.inputMode;
  if (mode == kBackToTerminal) {
    toTerminal();
    return;
  }
  if (mode == kInputCommandFile) {
    if (n <= 0) {
      setCommandFileName({}, 0);
      toTerminal();
      return;
    }
    // Another command file is being read: it is closed before the new name is stored and opened. N
    // 0 at the terminal does not stop here and goes on with an empty name.
    FILCLS(kCommandFileType);
  } else if (n < 0) {
    // No name to open, not even the default one.
    toTerminal();
    return;
  }
  // The stored name has 80 positions; a longer name cannot be kept, so it is not opened.
  if (n > IoMode::kCommandFileCodes) {
    failed();
    return;
  }
  // The name is stored before FOUVRE because FOUVRE opens the name held in IOMODE, with N codes.
  setCommandFileName(name, n);
  int32_t status = 0;
  FOUVRE(kCommandFileType, IOMODE.commandFile, n, kFormatted, kReadOnly, status);
  if (status != 0) {
    failed();
    return;
  }
  // The line counter is reset only after a successful open, so a failed open leaves it as it was.
  gCmdFil.lineCounter = 0;
  // The input unit becomes the slot that the open gave to the command file type.
  setCommandInput(IOUNIT.slot(fileTypeRow(kCommandFileType)->openSlot), kInputCommandFile);
}

}  // namespace kvr
