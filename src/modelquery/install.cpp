#include "modelquery/install.h"

#include "modeldb/attlst.h"
#include "modelquery/queries.h"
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
}

}  // namespace kvr
