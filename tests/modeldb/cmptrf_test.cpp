// SPDX-License-Identifier: MIT
#include "modeldb/cmptrf.h"
#include "modeldb/own/cmptrf.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

namespace kvr {
namespace {

// The 4 x 4 unit matrix.
std::array<double, 16> unitMatrix() {
  // Entries 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix stored as 16 consecutive values.
  std::array<double, 16> m{};
  for (size_t k : {0u, 5u, 10u, 15u}) m[k] = 1.0;
  return m;
}

// Each test starts from the unit transform, and the tear-down clears the shared record so that no
// later suite inherits a matrix or flag.
class Transform : public ::testing::Test {
 protected:
  void SetUp() override { identity(); }
  void TearDown() override { gCmpTrf = {}; }

  static void identity() {
    const std::array<double, 16> m = unitMatrix();
    // The whole record is cleared before the 16 elements are set, so fields other than the
    // elements, such as the flag, start at their defaults.
    gCmpTrf = {};
    for (int32_t k = 1; k <= 16; ++k) gCmpTrf.element(k) = static_cast<float>(m[static_cast<size_t>(k - 1)]);
  }

  // XFMPNT changes its three arguments in place; the copies passed in come back as the moved
  // point.
  static std::array<float, 3> moved(float x, float y, float z) {
    XFMPNT(x, y, z);
    return {x, y, z};
  }
};

// Elements 13..15 act as the translation and 16 as the weight. With 1, 2, 3 the origin moves to
// (1, 2, 3), and a weight of 2 divides (2, 4, 6) down to (1, 2, 3). The unit transform must return
// the exact input bits.
TEST_F(Transform, XfmpntIdentityTranslationAndWeight) {
  const auto same = moved(1.5f, -2.0f, 3.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(same[0]), std::bit_cast<uint32_t>(1.5f));
  EXPECT_EQ(std::bit_cast<uint32_t>(same[1]), std::bit_cast<uint32_t>(-2.0f));
  EXPECT_EQ(std::bit_cast<uint32_t>(same[2]), std::bit_cast<uint32_t>(3.0f));

  gCmpTrf.element(13) = 1.0f;
  gCmpTrf.element(14) = 2.0f;
  gCmpTrf.element(15) = 3.0f;
  EXPECT_EQ(moved(0, 0, 0), (std::array<float, 3>{1, 2, 3}));

  identity();
  gCmpTrf.element(16) = 2.0f;
  EXPECT_EQ(moved(2, 4, 6), (std::array<float, 3>{1, 2, 3}));
  // A weight of 0 has no point to move to: the point stays.
  gCmpTrf.element(16) = 0.0f;
  EXPECT_EQ(moved(2, 4, 6), (std::array<float, 3>{2, 4, 6}));
}

TEST_F(Transform, Mat44mComposesAndMayOverwriteAnArgument) {
  std::array<double, 16> t{}, s{}, r{};
  t = unitMatrix();
  // Index 12 of the double matrix corresponds to element 13 of gCmpTrf, the x translation.
  t[12] = 1.0;  // translation by (1, 0, 0)
  s = unitMatrix();
  for (size_t k : {0u, 5u, 10u}) s[k] = 2.0;  // scaling by 2
  MAT44M(t, s, r);
  // T x S scales first, then translates: (1, 0, 0) goes to (3, 0, 0).
  for (int32_t k = 1; k <= 16; ++k) gCmpTrf.element(k) = static_cast<float>(r[static_cast<size_t>(k - 1)]);
  EXPECT_EQ(moved(1, 0, 0), (std::array<float, 3>{3, 0, 0}));

  // The product is the same when the result array is also the first argument or the second, so
  // overwriting an argument does not spoil the result.
  MAT44M(t, s, t);
  EXPECT_EQ(t, r);
  // t was overwritten by the previous product, so it is rebuilt before the second argument is
  // overwritten.
  t = unitMatrix();
  t[12] = 1.0;
  MAT44M(t, s, s);
  EXPECT_EQ(s, r);
}

// The entry at offset q holds x, y and z as float bits in its words 4..6, counted from q. NODXYZ
// applies gCmpTrf to them only when the flag is 1, which here adds 10 to x.
TEST_F(Transform, NodxyzReadsTheEntryAndTransformsOnlyWithTheFlag) {
  std::vector<int32_t> page(20, 0);
  const int32_t q = 7;
  page[q + 4 - 1] = std::bit_cast<int32_t>(0.5f);
  page[q + 5 - 1] = std::bit_cast<int32_t>(-1.0f);
  page[q + 6 - 1] = std::bit_cast<int32_t>(2.0f);
  gCmpTrf.element(13) = 10.0f;
  float x = 0, y = 0, z = 0;
  gCmpTrf.flag = 0;
  NODXYZ(page, q, x, y, z);
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{0.5f, -1.0f, 2.0f}));
  gCmpTrf.flag = 1;
  NODXYZ(page, q, x, y, z);
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{10.5f, -1.0f, 2.0f}));
  // Past the page the words read as 0, and PAGS3 writes nothing.
  gCmpTrf.flag = 0;
  // Offset 15 places z at index 20, past the 20-word page; the words before it are still 0.
  NODXYZ(page, 15, x, y, z);
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  PAGS3(page, q, 44);
  EXPECT_EQ(PAGW3(page, q), 44);
  PAGS3(page, 18, 45);
  EXPECT_EQ(PAGW3(page, 18), 0);
}

}  // namespace
}  // namespace kvr
