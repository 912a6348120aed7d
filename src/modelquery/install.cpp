#include "modelquery/install.h"

#include "geometry/geodsp.h"
#include "modeldb/nodcol.h"
#include "modelquery/coordsys.h"
#include "modelquery/linlen.h"
#include "modelquery/queries.h"
#include "modelquery/setlst.h"
#include "modelquery/setqry.h"

namespace kvr {

void installModelQueryHooks() {
  // The model database's chain walk: the mesh along a line.
  gChainHooks.lineMesh = CONMSH;

  // The geometry kernel's reads of the model and its search work array.
  gGeoDsp.nodeCoordinates = UNODE;
  gGeoDsp.pointCoordinates = UPNT2;
  gGeoDsp.surfaceDescription = USURF2;
  gGeoDsp.lineLength = LINLEN;
  gGeoDsp.setSurfaces = SETSRF;
  gGeoDsp.setLines = SETLIN;
  gGeoDsp.listStore = FACSRC;
  gGeoDsp.workWord = NAWORD;
  gGeoDsp.frameFromPoints = FRMAXN;
  gGeoDsp.localCoordinates = LCSCRD;
  gGeoDsp.systemPoints = systemPoints;
}

}  // namespace kvr
