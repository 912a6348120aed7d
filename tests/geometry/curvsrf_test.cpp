// SPDX-License-Identifier: MIT
// The curve and surface evaluators on control points and weights written into the model
// store, checked against closed forms.
#include "geometry/curvsrf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geostore_fixture.h"

namespace kvr::test {
namespace {

using Knots = std::vector<float>;

// Each coordinate gets a tolerance of 1e-5 scaled by the wanted value's size, never below 1e-5
// absolute. For example, a wanted 3.375 allows 3.375e-5 and a wanted 0.2 allows 1e-5.
void expectPoint(const Point& got, const Point& want, const char* what) {
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(got[k], want[k], 1.0e-5f * std::max(1.0f, std::fabs(want[k]))) << what << " " << k;
  }
}

// KNTSPN takes the parameter by reference, so each case checks both the returned span and the
// value the parameter was clamped to.
TEST(Kntspn, ClampsAndFindsTheSpan) {
  // Degree 2 on five points: spans 3..5 over the domain 0..3 (knots 3..6).
  const Knots u = {0, 0, 0, 1, 2, 3, 3, 3};
  struct Case {
    float u;
    int32_t span;
    float clamped;
  };
  // The value 1.0 equals the fourth knot and lands in span 4, the span that starts there. The
  // right end 3.0 stays in the last span 5 instead of moving to 6, and 7.0 is first clamped to
  // 3.0.
  const Case cases[] = {
      {-1.0f, 3, 0.0f}, {0.0f, 3, 0.0f},  {0.5f, 3, 0.5f}, {1.0f, 4, 1.0f},
      {1.5f, 4, 1.5f},  {2.5f, 5, 2.5f}, {3.0f, 5, 3.0f}, {7.0f, 5, 3.0f},
  };
  for (const Case& c : cases) {
    float t = c.u;
    EXPECT_EQ(KNTSPN(5, 3, t, u), c.span) << c.u;
    EXPECT_EQ(t, c.clamped) << c.u;
  }
  // Repeated inner knots are passed over.
  const Knots repeated = {0, 0, 1, 1, 2, 2};
  // Knots 3 and 4 are both 1, so the span returned is the one that starts at the last copy.
  float t = 1.0f;
  EXPECT_EQ(KNTSPN(4, 2, t, repeated), 4);
}

TEST(Kntspn, StopsOnAKnotVectorThatFallsBack) {
  // Not non-decreasing: the bisection would cycle; it stops within F..L.
  const Knots u = {0, 0, 5, -5, 5, -5, 5, 10, 10};
  // These values lie inside the outer knots 0..10, so the parameter must come back unchanged.
  for (float v : {0.5f, 4.0f, 6.0f, 9.0f}) {
    float t = v;
    const int32_t s = KNTSPN(7, 2, t, u);
    EXPECT_GE(s, 2) << v;
    EXPECT_LE(s, 7) << v;
    EXPECT_EQ(t, v);
  }
  // A vector shorter than the spans asked for is not read.
  float t = 0.5f;
  // Nine spans would need more knots than the nine given, so the lowest span 2 comes back and the
  // parameter is left alone.
  EXPECT_EQ(KNTSPN(9, 2, t, u), 2);
  EXPECT_EQ(t, 0.5f);
}

// With c(k+1) = 2^k the sum is the binomial expansion of (1 - t + 2t)^n. For example, n = 3 and t
// = 0.5 give 1.5^3 = 3.375, and n = 7 and t = 1 give 2^7 = 128.
TEST(Bernst, EveryDegreeIsTheBernsteinForm) {
  const std::vector<float> c = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  struct Case {
    int32_t n;
    float t;
    float value;
  };
  // Sum of c(k+1) B(n,k)(t) with c(k+1) = 2^k is (1 + t)^n.
  const Case cases[] = {
      {0, 0.3f, 1.0f},           // the one coefficient
      {1, 0.25f, 1.25f},
      {3, 0.5f, 3.375f},
      {6, 0.5f, 11.390625f},
      {7, 0.5f, 17.0859375f},    // degree 7 too, not the linear form
      {7, 1.0f, 128.0f},
      {-1, 0.5f, 0.0f},
      {9, 0.5f, 0.0f},           // more coefficients than C holds
  };
  for (const Case& k : cases) {
    // The value starts at -1, so the 0 expected for n = -1 and n = 9 proves that BERNST wrote it.
    float value = -1;
    BERNST(k.n, c, k.t, value);
    EXPECT_NEAR(value, k.value, 1.0e-5f * std::max(1.0f, k.value)) << k.n << " " << k.t;
  }
}

class Evaluators : public GeoStore {};

// Knots 0000 1111 make the clamped cubic a Bezier cubic, whose weights at u = 0.5 are 1/8, 3/8,
// 3/8 and 1/8. For the middle point that gives x = (0 + 3 + 9 + 4) / 8 = 2, y = 1.5 and z = 0.625.
TEST_F(Evaluators, ClampedCubicInterpolatesItsEnds) {
  const std::vector<Point> p = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
  // The points start at slot 11, which matches the start argument 11 passed to every evaluator
  // below.
  putPoints(number(kArrGeoControlPoints), 11, p);
  const Knots u = {0, 0, 0, 0, 1, 1, 1, 1};
  Point mid{};
  for (size_t k = 0; k < 3; ++k) mid[k] = (p[0][k] + 3 * p[1][k] + 3 * p[2][k] + p[3][k]) / 8;
  struct Case {
    float u;
    Point want;
  };
  const Case cases[] = {{0, p[0]}, {1, p[3]}, {0.5f, mid}, {-0.5f, p[0]}, {1.5f, p[3]}};
  for (const Case& c : cases) {
    float t = c.u;
    // The 9s make sure a point left unwritten cannot pass by chance.
    Point got{9, 9, 9};
    int32_t status = -1;
    BSPCRV(t, 3, 3, 11, u, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 0) << c.u;
    EXPECT_EQ(t, c.u);
    expectPoint(got, c.want, "cubic");
    // The same curve as a rational one with unit weights, and as a Bezier curve.
    putReals(number(kArrGeoValues), 5, {1, 1, 1, 1});
    NRBCRV(t, 3, 3, 11, 5, u, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 0) << c.u;
    expectPoint(got, c.want, "rational cubic");
    // BEZCRV takes no knots, so the test clamps the parameter itself before passing it.
    BEZCRV(std::clamp(c.u, 0.0f, 1.0f), 3, 11, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 0) << c.u;
    expectPoint(got, c.want, "Bezier cubic");
  }
}

// The weights 1, 0.7071 and 1 on these three corners trace the unit circle exactly, so the radius
// is checked at every parameter. At t = 0.5 the numerator is (0.25 + 0.3536) on both axes, over
// the denominator 0.8536, which gives 0.7071.
TEST_F(Evaluators, RationalQuadraticIsAQuarterCircle) {
  putPoints(number(kArrGeoControlPoints), 1, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  putReals(number(kArrGeoValues), 1, {1, 0.70710678f, 1});
  const Knots u = {0, 0, 0, 1, 1, 1};
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    Point got{};
    int32_t status = -1;
    NRBCRV(t, 2, 2, 1, 1, u, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(std::hypot(got[0], got[1]), 1.0f, 1.0e-5f) << t;
    EXPECT_EQ(got[2], 0.0f);
    if (t == 0.5f) expectPoint(got, {0.70710678f, 0.70710678f, 0}, "middle");
  }
  // All weights 0: no point.
  putReals(number(kArrGeoValues), 1, {0, 0, 0});
  Point got{9, 9, 9};
  int32_t status = -1;
  NRBCRV(0.3f, 2, 2, 1, 1, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(got, (Point{0, 0, 0}));
}

// At u = 0 only the first basis value is nonzero and equals 1. A NaN multiplied by 0 would still
// be NaN, so the exact result (2, 3, 4) shows the other terms are skipped. The weight 2 cancels
// out.
TEST_F(Evaluators, ReadsOnlyTheTermsThatCount) {
  // At u = 0 only P0 has a basis value; a NaN weight or point elsewhere is never read.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  putPoints(number(kArrGeoControlPoints), 1, {{2, 3, 4}, {nan, nan, nan}, {nan, 0, 0}});
  putReals(number(kArrGeoValues), 1, {2, nan, nan});
  const Knots u = {0, 0, 0, 1, 1, 1};
  Point got{};
  int32_t status = -1;
  NRBCRV(0.0f, 2, 2, 1, 1, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, (Point{2, 3, 4}));
  // The parameter -3 is clamped to 0, so BSPCRV must also return the first point and touch no NaN.
  BSPCRV(-3.0f, 2, 2, 1, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, (Point{2, 3, 4}));
}

// The points lie at x = 0..8 from slot 1, and a Bezier curve of equally spaced points is x = 7t,
// so t = 0.5 gives 3.5. Degree 0 from slot 2 returns that slot's point, x = 1. Degrees 8 and -1
// are refused.
TEST_F(Evaluators, BezierDegreesUpToSeven) {
  std::vector<Point> p;
  for (int i = 0; i <= 8; ++i) p.push_back({static_cast<float>(i), 0, 0});
  putPoints(number(kArrGeoControlPoints), 1, p);
  Point got{9, 9, 9};
  int32_t status = -1;
  BEZCRV(0.5f, 7, 1, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, {3.5f, 0, 0}, "degree 7");
  BEZCRV(0.5f, 0, 2, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, {1, 0, 0}, "degree 0");
  for (int32_t n : {8, -1}) {
    got = {9, 9, 9};
    BEZCRV(0.5f, n, 1, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 1) << n;
    EXPECT_EQ(got, (Point{0, 0, 0})) << n;
  }
}

// At (0.5, 0.5) each corner weighs 1/4, so z = (0 + 1 + 2 + 7) / 4 = 2.5.
TEST_F(Evaluators, BilinearSurfacesGiveTheCornerMean) {
  putPoints(number(kArrGeoControlPoints), 1, {{0, 0, 0}, {2, 0, 1}, {0, 4, 2}, {2, 4, 7}});
  putReals(number(kArrGeoValues), 1, {1, 1, 1, 1});
  const Knots u = {0, 0, 1, 1};
  const Point mean = {1, 2, 2.5f};
  Point got{};
  int32_t status = -1;
  BEZSRF(0.5f, 0.5f, 1, 1, 1, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, mean, "Bezier");
  BSPSRF(0.5f, 0.5f, 1, 1, 1, 1, 1, u, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, mean, "B-spline");
  NRBSRF(0.5f, 0.5f, 1, 1, 1, 1, 1, 1, u, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, mean, "rational");
  // Off the middle: u runs along the rows (points 1-2), v across them.
  BSPSRF(0.25f, 1.5f, 1, 1, 1, 1, 1, u, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 0);
  expectPoint(got, {0.5f, 4, 3.25f}, "clamped v");
  BEZSRF(0.25f, 1.0f, 1, 1, 1, got[0], got[1], got[2], status);
  expectPoint(got, {0.5f, 4, 3.25f}, "Bezier edge");
  // Zero weights.
  putReals(number(kArrGeoValues), 1, {0, 0, 0, 0});
  got = {9, 9, 9};
  NRBSRF(0.5f, 0.5f, 1, 1, 1, 1, 1, 1, u, u, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(got, (Point{0, 0, 0}));
}

// Every case must set status 1 and zero the output. held is the control-point array's length, so a
// start of held - 1 needs slots held - 1, held and held + 1, and the last one runs past the end.
// Five knots fall one short of the six that degree 2 with n = 2 reads.
TEST_F(Evaluators, RefusesWhatItCannotEvaluate) {
  putPoints(number(kArrGeoControlPoints), 1, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  putReals(number(kArrGeoValues), 1, {1, 1, 1});
  const Knots u = {0, 0, 0, 1, 1, 1};
  const Knots shortKnots = {0, 0, 0, 1, 1};
  const int32_t held = REGHED.ARRLEN(kArrGeoControlPoints);
  struct Case {
    const char* what;
    int32_t p, n, c0, w0;
    const Knots& knots;
  };
  const Case cases[] = {
      {"negative degree", -1, 2, 1, 1, u},
      {"degree above n", 3, 2, 1, 1, u},
      {"knots missing", 2, 2, 1, 1, shortKnots},
      {"points beyond the store", 2, 2, held - 1, 1, u},
      {"points before the store", 2, 2, 0, 1, u},
      {"weights beyond the store", 2, 2, 1, REGHED.ARRLEN(kArrGeoValues), u},
  };
  for (const Case& c : cases) {
    Point got{9, 9, 9};
    int32_t status = -1;
    NRBCRV(0.5f, c.p, c.n, c.c0, c.w0, c.knots, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(got, (Point{0, 0, 0})) << c.what;
    // BSPCRV and BSPSRF read no weights, so the weight case is skipped for them.
    if (std::string(c.what).starts_with("weights")) continue;
    got = {9, 9, 9};
    BSPCRV(0.5f, c.p, c.n, c.c0, c.knots, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(got, (Point{0, 0, 0})) << c.what;
    got = {9, 9, 9};
    BSPSRF(0.5f, 0.5f, c.p, c.n, 0, 0, c.c0, c.knots, Knots{0, 1}, got[0], got[1], got[2], status);
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(got, (Point{0, 0, 0})) << c.what;
  }
  Point got{9, 9, 9};
  int32_t status = -1;
  // The surface is refused when a degree is above 7, as BEZCRV refuses degree 8.
  BEZSRF(0.5f, 0.5f, 1, 8, 1, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(got, (Point{0, 0, 0}));
  // A bilinear patch reads four points, but a start of held - 2 leaves only three.
  BEZSRF(0.5f, 0.5f, 1, 1, held - 2, got[0], got[1], got[2], status);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace kvr::test
