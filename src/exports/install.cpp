#include "exports/install.h"

#include "dbinterface/install.h"
#include "modelquery/install.h"
#include "plot/install.h"

namespace kvr {

void installLibraryHooks() {
  static const bool installed = [] {
    installSharedHooks();
    installDbInterfaceHooks();
    installModelQueryHooks();
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace kvr
