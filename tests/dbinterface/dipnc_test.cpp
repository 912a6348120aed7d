// SPDX-License-Identifier: MIT
#include "dbinterface/dipnc.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "dbinterface/ldframe.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/ldframe.h"
#include "dbinterface/topent.h"
#include "loaderfixture.h"
#include "modeldb/dbpage.h"
#include "modeldb/heldpages.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/recwords.h"
#include "runtime/setget.h"

namespace kvr {
namespace {

class NodeLoader : public test::LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }

  // Nodes IDS at (id, 2 id, 3 id) through DICOR, loaded; IERR is answered.
  int32_t loadNodes(const std::vector<int32_t>& ids) {
    beginDataset(2);
    for (int32_t id : ids) node(id, float(id), float(2 * id), float(3 * id));
    endDataset();
    return load(DIPNC);
  }

  // The numbered setting of the neutral number format, read with the setting "LOW".
  int32_t numberFormatSetting() {
    test::writeFile(dir.file("quorin.ini"), "Quorin.Telvora.Neutral_file.Format: LOW\n");
    int32_t integer = -1;
    float real = 0;
    FixedText text(255);
    SETGET(2, integer, real, text, writtenFigures());
    return integer;
  }
};

TEST_F(NodeLoader, NodesGoIntoDatasetFiveWithTheirCounters) {
  beginDataset(2);
  node(1, 1.5f, -0.0f, 1e-40f, 0);
  node(2, -2.25f, 3e38f, 1e-45f, 7);
  node(3, 0, 0, 0);
  endDataset();
  ASSERT_EQ(load(DIPNC), 0);

  EXPECT_EQ(recorded(5), 2);
  const DbPage p = page(2);
  EXPECT_EQ((std::vector<int32_t>{p.word(1), p.word(2), p.word(3), p.word(4), p.word(5)}),
            (std::vector<int32_t>{0, 2, 5, -1, 59}));
  for (int32_t k = 6; k <= 38; ++k) EXPECT_EQ(p.word(k), 0) << "word " << k;
  EXPECT_EQ((std::vector<int32_t>{p.word(46), p.word(47), p.word(48), p.word(49), p.word(50),
                                  p.word(51), p.word(52)}),
            (std::vector<int32_t>{0, 2, 2, 7, std::bit_cast<int32_t>(-2.25f),
                                  std::bit_cast<int32_t>(3e38f), std::bit_cast<int32_t>(1e-45f)}));
  EXPECT_EQ(p.word(40), 1);
  EXPECT_EQ(p.word(43), std::bit_cast<int32_t>(1.5f));
  EXPECT_EQ(p.word(44), std::bit_cast<int32_t>(-0.0f)) << "REALs move bit for bit";
  EXPECT_EQ(p.word(60), 0) << "nothing past the last word used";
  const DbPage first = page(1);
  EXPECT_EQ(first.word(6), 3) << "the data file's next-page word";
  EXPECT_EQ(first.word(7), 0) << "its free-page head";

  EXPECT_EQ(gDicnt.nodeCount, 3);
  EXPECT_EQ(gDicnt.nodeCountCopy, 3);
  EXPECT_EQ(gDicnt.lastNodeId, 3);
  EXPECT_EQ(gDicnt.firstNodeId, 1);
  EXPECT_EQ(gDicnt.coordinatesLoaded, 1);
  EXPECT_EQ(numberFormatSetting(), 0);
}

TEST_F(NodeLoader, IdsThatSkipANumberMakeTheFirstNodeIdMinusOne) {
  ASSERT_EQ(loadNodes({1, 2, 4}), 0);
  EXPECT_EQ(gDicnt.firstNodeId, -1);
  EXPECT_EQ(gDicnt.lastNodeId, 4);
}

TEST_F(NodeLoader, HighestNodeAboveTheLowFormatAsksForTheWideOne) {
  ASSERT_EQ(loadNodes({1, 12000}), 0);
  EXPECT_EQ(numberFormatSetting(), 1);
}

