// SPDX-License-Identifier: MIT
// The object of GEOSTA (modeldb/geosta.h), which the model database's code writes.
#pragma once

#include "modeldb/geosta.h"

namespace kvr {

inline GeoSta gGeoSta;

}  // namespace kvr
