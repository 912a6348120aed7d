#include "modelquery/install.h"

#include "modeldb/nodcol.h"
#include "modelquery/queries.h"
#include "modelquery/setqry.h"

namespace kvr {

void installModelQueryHooks() {
  // The model database's chain walk: the mesh along a line.
  gChainHooks.lineMesh = CONMSH;
}

}  // namespace kvr
