// SPDX-License-Identifier: MIT
// The number of a named array (1..57 in the full model registry, as the handle words and
// the kArr constants of the record headers name them): a type of its own, so that a record
// number, a count or a store array number is never passed where an array is meant. The
// registry's words (REGHED) and the handle words (APPSTA) stay INTEGER words.
#pragma once

#include <cstdint>

namespace kvr {

enum class ArrayNo : int32_t {};

constexpr int32_t number(ArrayNo k) { return static_cast<int32_t>(k); }

}  // namespace kvr
