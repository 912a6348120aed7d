// SPDX-License-Identifier: MIT
// The geometric constants' start values.
#include "geometry/geocon.h"

namespace kvr {
namespace {

constexpr int32_t kPi = 0x40490FDC;  // 3.1415930, one unit above the nearest float to pi

}  // namespace

void resetGeometryConstants() {
  GEOCON.word(1) = kPi;
  GEOCON.setReal(2, 0.01745329f);
  GEOCON.setReal(3, 0.001f);
  GEOCON.setReal(4, 0.001f);
  GEOCON.setReal(5, 1.0e-5f);
  GEOCON.setReal(6, 1.0e-7f);
  GEOCON.word(7) = 10;
  GEOCON.setReal(8, 15.0f);
  GEOCON.setReal(9, 165.0f);
  GEOCON.word(10) = 12;
}

}  // namespace kvr
