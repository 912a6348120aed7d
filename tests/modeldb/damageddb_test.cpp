// SPDX-License-Identifier: MIT
// Opening databases whose index file was damaged: the walk of a looping chain ends.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "damageddbfixture.h"
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"

namespace kvr {
namespace {

using test::DamagedDbFixture;

using DamagedDb = DamagedDbFixture;

// Page 2 (the user levels) names itself as the next page, "NONAME" is renamed so that no
// entry stops the walk, and the next-page word of page 1 claims more and more pages.
TEST_F(DamagedDb, ALoopingChainEndsWithinTheIndexFile) {
  for (const int32_t nextPage : {3, 100000, INT_MAX}) {
    SCOPED_TRACE("next-page word " + std::to_string(nextPage));
    damaged({{2, 4, 2}, {2, 14, codeOf('X')}, {1, 6, nextPage}});
    EXPECT_EQ(open("M1"), 1);
    EXPECT_EQ(messageLines().back(), " E4300: Cannot re-configure database");
    EXPECT_GE(indexChainReads, 1);
    EXPECT_LE(indexChainReads, indexPages());
    DBCLOS();
    EXPECT_EQ(index(1, 18), 0);
  }
}

}  // namespace
}  // namespace kvr
