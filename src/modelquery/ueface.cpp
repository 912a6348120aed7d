// SPDX-License-Identifier: MIT
// The host's query of the face of an element on an entity (UEFACE), which asks the model
// database's FACSEL (modeldb/facsel.h), and the local node list of a face (UPFN).
#include <algorithm>
#include <array>
#include <unordered_map>

#include "modeldb/entrec.h"
#include "modeldb/elnord.h"
#include "modeldb/facsel.h"
#include "modeldb/loctop.h"
#include "modeldb/qrystat.h"
#include "modelquery/qrydata.h"
#include "modelquery/queries.h"

namespace kvr {
namespace {

// UEFACE's own statuses beside those every query shares (qrystat.h).
constexpr int32_t kBadElement = KVR_UEFACE_OUT_OF_RANGE;
constexpr int32_t kCountDiffers = 5;
constexpr int32_t kNoMatch = 6;

constexpr int32_t kEdgeTarget = 2;
constexpr int32_t kFaceTarget = 4;

using Marked = std::array<int32_t, kMarkedPositions>;

// ---- UEFACE's reordering ------------------------------------------------------------

// A new order of the marked positions of a cubic solid's face, by their sum.
struct CubicOrder {
  ShapeCode shape;
  std::array<int32_t, 3> sums;  // unused places 0
  std::array<int32_t, 12> order;
};
constexpr std::array<CubicOrder, 9> kCubicOrders = {{
    {kShapeTE16, {45}, {1, 4, 7, 2, 3, 5, 6, 8, 9}},
    {kShapeTE16, {74, 90}, {1, 4, 9, 2, 3, 5, 6, 7, 8}},
    {kShapeTE16, {91}, {1, 2, 9, 3, 4, 5, 6, 7, 8}},
    {kShapePE24, {45, 180}, {1, 4, 7, 2, 3, 5, 6, 8, 9}},
    {kShapePE24, {128, 156}, {1, 4, 9, 12, 2, 3, 5, 6, 7, 8, 10, 11}},
    {kShapePE24, {160}, {1, 2, 9, 10, 3, 4, 5, 6, 7, 8, 11, 12}},
    {kShapeHE32, {78, 318}, {1, 4, 7, 10, 2, 3, 5, 6, 8, 9, 11, 12}},
    {kShapeHE32, {162, 190, 218}, {1, 4, 9, 12, 2, 3, 5, 6, 7, 8, 10, 11}},
    {kShapeHE32, {214}, {1, 2, 9, 10, 3, 4, 5, 6, 7, 8, 11, 12}},
}};

// The marked list M of COUNT positions in the order FACSEL reads a face or edge of
// TARGET kind: the corners first. False when a cubic solid's face gives no usable list.
bool reorder(ShapeCode shape, int32_t target, int32_t count, const Marked& m, Marked& out) {
  auto mk = [&](int32_t k) { return k >= 1 && k <= kMarkedPositions ? m[static_cast<size_t>(k - 1)] : 0; };
  out = m;
  int64_t sum = 0;
  for (int32_t k = 1; k <= count; ++k) sum += mk(k);

  if (target == kEdgeTarget && count == 3) {
    const bool cornersFirst = (shape == kShapeTR6 && mk(1) == 1 && mk(2) == 5) ||
                              ((shape == kShapeQU8 || shape == kShapeQU9) && mk(1) == 1 && mk(2) == 7);
    if (!cornersFirst) std::swap(out[1], out[2]);
    return true;
  }
  if (target == kEdgeTarget && (count == 4 || count == 5)) {
    const bool cornersFirst = (shape == kShapeTR9 && mk(1) == 1 && mk(2) == 7) ||
                              (shape == kShapeQU12 && mk(1) == 1 && mk(2) == 10) ||
                              (shape == kShapeTR15 && mk(1) == 1 && mk(2) == 9);
    if (!cornersFirst) {
      out[1] = mk(count);
      for (int32_t k = 3; k <= count; ++k) out[static_cast<size_t>(k - 1)] = mk(k - 1);
    }
    return true;
  }
  if (target != kFaceTarget) return true;

  if (shape >= kShapeTE16 && shape <= kShapeHE32) {
    for (const CubicOrder& o : kCubicOrders) {
      if (o.shape != shape || std::find(o.sums.begin(), o.sums.end(), sum) == o.sums.end()) continue;
      out.fill(0);
      for (size_t k = 0; k < o.order.size() && o.order[k] != 0; ++k) out[k] = mk(o.order[k]);
      return true;
    }
    return false;
  }
  if (shape < kShapeIS84 || shape > kShapeIS88) return true;

  // The interface solids: the corners of one side, then those of the other.
  const int32_t k = shape == kShapeIS66 && (sum == 21 || sum == 57) ? 3 : 4;
  const int32_t last = mk(count);
  std::vector<int32_t> order;
  if (last == 2 * k) {
    order = {mk(1), mk(2 * k - 1)};
    if (k == 3) {
      order.insert(order.end(), {mk(3), mk(6), mk(4), mk(2)});
    } else {
      order.insert(order.end(), {mk(5), mk(3), mk(8), mk(6), mk(4), mk(2)});
    }
  } else if (shape == kShapeIS84 && sum == 42) {
    order = {mk(1), mk(2), mk(3), mk(4)};
  } else if ((shape == kShapeIS84 && sum == 37) || (shape == kShapeIS66 && sum == 42 && mk(1) == 1) ||
             (shape == kShapeIS88 && sum == 56)) {
    order = {mk(1), mk(4), mk(5), mk(2)};
    if (count == 6) {
      order.insert(order.end(), {mk(6), mk(3)});
    } else {
      order.push_back(mk(3));
    }
  } else if ((shape == kShapeIS66 && sum == 57) || (shape == kShapeIS88 && sum == 100)) {
    order = {mk(1), mk(3), mk(5)};
    if (k == 4) order.push_back(mk(7));
    order.insert(order.end(), {mk(2), mk(4), mk(6)});
    if (k == 4) order.push_back(mk(8));
  } else {
    order = {mk(1), mk(3), last, mk(4), mk(2)};
    if (count == 6) order.push_back(mk(5));
  }
  out.fill(0);
  std::copy(order.begin(), order.end(), out.begin());
  return true;
}

}  // namespace

void UEFACE(const int32_t& element, const int32_t& shape, const int32_t& kind,
            const int32_t& number, const int32_t& target, const int32_t& faceNodes,
            std::span<int32_t> work, const int32_t& size, const int32_t& start, int32_t& face,
            int32_t& status) {
  // 1.
  status = kQueryDone;
  Marked marked{};
  Marked reordered{};

  // 2. The entity's nodes from word START + 1 of the work array on.
  const auto room = static_cast<int32_t>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(work.size())));
  if (start < 0 || start > room) {
    status = kQueryTooSmall;
    return;
  }
  int32_t count = 0;
  UNODEG(kind, number, count, work.subspan(static_cast<size_t>(start)), room - start, status);
  if (status != kQueryDone) return;
  const std::span<const int32_t> entity =
      work.subspan(static_cast<size_t>(start), static_cast<size_t>(std::clamp(count, 0, room - start)));

  // 3. The element's nodes, in the host's numbering.
  std::array<int32_t, kElementNodes> nodes{};
  int32_t n = 0;
  int32_t s = 0;
  UELEM(element, nodes, n, s);
  if (s != 0) {
    status = kBadElement;
    return;
  }
  if (n < 1) {
    status = kCountDiffers;
    return;
  }

  // 4. The positions of the element's nodes on the entity, once for each time the node
  // stands in the entity's list. The list holds the largest element's node count: more
  // marks than that cannot be a face.
  std::unordered_map<int32_t, int32_t> times;
  for (const int32_t node : entity) ++times[node];
  int64_t marks = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const auto at = times.find(nodes[static_cast<size_t>(i - 1)]);
    if (at == times.end()) continue;
    for (int32_t t = 0; t < at->second; ++t) {
      if (marks < kMarkedPositions) marked[static_cast<size_t>(marks)] = i;
      ++marks;
    }
  }
  if (marks == 0 || marks != faceNodes || marks > kMarkedPositions) {
    status = kCountDiffers;
    return;
  }

  // 5, 6. The corners first, then the face of the sums. FACSEL reads coordinates by the
  // store's node numbers: the node offset comes off the host's numbers first.
  if (!reorder(ShapeCode{shape}, target, faceNodes, marked, reordered)) {
    status = kNoMatch;
    return;
  }
  std::array<int32_t, kElementNodes> internal{};
  for (int32_t i = 0; i < n; ++i) {
    internal[static_cast<size_t>(i)] = clampWord(int64_t{nodes[static_cast<size_t>(i)]} - nodeOffset());
  }
  int32_t f = 0, orientation = 0;
  FACSEL(std::span<const int32_t>(internal).first(static_cast<size_t>(n)), n, ShapeCode{shape}, faceNodes,
         reordered, f, orientation, s);
  if (s != kQueryDone) {
    status = kNoMatch;
    return;
  }
  face = f;
}

void UPFN(const int32_t& shape, const int32_t& face, const int32_t& /*spare*/,
          const int32_t& capacity, std::span<int32_t> list, int32_t& count, int32_t& status) {
  const auto room = static_cast<size_t>(std::clamp<int64_t>(capacity, 0, static_cast<int64_t>(list.size())));
  LOCTOP(ShapeCode{shape}, face, kEdgeWalkMode, list.first(room), count, status);
}

}  // namespace kvr