// A coordinate below the minimum lowers it, one above the maximum raises it; one equal to
// an extent, or inside, changes nothing.
TEST_F(NodeLoader, ExtentsFollowEachCoordinate) {
  beginDataset(2);
  node(1, 1, 1, 1);
  node(2, 0, 2, 1);
  node(3, 0, 2, 1);
  endDataset();
  ASSERT_EQ(load(DIPNC), 0);
  EXPECT_EQ(gDicnt.minimum, (std::array<float, 3>{0, 1, 1}));
  EXPECT_EQ(gDicnt.maximum, (std::array<float, 3>{1, 2, 1}));
}

// 286 entries of 7 words fill a page of 2040 from word 39 exactly; the next one starts a
// new page, and the walk finds it there.
TEST_F(NodeLoader, PagesChainWhenTheNextEntryDoesNotFit) {
  std::vector<int32_t> ids(286);
  for (int32_t k = 0; k < 286; ++k) ids[static_cast<std::size_t>(k)] = k + 1;
  ASSERT_EQ(loadNodes(ids), 0);
  EXPECT_EQ(page(2).word(5), 2040);
  EXPECT_EQ(page(2).word(4), -1);

  createDatabase("beam2");
  ids.push_back(287);
  ASSERT_EQ(loadNodes(ids), 0);
  const DbPage second = page(2);
  const DbPage third = page(3);
  EXPECT_EQ(second.word(4), 3);
  EXPECT_EQ(second.word(5), 2040);
  EXPECT_EQ(third.word(4), -1);
  EXPECT_EQ(third.word(5), 45);
  EXPECT_EQ(third.word(1), 0);

  EntryCursor cursor(gLdPage, kNodeDataset);
  while (cursor.atEntry() && cursor.nodeId() != 287) cursor.next();
  ASSERT_TRUE(cursor.atEntry());
  EXPECT_EQ(cursor.nodeSequence(), 287);
  EXPECT_EQ(DBLEVL.slotPage(2), 3);
  EXPECT_FALSE(cursor.next());
}

// A walk that reads held pages where they are held takes the page it stands on into slot
// 2 when it asks: the same entry, read there with one more read of the page, and the walk
// goes on from it; the next page is read where it is held again. Asked where the page is
// in the slot already, nothing moves.
TEST_F(NodeLoader, AWalkReadingInPlaceTakesItsPageIntoTheSlotWhenAsked) {
  struct EndHolding {
    ~EndHolding() { endHeldPages(true); }
  } endHolding;
  holdRoadPages();
  constexpr int32_t kNodes = 600;  // pages 2 and 3 full (286 entries each), page 4 not
  std::vector<int32_t> ids(kNodes);
  for (int32_t k = 0; k < kNodes; ++k) ids[static_cast<std::size_t>(k)] = k + 1;
  ASSERT_EQ(loadNodes(ids), 0);
  // The loader's pages are composed from its nodes when read: each written once is held.
  for (int32_t page = 2; page <= 4; ++page) {
    DbPage words(DBLEVL.dataPageSize);
    PAGRD(kNodeDataset, page, words);
    PAGWR(kNodeDataset, page, words);
  }
  struct Case {
    EntryCursor::Reading reading;
    int32_t reads;  // pages read: three, and one more for the page taken into the slot
  };
  for (const Case c : {Case{EntryCursor::Reading::HeldInPlace, 4}, Case{EntryCursor::Reading::IntoSlot, 3}}) {
    dropSlotClaim();
    int32_t reads = 0;
    setPageReadObserver([&](int32_t, int32_t) { ++reads; });
    EntryCursor cursor(gLdPage, kNodeDataset, c.reading);
    std::vector<int32_t> walked;
    int32_t inSlot = 0;
    for (int32_t n = 0; cursor.atEntry(); cursor.next(), ++n) {
      if (n == 100) {
        const int32_t id = cursor.nodeId();
        const int32_t q = cursor.q();
        const bool wasInSlot = cursor.words().data() == gLdPage.data();
        cursor.intoSlot();
        EXPECT_EQ(cursor.nodeId(), id);
        EXPECT_EQ(cursor.q() - q, wasInSlot ? 0 : DBLEVL.slotOffset(2) - 1);
      }
      if (cursor.words().data() == gLdPage.data()) ++inSlot;
      walked.push_back(cursor.nodeId());
    }
    setPageReadObserver(nullptr);
    dropSlotClaim();
    EXPECT_EQ(walked, ids);
    EXPECT_EQ(reads, c.reads);
    // In place: the rest of page 2 from entry 100 on, in the slot.
    EXPECT_EQ(inSlot, c.reading == EntryCursor::Reading::IntoSlot ? kNodes : 286 - 100);
  }
}

