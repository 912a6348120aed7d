#include "command/install.h"

namespace kvr {

void installCommandHooks() {}

}  // namespace kvr
