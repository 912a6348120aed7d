#include "geometry/install.h"

#include "geometry/geocon.h"
#include "runtime/modelstate.h"

namespace kvr {

void installGeometryHooks() {
  // gModelStateHooks (runtime/modelstate.h): the start-up's geometric constants.
  gModelStateHooks.resetGeometryConstants = resetGeometryConstants;
}

}  // namespace kvr