// Each refusal answers its code, writes its line and leaves dataset 5 unrecorded.
TEST_F(NodeLoader, Refusals) {
  struct Case {
    const char* what;
    std::function<void()> send;
    bool cut;
    int32_t code;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"descending ids", [] { rawNode(2); rawNode(1); }, false, 299,
       " DI299 : DIPNC : *** PREVIOUS ERROR NOT SUCCESSFULLY DETECTED ***   : (      60"
       "            )"},
      {"node 0", [] { rawNode(0); }, false, 299, errorLine(299, "DIPNC", 54)},
      {"an id equal to the one before", [] { rawNode(5); rawNode(5); }, false, 299,
       errorLine(299, "DIPNC", 60)},
      {"only the end record", [] {}, false, 299, errorLine(299, "DIPNC", 500)},
      {"a stream cut before its end", [] { rawNode(1); rawNode(2); }, true, 225,
       errorLine(225, "DILIM", unit(kA))},
  };
  for (const Case& c : cases) {
    beginDataset(2);
    c.send();
    if (c.cut) {
      cutDataset();
    } else {
      endDataset();
    }
    EXPECT_EQ(load(DIPNC), c.code) << c.what;
    EXPECT_EQ(messages().back(), c.line) << c.what;
    EXPECT_EQ(recorded(5), 0) << c.what;
    EXPECT_EQ(gDicnt.coordinatesLoaded, 0) << c.what;
  }
}

class ElementLoader : public test::LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }
};

// Type 21 (a four-node line) stores its record nodes 11 12 13 14 as 11 14 12 13, at every
// second word in the short entries and at every fifth in the long ones of layout 5000;
// TOPNOD reads them back in both.
TEST_F(ElementLoader, NodesStandInTheStoredOrderForEitherLayout) {
  struct Case {
    int32_t layout;
    int32_t length;
    std::vector<int32_t> nodeWords;
  };
  for (const Case& c : {Case{5006, 15, {8, 10, 12, 14}}, Case{5000, 30, {11, 16, 21, 26}}}) {
    createDatabase("layout" + std::to_string(c.layout));
    gDbLevl.recordLayout = c.layout;
    ELTBLD(c.layout);
    beginDataset(3);
    element(7, 21, {11, 12, 13, 14}, 1, 2, 0);
    element(8, 21, {1, 2, 3, 4});
    endDataset();
    ASSERT_EQ(load(DIPET), 0) << c.layout;
    const DbPage p = page(2);
    const int32_t q = 39;
    EXPECT_EQ((std::vector<int32_t>{p.word(q), p.word(q + 1), p.word(q + 2), p.word(q + 3),
                                    p.word(q + 4), p.word(q + 5), p.word(q + 6)}),
              (std::vector<int32_t>{7, 1, 21, 1, 2, 0, 3}))
        << c.layout;
    std::vector<int32_t> stored;
    for (int32_t w : c.nodeWords) stored.push_back(p.word(q + w - 1));
    EXPECT_EQ(stored, (std::vector<int32_t>{11, 14, 12, 13})) << c.layout;
    for (int32_t w : c.nodeWords) EXPECT_EQ(p.word(q + w), 0) << c.layout << " after " << w;
    std::vector<int32_t> read;
    for (int32_t k = 1; k <= 4; ++k) read.push_back(TOPNOD(p.words(), q, k));
    EXPECT_EQ(read, (std::vector<int32_t>{11, 14, 12, 13})) << c.layout;
    EXPECT_EQ(ENTW3(p.words(), q), 1);
    EXPECT_EQ(p.word(q + c.length), 8) << "the next entry starts " << c.length << " words on";
    EXPECT_EQ(p.word(5), 38 + 2 * c.length);
  }
}

