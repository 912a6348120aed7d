// SPDX-License-Identifier: MIT
// The text lengths of the query entries of the model database that the reading road
// exports: the descriptor records (descriptors.h) and the set name of USET2 (uset2.h).
#pragma once

#include <cstdint>

namespace kvr {

// The length of one descriptor record of MATDSC and PHYDSC.
inline constexpr int32_t kMATDSCRecordLength = 255;

// The length of the set name that the set-member entry (USET2) writes.
inline constexpr int32_t kUSET2NameLength = 8;

}  // namespace kvr
