// SPDX-License-Identifier: MIT
// The frame of three points (FRMAXN) and the local coordinates in it (LCSCRD): the axes in
// the rows, the normal where asked, degenerate points refused; Cartesian, cylindrical,
// conical and spherical coordinates about a turned and shifted frame.
#include "geometry/frmaxn.h"

#include <gtest/gtest.h>

#include <array>

#include "geometry/axes3.h"
#include "geometry/geocon.h"
#include "geometry/own/geocon.h"

namespace kvr::test {
namespace {

using Xyz = std::array<float, 3>;

// The two words of the geometric constants that the routines read (the model start-up
// sets them), put back afterwards.
class LocalCoordinates : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GEOCON;
    gGeoCon.setReal(2, 0.01745329f);
    gGeoCon.setReal(3, 0.001f);
  }
  void TearDown() override { gGeoCon = saved_; }

 private:
  GeoCon saved_;
};

TEST(FrameFromPoints, TheNormalInRowJ) {
  const Xyz o = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {0, 0, 1};
  struct Case {
    int32_t i, j;
    std::array<Xyz, 3> rows;
    int32_t status;
  };
  const Case cases[] = {
      {1, 2, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0},
      {1, 3, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, 0},
      {3, 2, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}, 0},
      {1, 1, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1},
      {0, 2, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1},
  };
  for (const Case& c : cases) {
    RowAxes m;
    m.values.fill(-7);
    int32_t status = -1;
    FRMAXN(o, c.i, p1, c.j, p2, m, status);
    EXPECT_EQ(status, c.status) << c.i << c.j;
    for (int k = 1; k <= 3; ++k) {
      for (int m2 = 1; m2 <= 3; ++m2) {
        EXPECT_NEAR(m(k, m2), c.rows[k - 1][m2 - 1], 1e-6f) << c.i << c.j << " row " << k;
      }
    }
  }
  // Collinear points and a point at the origin.
  for (const Xyz& q : {Xyz{2, 0, 0}, Xyz{0, 0, 0}}) {
    RowAxes m;
    int32_t status = -1;
    FRMAXN(o, 1, p1, 2, q, m, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m.values, RowAxes{}.values);
  }
}

TEST_F(LocalCoordinates, ByType) {
  const RowAxes identity;
  const Xyz origin = {0, 0, 0};
  struct Case {
    int32_t type;
    Xyz point;
    Xyz want;
  };
  const Case cases[] = {
      {1, {1, -2, 3}, {1, -2, 3}},
      {3, {0, -1, 5}, {1, 270, 5}},
      {4, {0, -1, 5}, {1, 270, 5}},
      {2, {0, -1, 0}, {1, 90, -90}},
      {2, {0, 0, -2}, {2, 180, 0}},
      {1, {0, 0, 0}, {0, 0, 0}},
      {2, {0, 0, 0}, {0, 0, 0}},
      {3, {0, 0, 0}, {0, 0, 0}},
      {3, {1, -1.0e-7f, 0}, {1, 0, 0}},  // an angle below 0.001 degree is 0, not 360
  };
  for (const Case& c : cases) {
    Xyz local = {-7, -7, -7};
    int32_t status = -1;
    LCSCRD(c.type, origin, identity, c.point, local, status);
    EXPECT_EQ(status, 0) << c.type;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(local[i], c.want[i], 1e-4f) << c.type << " " << i;
  }
  for (int32_t type : {0, 5, -1}) {
    Xyz local = {-7, -7, -7};
    int32_t status = -1;
    LCSCRD(type, origin, identity, Xyz{1, 1, 1}, local, status);
    EXPECT_EQ(status, 1) << type;
    EXPECT_EQ(local[0], -7.0f) << type;
  }
  // Rows of a turned frame, about a shifted origin.
  RowAxes turned;
  turned.values = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // rows (0, 1, 0), (-1, 0, 0), (0, 0, 1)
  Xyz local{};
  int32_t status = -1;
  LCSCRD(1, Xyz{1, 1, 1}, turned, Xyz{3, 4, 5}, local, status);
  EXPECT_EQ(local, (Xyz{3, -2, 4}));
}

}  // namespace
}  // namespace kvr::test
