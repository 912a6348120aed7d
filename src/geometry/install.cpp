#include "geometry/install.h"

namespace kvr {

void installGeometryHooks() {}

}  // namespace kvr
