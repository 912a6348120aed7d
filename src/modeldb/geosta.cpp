// SPDX-License-Identifier: MIT
// The operations of GEOSTA for the floors above the model database.
#include "modeldb/geosta.h"
#include "modeldb/own/geosta.h"

namespace kvr {

void setModelTolerance(float value) { gGeoSta.setReal(kGeoModelTolerance, value); }

ModelToleranceKept::~ModelToleranceKept() { gGeoSta.word(kGeoModelTolerance) = saved_; }

}  // namespace kvr
