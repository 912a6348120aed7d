// SPDX-License-Identifier: MIT
// The geometric constants' start values.
#include "geometry/geocon.h"
#include "geometry/own/geocon.h"

namespace kvr {
namespace {

constexpr int32_t kPi = 0x40490FDC;  // 3.1415930, one unit above the nearest float to pi

}  // namespace

void resetGeometryConstants() {
  gGeoCon.word(1) = kPi;
  gGeoCon.setReal(2, 0.01745329f);
  gGeoCon.setReal(3, 0.001f);
  gGeoCon.setReal(4, 0.001f);
  gGeoCon.setReal(5, 1.0e-5f);
  gGeoCon.setReal(6, 1.0e-7f);
  gGeoCon.word(7) = 10;
  gGeoCon.setReal(8, 15.0f);
  gGeoCon.setReal(9, 165.0f);
  gGeoCon.word(10) = 12;
}

}  // namespace kvr
