// SPDX-License-Identifier: MIT
// The node and element pages composed from what the road keeps are byte for byte those the
// loaders build where the run holds no pages (ComposedLoaderPages: the loaders run with and
// without a holding), and a whole session's files are the same whether its run holds every
// page or passes the limit at its first (ComposedElementPages: both compose the node and
// element pages, past the limit too): for ids with gaps or in order, node ids with gaps or
// far apart, attributes that change, and ISYS words not 0 on the first node or element, on
// later ones only, scattered, or nowhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "dbinterface/dipnc.h"
#include "kvr7dbio.h"
#include "loaderfixture.h"
#include "modeldb/dbpage.h"
#include "modeldb/heldpages.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

struct ComposeCase {
  const char* name;
  int32_t elementStep;  // element id k is 1 + (k - 1) x step
  int32_t nodeStep;     // node id k is 1 + (k - 1) x step
  int32_t isysFrom;     // the first element with an ISYS word not 0 (0: none)
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class ComposedElementPages : public test::SessionFixture,
                             public ::testing::WithParamInterface<ComposeCase> {
 protected:
  static constexpr int32_t kSide = 40;  // elements along a side: pages of dataset 6 enough

  void TearDown() override {
    setHeldPageLimit(0);
    SessionFixture::TearDown();
  }

  static int32_t node(const ComposeCase& c, int32_t i, int32_t j) {
    return 1 + (i + (kSide + 1) * j) * c.nodeStep;
  }

  // A session writing the plate of case C with the page limit LIMIT (0: the default); the
  // bytes of PLATE.M71 and PLATE.V71.
  std::vector<std::string> session(const ComposeCase& c, int64_t limit) {
    std::remove(dir.file("PLATE.M71").c_str());
    std::remove(dir.file("PLATE.V71").c_str());
    setHeldPageLimit(limit);
    EXPECT_EQ(begin(kOutputDatabase), 0);
    EXPECT_EQ(header(1, 1, "PLATE", kA), 0);
    EXPECT_EQ(header(2, 1, "", kA), 0);
    for (int32_t j = 0; j <= kSide; ++j) {
      for (int32_t i = 0; i <= kSide; ++i) {
        int32_t ierr = -1;
        DICOR(node(c, i, j), static_cast<float>(i), static_cast<float>(j), 0.0f, 0, ierr, su(kA));
        EXPECT_EQ(ierr, 0);
      }
    }
    EXPECT_EQ(dilim(kA), 0);
    EXPECT_EQ(header(3, 1, "", kB), 0);
    for (int32_t e = 0; e < kSide * kSide; ++e) {
      const int32_t i = e % kSide;
      const int32_t j = e / kSide;
      const std::vector<int32_t> nodes = {node(c, i, j), node(c, i + 1, j), node(c, i + 1, j + 1),
                                          node(c, i, j + 1)};
      const int32_t isys = c.isysFrom > 0 && e + 1 >= c.isysFrom && e % 3 != 0 ? 1 + e % 5 : 0;
      int32_t ierr = -1;
      DITOP(1 + e * c.elementStep, kQU4, 1 + j % 3, 1 + i % 2, nodes, isys, ierr, su(kB));
      EXPECT_EQ(ierr, 0);
    }
    EXPECT_EQ(dilim(kB), 0);
    EXPECT_EQ(distp(), 0);
    EXPECT_EQ(heldPageStatistics().fellBack, limit > 0);
    return {test::readFile(dir.file("PLATE.M71")), test::readFile(dir.file("PLATE.V71"))};
  }
};

TEST_P(ComposedElementPages, AreThePagesTheLoaderBuilds) {
  const ComposeCase& c = GetParam();
  // A limit below a page: the run falls back at its first page, and still composes.
  const std::vector<std::string> built = session(c, 1);
  const std::vector<std::string> composed = session(c, 0);
  ASSERT_FALSE(built[1].empty());
  EXPECT_TRUE(composed[0] == built[0]) << "PLATE.M71";
  EXPECT_EQ(composed[1].size(), built[1].size());
  EXPECT_TRUE(composed[1] == built[1]) << "PLATE.V71";
}

INSTANTIATE_TEST_SUITE_P(
    Plates, ComposedElementPages,
    ::testing::Values(ComposeCase{"Consecutive", 1, 1, 0},
                      ComposeCase{"IdsWithGaps", 7, 3, 0},
                      ComposeCase{"IsysFromTheFirst", 1, 1, 1},
                      ComposeCase{"IsysLaterAndGaps", 2, 5, 777}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

// ---- The loaders' pages, composed and built ---------------------------------------------

// The ids of the nodes in the order sent, and where their ISYS words are not 0. Node k
// counts from 0; an id not above the one before is refused by the loader (299) after the
// pages before it are laid out.
struct NodeOrder {
  const char* name;
  std::function<int32_t(int32_t k)> id;
};
struct IsysPlacement {
  const char* name;
  std::function<int32_t(int32_t k)> isys;
};

constexpr int32_t kLoaderNodes = 700;  // 286 entries a page: pages 2 and 3 full, 4 not

const NodeOrder kNodeOrders[] = {
    {"Consecutive", [](int32_t k) { return 1 + k; }},
    {"FromFar", [](int32_t k) { return 90001 + k; }},
    {"WithGaps", [](int32_t k) { return 1 + 3 * k + k / 50 * 20; }},
    {"FarApart", [](int32_t k) { return 1 + k * 1000003; }},
    {"UnsortedOnThirdPage", [](int32_t k) { return k == 600 ? 5 : 1 + k; }},
    {"RepeatedOnSecondPage", [](int32_t k) { return k == 300 ? 300 : 1 + k; }},
};
const IsysPlacement kIsysPlacements[] = {
    {"FirstOnly", [](int32_t k) { return k == 0 ? 5 : 0; }},
    {"FirstAndLater", [](int32_t k) { return k == 0 || k % 97 == 3 ? 1 + k % 11 : 0; }},
    {"LaterOnly", [](int32_t k) { return k >= 290 ? 1 + k % 4 : 0; }},
    {"Scattered", [](int32_t k) { return k % 37 == 5 ? 999999 - k : 0; }},
    {"LastOnly", [](int32_t k) { return k == kLoaderNodes - 1 ? 7 : 0; }},
    {"AllZero", [](int32_t) { return 0; }},
};

// A case is listed by its name, not by the bytes of its functions.
void PrintTo(const NodeOrder& order, std::ostream* os) { *os << order.name; }
void PrintTo(const IsysPlacement& placement, std::ostream* os) { *os << placement.name; }

// What a load left: the loader's answers, the pages to compose it left, the words of
// dataset 5's and 6's pages as the run reads them, and the data file's bytes from page 2
// on after the close.
struct Loaded {
  int32_t nodesAnswer = -1;
  int32_t elementsAnswer = -1;
  int64_t nodePagesToCompose = 0;
  int64_t elementPagesToCompose = 0;
  std::vector<int32_t> read;
  std::string file;
};

class ComposedLoaderPages
    : public test::LoaderFixture,
      public ::testing::WithParamInterface<std::tuple<NodeOrder, IsysPlacement>> {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }
  void TearDown() override {
    endHeldPages(false);
    LoaderFixture::TearDown();
  }

  // The words of every page of dataset TYPE's chain from page FIRST, as PAGRD answers
  // them for that dataset.
  static std::vector<int32_t> chain(int32_t type, int32_t first) {
    std::vector<int32_t> words;
    DbPage w(DBLEVL.dataPageSize);
    for (int32_t p = first, n = 0; p > 0 && n < 100; p = w.word(4), ++n) {
      PAGRD(type, p, w);
      words.insert(words.end(), w.words().begin(), w.words().end());
    }
    return words;
  }

  // The nodes of ORDER and PLACEMENT loaded into the new database MODEL, and where they
  // load, a plate of beams between them with ISYS words of the same placement loaded
  // after; with COMPOSING the run holds pages, and the loaders keep what they load and
  // leave their pages to be composed from it.
  Loaded load(const std::string& model, const NodeOrder& order, const IsysPlacement& placement,
              bool composing) {
    Loaded r;
    createDatabase(model);
    if (composing) holdRoadPages();
    beginDataset(2);
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < kLoaderNodes; ++k) {
      ids.push_back(order.id(k));
      // As records, so that ids the record routine refuses reach the loader.
      StreamRecord rec;
      nodeRecord(rec, ids.back(), static_cast<float>(k), 0.5f * static_cast<float>(k % 9),
                 -0.0f, placement.isys(k));
      raw(rec.words());
    }
    endDataset();
    r.nodesAnswer = LoaderFixture::load(DIPNC);
    r.nodePagesToCompose = pagesToCompose(kNodeDataset);
    if (r.nodesAnswer == 0) {
      beginDataset(3);
      for (int32_t e = 0; e + 1 < kLoaderNodes; ++e) {
        const auto at = static_cast<std::size_t>(e);
        element(e % 5 == 4 ? 9000 + e : 1 + e, 11, {ids[at], ids[at + 1]}, 1 + e % 3, 1,
                placement.isys(e));
      }
      endDataset();
      r.elementsAnswer = LoaderFixture::load(DIPET);
      r.elementPagesToCompose = pagesToCompose(kElementDataset);
    }
    // A refused dataset is not recorded: its pages from page 2 on.
    r.read = chain(kNodeDataset, recorded(kNodeDataset) > 0 ? recorded(kNodeDataset) : 2);
    if (recorded(kElementDataset) > 0) {
      const std::vector<int32_t> elements = chain(kElementDataset, recorded(kElementDataset));
      r.read.insert(r.read.end(), elements.begin(), elements.end());
    }
    DBCLOS();
    endHeldPages(false);
    const std::string bytes = test::readFile(dir.file(model + ".V71"));
    const std::size_t pageBytes = 4 * static_cast<std::size_t>(DBLEVL.dataPageSize);
    r.file = bytes.size() > pageBytes ? bytes.substr(pageBytes) : "";
    return r;
  }
};

// The node and element pages composed from what the loaders keep are word for word those
// they build where the run holds no pages, read during the run and in the file: every
// node's ISYS word, the first's too, and its id, consecutive, with gaps or far apart; a
// refusal part way leaves the same pages in the file.
TEST_P(ComposedLoaderPages, AreThePagesTheLoadersBuild) {
  const auto& [order, placement] = GetParam();
  const Loaded built = load("BUILT", order, placement, false);
  const Loaded composed = load("COMPOSED", order, placement, true);
  EXPECT_EQ(composed.nodesAnswer, built.nodesAnswer);
  EXPECT_EQ(composed.elementsAnswer, built.elementsAnswer);
  EXPECT_EQ(built.nodePagesToCompose, 0);
  EXPECT_GT(composed.nodePagesToCompose, 0) << "the node pages are composed";
  if (built.nodesAnswer == 0) {
    EXPECT_EQ(built.elementPagesToCompose, 0);
    EXPECT_GT(composed.elementPagesToCompose, 0) << "the element pages are composed";
  }
  ASSERT_EQ(composed.read.size(), built.read.size());
  EXPECT_TRUE(composed.read == built.read) << "the pages read";
  ASSERT_EQ(composed.file.size(), built.file.size());
  EXPECT_TRUE(composed.file == built.file) << "the data file";
}

INSTANTIATE_TEST_SUITE_P(
    Loads, ComposedLoaderPages,
    ::testing::Combine(::testing::ValuesIn(kNodeOrders), ::testing::ValuesIn(kIsysPlacements)),
    [](const ::testing::TestParamInfo<std::tuple<NodeOrder, IsysPlacement>>& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace kvr
