// SPDX-License-Identifier: MIT
// The services of the set and neighbour walks in a session: the list store's cursor that a
// session start empties, and the element of a point. The set member writers and the list
// store themselves are the model database's (tests/modeldb/setlists_test.cpp).
#include <array>
#include <vector>

#include "modeldb/facsrc.h"
#include "../modeldb/liststore.h"
#include "modelquery/setlst.h"
#include "queryfixture.h"

namespace kvr::test {
namespace {

class Lists : public QuerySession {
 protected:
  void SetUp() override {
    QuerySession::SetUp();
    start();
  }
};

TEST_F(Lists, TheSessionStartEmptiesTheCursor) {
  const int32_t a = newList({3, 4});
  int32_t position = a;
  ASSERT_EQ(facsrc(kListStart, position, 0).status, 0);
  ASSERT_EQ(open(model, 2 * kN), 0);
  EXPECT_EQ(facsrc(kListRead, position, 1).status, 1);
}

TEST_F(Lists, TheElementOfAPoint) {
  struct Case {
    int32_t point, first, last, type;
  };
  const Case cases[] = {
      {1, 0, 0, 20},  // no element
      {8, 4, 4, 20},
      {0, 0, 0, 0},  // no point
      {QueryModel::kAllPoints + 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t first = -1, last = -1, type = -1;
    PNTELM(c.point, first, last, type);
    EXPECT_EQ(first, c.first) << c.point;
    EXPECT_EQ(last, c.last) << c.point;
    EXPECT_EQ(type, c.type) << c.point;
  }
  // An element above the highest: none.
  std::array<int32_t, kPointWords> p{};
  RECIO(RecordIo::Read, kArrPoints, 8, p);
  p[4] = -(QueryModel::kAllElements + 1);
  RECIO(RecordIo::Write, kArrPoints, 8, p);
  int32_t first = -1, last = -1, type = -1;
  PNTELM(8, first, last, type);
  EXPECT_EQ(first + last + type, 0);
  p[4] = -3;  // taken in absolute value
  RECIO(RecordIo::Write, kArrPoints, 8, p);
  PNTELM(8, first, last, type);
  EXPECT_EQ(first, 3);
}

}  // namespace
}  // namespace kvr::test
