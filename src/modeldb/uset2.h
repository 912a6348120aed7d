// SPDX-License-Identifier: MIT
// The host's member list of one kind of a set (USET2), which the reading road exports and
// the connection chains read (LNCHAN).
#pragma once

#include <cstdint>
#include <span>

#include "modeldb/qrylen.h"
#include "runtime/ftext.h"

namespace kvr {

// The members of KIND of set SET (the host's number: the store's less one) into
// MEMBERS(1..COUNT) in block order, at most SIZE of them, and the set's name into NAME
// (kUSET2NameLength characters). STATUS 0; 2 no such set; 3 no set in the model, a set
// whose member kind is another, or no member of KIND; 9 more members than SIZE (the first
// SIZE of them written).
void USET2(const int32_t& set, const int32_t& kind, FText name, std::span<int32_t> members,
           const int32_t& size, int32_t& count, int32_t& status);

}  // namespace kvr
