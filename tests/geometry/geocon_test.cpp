// SPDX-License-Identifier: MIT
#include "geometry/geocon.h"

#include <gtest/gtest.h>

#include "../runtime/settingsfixture.h"
#include "geometry/own/geocon.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

using GeoconStart = test::SettingsFixture;

TEST_F(GeoconStart, TheStartSetsTheGeometricConstants) {
  // Clearing the constants first means every value checked below must have been written by
  // resetGeometryConstants, not left over from start-up or an earlier test.
  gGeoCon = {};
  resetGeometryConstants();
  EXPECT_EQ(GEOCON.word(1), 0x40490FDC);
  const float reals[] = {0.01745329f, 0.001f, 0.001f, 1.0e-5f, 1.0e-7f};
  // Word k is checked against reals[k - 2], so words 2 to 6 match the five listed values in order.
  for (int32_t k = 2; k <= 6; ++k) EXPECT_EQ(GEOCON.real(k), reals[k - 2]) << k;
  // Words 7 and 10 are compared as integers, words 8 and 9 as reals.
  EXPECT_EQ(GEOCON.word(7), 10);
  EXPECT_EQ(GEOCON.real(8), 15.0f);
  EXPECT_EQ(GEOCON.real(9), 165.0f);
  EXPECT_EQ(GEOCON.word(10), 12);
}

}  // namespace
}  // namespace kvr
