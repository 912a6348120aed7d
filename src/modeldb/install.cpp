#include "modeldb/install.h"

namespace kvr {

void installModelDbHooks() {}

}  // namespace kvr
