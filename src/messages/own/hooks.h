// SPDX-License-Identifier: MIT
// The table of hooks that the message catalogues fill for the runtime
// (installMessagesHooks): declared here, for their code alone, and defined where it is
// called through.
#pragma once

#include "runtime/msgarg.h"

namespace kvr {

extern CatalogueHooks gCatalogueHooks;

}  // namespace kvr
