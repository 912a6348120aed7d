// SPDX-License-Identifier: MIT
#include "exports/install.h"

#include "dbinterface/install.h"
#include "plot/shared.h"

namespace kvr {

std::atomic<bool> gLibraryHooksInstalled{false};

void fillLibraryHooks() {
  static const bool installed = [] {
    installSharedHooks();
    installDbInterfaceHooks();
    return true;
  }();
  static_cast<void>(installed);
  gLibraryHooksInstalled.store(true, std::memory_order_release);
}

}  // namespace kvr
