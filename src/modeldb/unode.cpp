// SPDX-License-Identifier: MIT
// The coordinate reads of nodes and points.
#include "modeldb/own/modcnt.h"
#include "modeldb/unode.h"

#include "modeldb/arrreg.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"

namespace kvr {
namespace {

constexpr int32_t kKindPoint = 1;

}  // namespace

void nodeCoordinates(int64_t node, std::span<float, 3> xyz, int32_t& status) {
  // NODE is compared in 64 bits, so a number beyond the int32 range fails here, before the
  // narrowing cast below.
  if (node < 1 || node > gModCnt.word(kCntHighestNode) || !recordHeld(kArrNodeCoordinates, node)) {
    status = kQueryOutOfRange;
    return;
  }
  status = kQueryDone;
  ARRREC(RecordIo::Read, kArrNodeCoordinates, static_cast<int32_t>(node), xyz);
}

void pointCoordinates(int32_t point, std::span<float, 3> xyz, int32_t& status) {
  if (point < 1 || point > gModCnt.word(kCntPoints) || !recordHeld(kArrPointCoordinates, point)) {
    status = kQueryOutOfRange;
    return;
  }
  // A point that is in range and whose record is held can still be deleted; that gives the missing
  // status rather than out of range.
  if (ENTEXS(point, kKindPoint) == 0) {
    status = kQueryMissing;
    return;
  }
  status = kQueryDone;
  ARRREC(RecordIo::Read, kArrPointCoordinates, point, xyz);
}

}  // namespace kvr
