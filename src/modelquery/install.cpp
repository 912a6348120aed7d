#include "modelquery/install.h"

#include "geometry/geodsp.h"
#include "modeldb/attlst.h"
#include "modelquery/coordsys.h"
#include "modelquery/linlen.h"
#include "modelquery/queries.h"
#include "modelquery/setlst.h"
#include "modelquery/setqry.h"

namespace kvr {

void installModelQueryHooks() {
  // The model database's queries: the node collectors, the set members, the element range
  // and the mesh along a line.
  gDscDsp.pointNodes = NDPNT;
  gDscDsp.lineNodes = NDLIN;
  gDscDsp.surfaceNodes = NDSRF;
  gDscDsp.bodyNodes = NDBOD;
  gDscDsp.setMembers = USET2;
  gDscDsp.entityNodes = UNODEG;
  gDscDsp.elementRange = UELEMG;
  gDscDsp.lineMesh = CONMSH;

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
