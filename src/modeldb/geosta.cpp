// SPDX-License-Identifier: MIT
// The operations of GEOSTA for the floors above the model database.
#include "modeldb/geosta.h"

namespace kvr {

void setModelTolerance(float value) { GEOSTA.setReal(kGeoModelTolerance, value); }

ModelToleranceKept::~ModelToleranceKept() { GEOSTA.word(kGeoModelTolerance) = saved_; }

}  // namespace kvr
