#include "modelquery/install.h"

namespace kvr {

void installModelQueryHooks() {}

}  // namespace kvr
