#include "exports/install.h"

#include "plot/install.h"

namespace kvr {

void installLibraryHooks() {
  static const bool installed = [] {
    installSharedHooks();
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace kvr
