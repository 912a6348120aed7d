// SPDX-License-Identifier: MIT
// FRMAXN and LCSCRD.
#include "geometry/frmaxn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/geocon.h"
#include "geometry/own/geocon.h"
#include "geometry/vector3.h"

namespace kvr {
namespace {

// GEOCON word holding the degrees-to-radians factor, so dividing by it turns radians into degrees.
constexpr int32_t kGeoDegToRad = 2;
constexpr float kNoAngle = 0.001f;  // degrees; a smaller angle is 0

using F3 = std::array<float, 3>;
using D3 = std::array<double, 3>;

D3 toDouble(std::span<const float, 3> v) { return {v[0], v[1], v[2]}; }

// An angle in radians in degrees, below the smallest angle 0.
float degrees(float radians) {
  // Example: pi/2 / 0.01745329 gives about 90.0.
  const float deg = radians / gGeoCon.real(kGeoDegToRad);
  return std::fabs(deg) < kNoAngle ? 0.0f : deg;
}

}  // namespace

void FRMAXN(std::span<const float, 3> origin, int32_t i, std::span<const float, 3> point1,
            int32_t j, std::span<const float, 3> point2, RowAxes& frame, int32_t& status) {
  frame.setIdentity();
  status = 1;
  if (i == j || i < 1 || i > 3 || j < 1 || j > 3) return;
  // The axis numbers sum to 6, so this is the remaining axis: i = 1, j = 3 gives k = 2.
  const int32_t k = 6 - i - j;
  // True when k follows i in the cycle 1, 2, 3. The cross-product order then flips so the rows
  // stay right-handed whichever way i and j are given.
  const bool cyclic = i - k == -1 || i - k == 2;
  const D3 o = toDouble(origin);
  D3 a = {double{point1[0]} - o[0], double{point1[1]} - o[1], double{point1[2]} - o[2]};
  D3 t = {double{point2[0]} - o[0], double{point2[1]} - o[1], double{point2[2]} - o[2]};
  D3 nrm{}, c{};
  int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  // A nonzero status means a zero-length direction, which happens when a point equals ORIGIN.
  DVUNIT(a, a, s1);
  DVUNIT(t, t, s2);
  if (s1 != 0 || s2 != 0) return;
  if (cyclic) {
    DVCRS(a, t, nrm);
  } else {
    DVCRS(t, a, nrm);
  }
  DVUNIT(nrm, nrm, s3);
  if (cyclic) {
    // In both branches c works out to t minus its component along a, so the third axis points to
    // POINT2's side of axis i.
    DVCRS(nrm, a, c);
  } else {
    DVCRS(a, nrm, c);
  }
  DVUNIT(c, c, s4);
  // s3 catches collinear points, whose cross product has no length.
  if (s3 != 0 || s4 != 0) return;
  for (int32_t m = 1; m <= 3; ++m) {
    const auto x = static_cast<std::size_t>(m - 1);
    frame(i, m) = static_cast<float>(a[x]);
    frame(j, m) = static_cast<float>(nrm[x]);
    frame(k, m) = static_cast<float>(c[x]);
  }
  status = 0;
}

void LCSCRD(int32_t type, std::span<const float, 3> origin, const RowAxes& frame,
            std::span<const float, 3> point, std::span<float, 3> local, int32_t& status) {
  status = 1;
  if (type < kCartesian || type > kConical) return;
  const F3 d = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  F3 l{};
  for (int32_t k = 1; k <= 3; ++k) {
    // Row k of FRAME dotted with the offset gives the coordinate along local axis k.
    l[static_cast<std::size_t>(k - 1)] = frame(k, 1) * d[0] + frame(k, 2) * d[1] + frame(k, 3) * d[2];
  }
  const float x = l[0], y = l[1], z = l[2];
  auto angle = [](float num, float den) {
    // atan2(0, 0) is taken as 0, so a point on the axis gets a zero angle.
    return num == 0.0f && den == 0.0f ? 0.0f : degrees(std::atan2(num, den));
  };
  switch (type) {
    case kCartesian:
      break;
    case kSpherical: {
      const float across = std::sqrt(x * x + y * y);
      float polar = angle(across, z);
      if (polar < 0.0f) polar += 360.0f;
      l = {std::sqrt(x * x + y * y + z * z), polar, angle(y, x)};
      break;
    }
    default: {
      float around = angle(y, x);
      // Example: y = -1, x = 0 gives -90 degrees, which is shifted to 270.
      if (around < 0.0f) around += 360.0f;
      l = {std::sqrt(x * x + y * y), around, z};
      break;
    }
  }
  // LOCAL is written only here, so every failing path leaves it untouched.
  std::copy(l.begin(), l.end(), local.begin());
  status = 0;
}

}  // namespace kvr
