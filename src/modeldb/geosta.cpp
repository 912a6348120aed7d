// SPDX-License-Identifier: MIT
// The operations of GEOSTA for the floors above the model database.
#include "modeldb/geosta.h"
#include "modeldb/own/geosta.h"

namespace kvr {

ConstructionTolerance::ConstructionTolerance(float tolerance)
    : saved_(gGeoSta.word(kGeoModelTolerance)) {
  gGeoSta.setReal(kGeoModelTolerance, tolerance);
}

ConstructionTolerance::~ConstructionTolerance() { gGeoSta.word(kGeoModelTolerance) = saved_; }

}  // namespace kvr
