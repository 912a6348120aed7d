#include "exports/install.h"

#include "dbinterface/install.h"
#include "plot/shared.h"

namespace kvr {

void installLibraryHooks() {
  static const bool installed = [] {
    installSharedHooks();
    installDbInterfaceHooks();
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace kvr
