// SPDX-License-Identifier: MIT
// The stored definition of a coordinate system and its defining points.
#include "modeldb/syspts.h"

#include <algorithm>
#include <cstddef>

#include "modeldb/attlst.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"
#include "platform/fmtedit.h"

namespace kvr {
namespace {

constexpr int32_t kSystemType = 8;     // attribute type of a coordinate system
constexpr int32_t kSystemValues = 4;
constexpr float kNodeRounding = 0.1f;  // node numbers held as reals: value + 0.1, truncated

using F3 = std::array<float, 3>;

F3 nodeXYZ(int32_t n) {
  F3 xyz{};
  ARRREC(RecordIo::Read, kArrNodeCoordinates, n, xyz);
  return xyz;
}

}  // namespace

bool systemDefinition(int32_t number, int32_t& type, std::array<int32_t, 3>& nodes) {
  std::array<float, kSystemValues> v{};
  int32_t count = kSystemValues;
  // COUNT asks for the type and the three node values; a count of 0 after the read means system
  // NUMBER has no entry.
  ATTVLR(AttributeMode::Read, kSystemType, number, 1, count, v);
  if (count == 0) return false;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // Values 2 to 4 hold the nodes as reals; adding 0.1 before truncation turns a stored 6.9999
    // into 7 rather than 6.
    const int32_t n = intOf(double{v[k + 1]} + kNodeRounding);
    // Nodes are checked in order and written as they pass, so a later failure can leave earlier
    // entries of NODES changed while TYPE stays untouched.
    if (n < 1 || n > highestNode() || !recordHeld(kArrNodeCoordinates, n)) return false;
    nodes[k] = n;
  }
  type = intOf(v[0]);
  return true;
}

void systemPoints(int32_t number, std::span<float, 3> origin, std::span<float, 3> onAxis,
                  std::span<float, 3> inPlane, int32_t& status) {
  // Status starts at 1 so each early return reports failure with the three spans unwritten.
  status = 1;
  int32_t type = 0;
  std::array<int32_t, 3> nodes{};
  if (number < 1 || !systemDefinition(number, type, nodes)) return;
  const F3 p1 = nodeXYZ(nodes[0]);
  const F3 p2 = nodeXYZ(nodes[1]);
  const F3 p3 = nodeXYZ(nodes[2]);
  std::copy(p1.begin(), p1.end(), origin.begin());
  std::copy(p2.begin(), p2.end(), onAxis.begin());
  std::copy(p3.begin(), p3.end(), inPlane.begin());
  status = 0;
}

}  // namespace kvr
