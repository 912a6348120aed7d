// SPDX-License-Identifier: MIT
// The read-only names of the geometry's blocks, each bound to the block's object.
#include "geometry/own/geocon.h"
#include "geometry/own/setcnt.h"

namespace kvr {

const GeoCon& GEOCON = gGeoCon;
const SetCnt& SETCNT = gSetCnt;

}  // namespace kvr
