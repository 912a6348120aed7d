#include "messages/install.h"

namespace kvr {

void installMessagesHooks() {}

}  // namespace kvr
