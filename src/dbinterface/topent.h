// SPDX-License-Identifier: MIT
// The small readers of a stored element entry of the topology dataset.
//
// Node k of an element entry stands at word 6 + 2k, or at word 6 + k x (3w + 2) when the
// database's record-layout word is 5000 (the long entries; w the integer words per REAL).
// The nodes stand in the stored order of their element type (ELNORD, modeldb/elnord.h).
#pragma once

#include <cstdint>
#include <span>

namespace kvr {

// The word of an element entry that holds its node K, for the record-layout word in
// force (DBLEVL).
int32_t topologyNodeWord(int32_t k);

// Node K of the element entry whose first word is word Q of PAGE.
int32_t TOPNOD(std::span<const int32_t> page, int32_t q, int32_t k);

// Word Q + 3 of PAGE: for an element entry beginning at Q, its IEATT1.
int32_t ENTW3(std::span<const int32_t> page, int32_t q);

}  // namespace kvr
