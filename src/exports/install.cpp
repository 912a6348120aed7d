// SPDX-License-Identifier: MIT
#include "exports/install.h"

#include "dbinterface/install.h"
#include "modeldb/corsto.h"
#include "platform/lasting.h"
#include "platform/memory.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "plot/shared.h"

namespace kvr {
namespace {

// The last exit action at an unload of the library, after the run's end and the lock's
// release: the in-memory store (a session's model, the road's named arrays, the answer
// store), every unit still open (a session's model file, the road's files and the host's
// own), the run's memory and every lasting object go back, so that a host that loads the
// library again and again keeps nothing of it.
void giveBackLibrary() noexcept {
  CoreFreeFile(-1);
  io::closeAllUnits();
  mem::releaseRunMemory();
  releaseLasting();
}

}  // namespace

std::atomic<bool> gLibraryHooksInstalled{false};

void fillLibraryHooks() {
  static const bool installed = [] {
    installSharedHooks();
    installDbInterfaceHooks();
    return true;
  }();
  static_cast<void>(installed);
  registerExitAction(ExitStep::kGiveBack, giveBackLibrary);
  gLibraryHooksInstalled.store(true, std::memory_order_release);
}

}  // namespace kvr
