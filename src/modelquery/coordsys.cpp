// SPDX-License-Identifier: MIT
// Coordinate systems: UCSYS2, UCOCYL, LCSFRM and LCSAXP.
#include "modelquery/coordsys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/geocon.h"
#include "geometry/frmaxn.h"
#include "geometry/matrix4.h"
#include "geometry/vector3.h"
#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/syspts.h"
#include "modelquery/qrydata.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"
#include "platform/fmtedit.h"
#include "runtime/machcn.h"

namespace kvr {
namespace {

// The data kind that ARRIO is given when UCSYS2 reads the node condition records in one transfer.
constexpr int32_t kIntegers = -1;
constexpr int32_t kSystemType = 8;     // attribute type of a coordinate system
constexpr int32_t kSystemKind = 25;    // entity kind of a coordinate system
// LCSFRM asks for this many values of a system's attribute entry, but it uses only value 1, the
// type.
constexpr int32_t kSystemValues = 4;

// UCSYS2's own status beside those every query shares (qrystat.h).
constexpr int32_t kNoNode = 3;

constexpr int32_t kGeoTolerance = 3;  // 0.001: a direction this near B is taken as B

using F3 = std::array<float, 3>;
using D3 = std::array<double, 3>;

// N is an internal node number, without the node-number offset. UCSYS2 and LCSFRM pass the
// defining nodes straight from systemDefinition.
F3 nodeXYZ(int32_t n) {
  F3 xyz{};
  ARRREC(RecordIo::Read, kArrNodeCoordinates, n, xyz);
  return xyz;
}

// V / |V|, a length below the smallest real taken as 1.
F3 normalised(const F3& v) {
  float length = RVLEN(v);
  // With the length taken as 1, a zero vector comes back as zero rather than as a division by
  // zero.
  if (length < MACHCN.real(kMachTolerance)) length = 1.0f;
  return {v[0] / length, v[1] / length, v[2] / length};
}

D3 toDouble(std::span<const float, 3> v) { return {v[0], v[1], v[2]}; }

double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void UCSYS2(const int32_t& number, int32_t& type, std::span<float, 6> axes, int32_t& node1,
            int32_t& node2, int32_t& node3, int32_t& count, std::span<int32_t> nodes,
            const int32_t& size, int32_t& status) {
  const int32_t n = highestNode();
  // This is checked before NUMBER, so a short node list reports too small even for a system that
  // does not exist. SIZE must cover the highest node because any node may belong to the system.
  if (size < n) {
    status = kQueryTooSmall;
    return;
  }
  if (number < 1 || number > MODCNT.word(kCntCoordSystems)) {
    status = kQueryOutOfRange;
    return;
  }
  int32_t t = 0;
  std::array<int32_t, 3> defining{};
  // A defining node outside the model is answered as a missing system: its coordinates
  // would be read from outside the node array.
  if (!systemDefinition(number, t, defining)) {
    status = kQueryMissing;
    return;
  }
  type = t;
  node1 = defining[0];
  node2 = defining[1];
  node3 = defining[2];
  const F3 p1 = nodeXYZ(node1);
  const F3 p2 = nodeXYZ(node2);
  const F3 p3 = nodeXYZ(node3);
  const F3 u = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const F3 w = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  F3 nrm{}, x{};
  // The normal is u × w, and the first axis is normal × u, which lies in the nodes' plane at right
  // angles to node 1 → node 2. For example, nodes at (0,0,0), (1,0,0) and (0,1,0) give a normal of
  // (0,0,1) and a first axis of (0,1,0).
  RVCRS(u, w, nrm);
  RVCRS(nrm, u, x);
  x = normalised(x);
  nrm = normalised(nrm);
  std::copy(x.begin(), x.end(), axes.begin());
  std::copy(nrm.begin(), nrm.end(), axes.begin() + 3);

  // The node records hold each node's system in word 2; they are read in one transfer.
  count = 0;
  // Without held records COUNT stays 0, so the status is 3, although TYPE, the defining nodes and
  // AXES are already written.
  if (n >= 1 && recordsHeld(kArrNodeConditions, 1, n)) {
    std::vector<int32_t> records(static_cast<std::size_t>(n) * kNodeConditionWords);
    int32_t stat = 0;
    ARRIO(RecordIo::Read, kArrNodeConditions, 1, n, kIntegers, records, {}, stat);
    for (int32_t i = 1; i <= n; ++i) {
      if (records[static_cast<std::size_t>(i - 1) * kNodeConditionWords + 1] != number) continue;
      // Members beyond the span are counted but not stored, so COUNT can exceed the room in NODES.
      if (static_cast<std::size_t>(count) < nodes.size()) {
        // Node numbers are answered as external numbers, the offset added and clamped to the int32
        // range.
        nodes[static_cast<std::size_t>(count)] = clampWord(int64_t{i} + nodeOffset());
      }
      ++count;
    }
  }
  status = count == 0 ? kNoNode : kQueryDone;
}

void UCOCYL(const int32_t& type, std::span<const float, 6> axes, std::span<const float, 3> origin,
            std::span<const float, 3> point, std::span<float, 6> directions) {
  const F3 a = {axes[0], axes[1], axes[2]};
  const F3 b = {axes[3], axes[4], axes[5]};
  const F3 d = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  F3 n{};
  // The system's third axis, a × b.
  RVCRS(a, b, n);
  F3 first{}, second{};
  switch (type) {
    case kCartesian:
      first = a;
      second = b;
      break;
    case kSpherical: {
      const F3 r = normalised(d);
      F3 bb = b;
      // When b is nearly along the radial direction, its part across r would vanish, so the third
      // axis takes its place. A point at the origin gives r = 0, and the second direction is then
      // bb itself.
      if (std::fabs(RVDOT(b, r)) > 1.0f - GEOCON.real(kGeoTolerance)) bb = n;
      const float along = RVDOT(bb, r);
      first = r;
      second = normalised({bb[0] - along * r[0], bb[1] - along * r[1], bb[2] - along * r[2]});
      break;
    }
    case kCylindrical: {
      F3 nd{};
      RVCRS(n, d, nd);
      // n × d is zero only when d is along the axis or is zero.
      if (nd[0] == 0.0f && nd[1] == 0.0f && nd[2] == 0.0f) {
        // On the axis the radial direction is undefined: the system's own axes.
        first = a;
        second = b;
        break;
      }
      const float along = RVDOT(n, d);
      // Radial is d minus its part along the axis; the tangential direction follows as n × radial.
      first = normalised({d[0] - along * n[0], d[1] - along * n[1], d[2] - along * n[2]});
      RVCRS(n, first, second);
      break;
    }
    default:
      // An unknown TYPE leaves DIRECTIONS as they were.
      return;
  }
  std::copy(first.begin(), first.end(), directions.begin());
  std::copy(second.begin(), second.end(), directions.begin() + 3);
}

void LCSFRM(int32_t number, int32_t& type, std::span<float, 3> origin, ColumnAxes& frame,
            int32_t& failed) {
  frame.setIdentity();
  failed = 0;
  type = 1;
  if (number <= 0 || ENTEXS(number, kSystemKind) == 0) return;
  std::array<float, kSystemValues> v{};
  int32_t count = kSystemValues;
  ATTVLR(AttributeMode::Read, kSystemType, number, 1, count, v);
  // The existence test passes every number while no system was ever deleted: a system
  // without an entry is one that does not exist.
  if (count == 0) return;
  // TYPE is set before the definition is checked, so a failure keeps this type with FAILED 1 and
  // the identity frame.
  type = intOf(v[0]);
  int32_t t = 0;
  std::array<int32_t, 3> defining{};
  if (!systemDefinition(number, t, defining)) {
    failed = 1;
    return;
  }
  const F3 p1 = nodeXYZ(defining[0]);
  const F3 p2 = nodeXYZ(defining[1]);
  const F3 p3 = nodeXYZ(defining[2]);
  // ORIGIN is written before FRM2AX, so a degenerate frame still leaves node 1 as the origin.
  std::copy(p1.begin(), p1.end(), origin.begin());
  int32_t stat = 0;
  FRM2AX(p1, 3, p2, 2, p3, 3, frame.values, stat);
  if (stat != 0) {
    frame.setIdentity();
    failed = 1;
  }
}

void LCSAXP(int32_t type, std::span<const float, 3> origin, const ColumnAxes& frame, float slope,
            std::span<const float, 3> point, ColumnAxes& axes, int32_t& status) {
  status = 0;
  // A TYPE outside Cartesian to conical returns without writing AXES, with STATUS 0.
  if (type < kCartesian || type > kConical) return;
  if (type == kCartesian) {
    axes = frame;
    return;
  }
  const D3 o = toDouble(origin);
  D3 d = {double{point[0]} - o[0], double{point[1]} - o[1], double{point[2]} - o[2]};
  int32_t stat = 0;
  // The unit vector fails for a point at the origin, which then gives the frame.
  DVUNIT(d, d, stat);
  if (stat != 0) {
    axes = frame;
    return;
  }
  auto column = [&](int32_t c) -> D3 { return {frame(1, c), frame(2, c), frame(3, c)}; };
  // The direction is expressed in the frame's own coordinates, as dot products with its columns.
  const D3 l = {dot(column(1), d), dot(column(2), d), dot(column(3), d)};
  const D3 e3 = {0.0, 0.0, 1.0};
  std::array<D3, 3> local{};
  if (type == kSpherical) {
    D3 r{}, t{}, s{};
    DVUNIT(l, r, stat);
    D3 er{};
    DVCRS(e3, r, er);
    DVUNIT(er, t, stat);
    // Here e3 × r vanishes, so the second local axis is taken as (0,1,0).
    if (stat != 0) t = {0.0, 1.0, 0.0};  // r along the third axis
    D3 rt{};
    DVCRS(r, t, rt);
    DVUNIT(rt, s, stat);
    local = {r, t, s};
  } else {
    D3 r{}, t{}, er{};
    // Only the part in the plane of axes 1 and 2 is radial; a zero part means the point lies on
    // the axis.
    DVUNIT(D3{l[0], l[1], 0.0}, r, stat);
    if (stat != 0) {
      axes = frame;
      return;
    }
    DVCRS(e3, r, er);
    DVUNIT(er, t, stat);
    if (type == kCylindrical) {
      local = {r, t, e3};
    } else {
      D3 a{}, q{}, ta{};
      // The axial direction leans by SLOPE towards the radial direction, and the radial one
      // becomes t × a. For example, slope 1 and r = (1,0,0) give a = (0.707, 0, 0.707) and q =
      // (0.707, 0, −0.707).
      DVUNIT(D3{slope * r[0] + e3[0], slope * r[1] + e3[1], slope * r[2] + e3[2]}, a, stat);
      DVCRS(t, a, ta);
      DVUNIT(ta, q, stat);
      local = {q, t, a};
    }
  }
  ColumnAxes out;
  // Each local axis is turned back into global coordinates as FRAME times its local components.
  for (int32_t c = 1; c <= 3; ++c) {
    const D3& v = local[static_cast<std::size_t>(c - 1)];
    for (int32_t i = 1; i <= 3; ++i) {
      out(i, c) = static_cast<float>(frame(i, 1) * v[0] + frame(i, 2) * v[1] + frame(i, 3) * v[2]);
    }
  }
  axes = out;
}

}  // namespace kvr
