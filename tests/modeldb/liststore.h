// SPDX-License-Identifier: MIT
// The chained list store of array 17 as the tests drive it (FACSRC): one call with the
// values given, a new list, the first entries of a list. For the list store's own tests
// and for those of the walks that use it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modeldb/facsrc.h"

namespace kvr::test {

// What FACSRC answers: the count out, the status and the values after the call.
struct ListAnswer {
  int32_t count = -9;
  int32_t status = -9;
  std::vector<int32_t> values;
};

// FACSRC with the VALUES given.
inline ListAnswer facsrc(int32_t op, int32_t& position, int32_t count,
                         std::vector<int32_t> values = std::vector<int32_t>(8, -5)) {
  ListAnswer a;
  FACSRC(op, position, count, values, a.count, a.status);
  a.values = values;
  return a;
}

// A new list of ENTRIES; its position.
inline int32_t newList(std::vector<int32_t> entries) {
  int32_t position = 0;
  EXPECT_EQ(facsrc(kListWrite, position, static_cast<int32_t>(entries.size()), entries).status,
            0);
  return position;
}

// Reads N entries from the start of the list at POSITION.
inline ListAnswer readList(int32_t position, int32_t n) {
  EXPECT_EQ(facsrc(kListStart, position, 0).status, 0);
  return facsrc(kListRead, position, n);
}

}  // namespace kvr::test
