// SPDX-License-Identifier: MIT
#include "dbinterface/dbhdrr.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/ldframe.h"
#include "loaderfixture.h"
#include "modeldb/cmptrf.h"
#include "modeldb/own/cmptrf.h"
#include "modeldb/own/dblevl.h"

namespace kvr {
namespace {

// Each test starts on a freshly created database, so the summary dataset has no record until a
// test writes one.
class Summary : public test::LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }

  // A summary whose every counter differs from the others.
  static Dicnt distinct() {
    // Each counter is set to the number of the page word it is expected to occupy (nodeCount 45
    // through secondConnectivityCount 57, then lastNodeId 59 to firstElementId 62), so a counter
    // stored one word off shows up as a wrong number.
    Dicnt d;
    d.minimum = {-1.5f, -2.5f, -3.5f};
    d.maximum = {1.5f, 2.5f, 3.5f};
    d.nodeCount = 45;
    d.elementCount = 46;
    d.loadCaseCount = 47;
    d.oneDimensional = 48;
    d.twoDimensional = 49;
    d.threeDimensional = 50;
    d.coordinatesLoaded = 51;
    d.nodeCountCopy = 52;
    d.topologyLoaded = 53;
    d.elementCountCopy = 54;
    d.firstConnectivityCount = 55;
    d.largestNodeCount = 56;
    d.secondConnectivityCount = 57;
    d.lastNodeId = 59;
    d.highestElementId = 60;
    d.firstNodeId = 61;
    d.firstElementId = 62;
    return d;
  }

  // Compares the fields one by one rather than the whole struct, so a failure names the field that
  // differs.
  static void expectSame(const Dicnt& a, const Dicnt& b) {
    EXPECT_EQ(a.minimum, b.minimum);
    EXPECT_EQ(a.maximum, b.maximum);
    EXPECT_EQ(a.nodeCount, b.nodeCount);
    EXPECT_EQ(a.elementCount, b.elementCount);
    EXPECT_EQ(a.loadCaseCount, b.loadCaseCount);
    EXPECT_EQ(a.oneDimensional, b.oneDimensional);
    EXPECT_EQ(a.twoDimensional, b.twoDimensional);
    EXPECT_EQ(a.threeDimensional, b.threeDimensional);
    EXPECT_EQ(a.coordinatesLoaded, b.coordinatesLoaded);
    EXPECT_EQ(a.nodeCountCopy, b.nodeCountCopy);
    EXPECT_EQ(a.topologyLoaded, b.topologyLoaded);
    EXPECT_EQ(a.elementCountCopy, b.elementCountCopy);
    EXPECT_EQ(a.firstConnectivityCount, b.firstConnectivityCount);
    EXPECT_EQ(a.largestNodeCount, b.largestNodeCount);
    EXPECT_EQ(a.secondConnectivityCount, b.secondConnectivityCount);
    EXPECT_EQ(a.lastNodeId, b.lastNodeId);
    EXPECT_EQ(a.highestElementId, b.highestElementId);
    EXPECT_EQ(a.firstNodeId, b.firstNodeId);
    EXPECT_EQ(a.firstElementId, b.firstElementId);
  }
};

TEST_F(Summary, WrittenAtItsWordsAndReadBack) {
  const Dicnt d = distinct();
  int32_t status = -1;
  writeModelSummary(gLdPage, gLdScr, d, status);
  ASSERT_EQ(status, 0);
  const int32_t first = recorded(kSummaryDataset);
  ASSERT_GT(first, 0);
  const DbPage p = page(first);
  // Word 4 is -1 because the record ends the page chain, and word 5 is 62 because word 62 is the
  // last one used on the page.
  EXPECT_EQ(p.word(10), 5001);
  EXPECT_EQ(p.word(4), -1);
  EXPECT_EQ(p.word(5), 62);
  const std::vector<float> extents = {-1.5f, -2.5f, -3.5f, 1.5f, 2.5f, 3.5f};
  for (int32_t k = 0; k < 6; ++k) {
    // The six extent words run from 39 to 44, the three minima first and then the three maxima.
    EXPECT_EQ(std::bit_cast<float>(p.word(39 + k)), extents[static_cast<size_t>(k)]) << k;
  }
  // Every counter stands at the word of its own number; word 58 is 0.
  for (int32_t k = 45; k <= 62; ++k) EXPECT_EQ(p.word(k), k == 58 ? 0 : k) << k;
  // Words 11 to 38 are never written by the summary, so they must stay zero.
  for (int32_t k = 11; k <= 38; ++k) EXPECT_EQ(p.word(k), 0) << k;

  // A second writer leaves the first record alone.
  Dicnt other;
  writeModelSummary(gLdPage, gLdScr, other, status);
  // A status of 1 means a record already exists; word 45 still holding 45 rather than other's zero
  // shows nothing was overwritten.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(recorded(kSummaryDataset), first);
  EXPECT_EQ(page(first).word(45), 45);

  // The node count, the element count and the load-case counter are the ones record 103
  // gave before: an append's counter must not fall back to the display build's.
  gDicnt = {};
  gDicnt.nodeCount = 3;
  gDicnt.elementCount = 4;
  gDicnt.loadCaseCount = 5;
  gDbLevl.nodeOffset = 7;
  gDbLevl.elementOffset = 8;
  gCmpTrf.flag = 1;
  // Reading the record replaces every counter but the first three, which keep the 3, 4 and 5 set
  // just before; the offsets and the flag are reset to 0.
  DBHDRR(gLdPage, status);
  EXPECT_EQ(status, 0);
  Dicnt expected = d;
  expected.nodeCount = 3;
  expected.elementCount = 4;
  expected.loadCaseCount = 5;
  expectSame(gDicnt, expected);
  EXPECT_EQ(DBLEVL.nodeOffset, 0);
  EXPECT_EQ(DBLEVL.elementOffset, 0);
  EXPECT_EQ(CMPTRF.flag, 0);
}

TEST_F(Summary, OlderRecordHasNoIds) {
  int32_t status = -1;
  writeModelSummary(gLdPage, gLdScr, distinct(), status);
  ASSERT_EQ(status, 0);
  const int32_t first = recorded(kSummaryDataset);
  DbPage p = page(first);
  // Marking the page 5000 at word 10 and writing it back makes the reader treat it as the older
  // layout.
  p.word(10) = 5000;
  PAGWR(kSummaryDataset, first, p.words());
  gDicnt = {};
  DBHDRR(gLdPage, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gDicnt.oneDimensional, 48);
  EXPECT_EQ(gDicnt.secondConnectivityCount, 57);
  EXPECT_EQ(gDicnt.lastNodeId, 0);
  EXPECT_EQ(gDicnt.highestElementId, 0);
  // With the older layout only words up to 57 are read: the last ids come back as 0 and the first
  // ids as -1.
  EXPECT_EQ(gDicnt.firstNodeId, -1);
  EXPECT_EQ(gDicnt.firstElementId, -1);
}

TEST_F(Summary, MissingRecordAnswersOne) {
  gDicnt = distinct();
  gDbLevl.nodeOffset = 7;
  int32_t status = -1;
  DBHDRR(gLdPage, status);
  // When no record exists the status is 1, and gDicnt and the node offset keep their earlier
  // values.
  EXPECT_EQ(status, 1);
  expectSame(gDicnt, distinct());
  EXPECT_EQ(DBLEVL.nodeOffset, 7);
  // Clears the offset so the value 7 does not carry over into later tests.
  gDbLevl.nodeOffset = 0;
}

}  // namespace
}  // namespace kvr
