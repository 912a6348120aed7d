// SPDX-License-Identifier: MIT
#include "messages/install.h"

#include "messages/catalog.h"
#include "messages/own/hooks.h"
#include "runtime/msgarg.h"

namespace kvr {

void installMessagesHooks() {
  // The runtime's message posting: the catalogue that composes a posted message.
  gCatalogueHooks.compose = MSGMSH;
}

}  // namespace kvr
