// SPDX-License-Identifier: MIT
// FACSEL: the face or edge of an element that its marked local positions make up, and the
// orientation of the element's numbering from the coordinates of four of its nodes.
#include "modeldb/facsel.h"

#include <algorithm>
#include <array>

#include "modeldb/elnord.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/recheld.h"

namespace kvr {
namespace {

// FACSEL's own status beside done (qrystat.h): the shape or the sum has no entry.
constexpr int32_t kNoEntry = 2;
constexpr int32_t kEdgeCount = 2;

int32_t facePositions(const CountRule& rule, int32_t a, std::span<const int32_t> marked) {
  auto at = [&](size_t k) { return k < marked.size() ? marked[k] : 0; };
  switch (rule.face) {
    case FaceCount::kWedge: return a == 3 || a == 6 || a == 9 ? 3 : 4;
    case FaceCount::kWedgeIS33: return a == 3 ? 3 : 4;
    case FaceCount::kWedgeIS66: {
      const int32_t s = at(0) + at(1);
      return s == 6 || s == 16 ? 3 : 4;
    }
    case FaceCount::kSpring: return a == 4 ? 4 : 2;
    default: return rule.c;
  }
}

// The coordinates of internal node NODE; false for a node the store holds none for.
bool nodePoint(int32_t node, std::array<double, 3>& p) {
  if (node < 1 || node > highestNode() || !recordHeld(kArrNodeCoordinates, node)) return false;
  std::array<float, 3> xyz{};
  ARRREC(RecordIo::Read, kArrNodeCoordinates, node, xyz);
  p = {xyz[0], xyz[1], xyz[2]};
  return true;
}

// The sign of the element's numbering for the solid and interface shapes: the volume
// spanned from its first node by three more.
int32_t orientationOf(std::span<const int32_t> nodes, int32_t n, ShapeCode shape, int32_t c) {
  const bool cubic = shape >= kShapeTE16 && shape <= kShapeHE32;
  const bool interface = shape >= kShapeIS84 && shape <= kShapeIS88;
  const int32_t s = number(shape);
  if (!(s >= 11 && s <= 18) && !cubic && !(s >= 47 && s <= 51)) return 0;
  int32_t fourth = c + 1;
  if (shape == kShapeTE16 || shape == kShapePE24) fourth = 16;
  if (shape == kShapeHE32) fourth = 21;
  if (shape == kShapeIS84 || shape == kShapeIS88) fourth = 9;
  if (shape == kShapeIS66) fourth = 7;
  const std::array<int32_t, 4> at = {1, cubic ? 4 : (interface ? 3 : 2), cubic ? 7 : (interface ? 5 : 3),
                                     fourth};
  std::array<std::array<double, 3>, 4> p{};
  for (size_t k = 0; k < at.size(); ++k) {
    const int32_t position = at[k];
    if (position > n || static_cast<size_t>(position) > nodes.size()) return 0;
    if (!nodePoint(nodes[static_cast<size_t>(position - 1)], p[k])) return 0;
  }
  std::array<std::array<double, 3>, 3> v{};
  for (size_t k = 0; k < 3; ++k) {
    for (size_t i = 0; i < 3; ++i) v[k][i] = p[k + 1][i] - p[0][i];
  }
  const std::array<double, 3> x = {v[0][1] * v[1][2] - v[0][2] * v[1][1],
                                   v[0][2] * v[1][0] - v[0][0] * v[1][2],
                                   v[0][0] * v[1][1] - v[0][1] * v[1][0]};
  return x[0] * v[2][0] + x[1] * v[2][1] + x[2] * v[2][2] >= 0.0 ? 1 : -1;
}

}  // namespace

void FACSEL(std::span<const int32_t> nodes, int32_t n, ShapeCode shape, int32_t a,
            std::span<const int32_t> marked, int32_t& face, int32_t& orientation,
            int32_t& status) {
  // 1. The whole element.
  if (a == n) {
    face = 0;
    orientation = 0;
    status = kQueryDone;
    return;
  }
  // 2. How many leading positions, and whether an edge of a solid is meant.
  const std::optional<CountRule> rule = countRuleOf(shape);
  if (!rule || rule->face == FaceCount::kNone) {
    face = kNoFace;
    orientation = 0;
    status = kNoEntry;
    return;
  }
  const bool edge = rule->edgeBelow > 0 && a < rule->edgeBelow;
  const int32_t c = edge ? kEdgeCount : facePositions(*rule, a, marked);

  // 3. Their sum and smallest.
  int64_t sum = 0;
  int32_t m = 0;
  for (int32_t k = 1; k <= c; ++k) {
    const int32_t p = static_cast<size_t>(k) <= marked.size() ? marked[static_cast<size_t>(k - 1)] : 0;
    sum += p;
    m = k == 1 ? p : std::min(m, p);
  }

  // 4. The face or edge of that sum.
  face = kNoFace;
  if (shape == kPositionIsFace) {
    face = clampWord(sum);
  } else {
    const ShapeSums sums = sumsOf(shape);
    for (const SumRule& r : edge ? sums.edges : sums.faces) {
      if (r.sum != sum) continue;
      face = r.m == 0 || r.m == m ? r.face : r.other;
      break;
    }
  }

  // 5. The element's orientation.
  orientation = orientationOf(nodes, n, shape, c);
  status = face == kNoFace ? kNoEntry : kQueryDone;
}

}  // namespace kvr