// Elements need not ascend: 5, 3, 4 load, with the counters of a two-dimensional model.
TEST_F(ElementLoader, CountersOfUnorderedElements) {
  EXPECT_TRUE(EntryCursor(gLdPage, kElementDataset).missing());
  gDicnt.highestElementId = 99;
  gDicnt.threeDimensional = 1;
  gDicnt.largestNodeCount = 20;
  beginDataset(3);
  element(5, 9, {1, 2, 3, 4});
  element(3, 9, {2, 3, 4, 5});
  element(4, 9, {3, 4, 5, 6});
  endDataset();
  ASSERT_EQ(load(DIPET), 0);
  EXPECT_EQ(recorded(6), 2);
  EXPECT_EQ(gDicnt.elementCount, 3);
  EXPECT_EQ(gDicnt.elementCountCopy, 3);
  EXPECT_EQ(gDicnt.highestElementId, 5);
  EXPECT_EQ(gDicnt.firstElementId, -1);
  EXPECT_EQ(gDicnt.twoDimensional, 1);
  EXPECT_EQ(gDicnt.threeDimensional, 0) << "cleared at the start";
  EXPECT_EQ(gDicnt.oneDimensional, 0);
  EXPECT_EQ(gDicnt.largestNodeCount, 4) << "cleared at the start";
  EXPECT_EQ(gDicnt.topologyLoaded, 1);

  // The walk over them, with the element numbering offset of an assembly component.
  gDbLevl.numberingMode = 2;
  gDbLevl.elementOffset = 100;
  EntryCursor cursor(gLdPage, kElementDataset);
  std::vector<int32_t> ids, sequence;
  for (; cursor.atEntry(); cursor.next()) {
    ids.push_back(cursor.elementId());
    sequence.push_back(cursor.elementSequence());
    EXPECT_EQ(cursor.elementType(), 9);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 3, 4}));
  EXPECT_EQ(sequence, (std::vector<int32_t>{101, 102, 103}));
  EXPECT_FALSE(cursor.next()) << "past the last entry it stays at \"not found\"";
  EXPECT_EQ(stdoutLines(), std::vector<std::string>{}) << "no page 0 was read";
}

TEST_F(ElementLoader, Refusals) {
  struct Case {
    const char* what;
    std::function<void()> send;
    int32_t location;
  };
  const std::vector<Case> cases = {
      {"a point element", [] { rawElement(1, 20, {1}); }, 320},
      {"a type that is no element", [] { rawElement(1, 17, {}); }, 320},
      {"a node 0", [] { rawElement(1, 9, {1, 2, 0, 4}); }, 360},
      {"after a good element, a node below 0",
       [] { rawElement(1, 9, {1, 2, 3, 4}); rawElement(2, 11, {-1, 2}); }, 360},
      {"no element", [] {}, 550},
  };
  for (const Case& c : cases) {
    beginDataset(3);
    c.send();
    endDataset();
    EXPECT_EQ(load(DIPET), 299) << c.what;
    EXPECT_EQ(messages().back(), errorLine(299, "DIPET", c.location)) << c.what;
    EXPECT_EQ(recorded(6), 0) << c.what;
    EXPECT_EQ(gDicnt.topologyLoaded, 0) << c.what;
  }
}

}  // namespace
}  // namespace kvr
