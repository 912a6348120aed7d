// SPDX-License-Identifier: MIT
#include "dbinterface/dipasm.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <fstream>
#include <vector>

#include "dbinterface/dbhdrr.h"
#include "dbinterface/dipmat.h"
#include "dbinterface/dipnc.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/dipasm.h"
#include "dbinterface/own/ldframe.h"
#include "dbinterface/own/reslvl.h"
#include "dbinterface/reslvl.h"
#include "loaderfixture.h"
#include "modeldb/cmptrf.h"
#include "modeldb/ctlwords.h"
#include "modeldb/own/cmptrf.h"
#include "platform/procid.h"

namespace kvr {
namespace {

using Matrix = std::array<float, 16>;

Matrix identity() {
  Matrix m{};
  for (size_t k : {0u, 5u, 10u, 15u}) m[k] = 1.0f;
  return m;
}
Matrix translationX(float x) {
  Matrix m = identity();
  m[12] = x;
  return m;
}
Matrix scale(float s) {
  Matrix m = identity();
  m[0] = m[5] = m[10] = s;
  return m;
}
// Matrices are 16 floats read as four columns, so x' = m[0]x + m[4]y + m[8]z + m[12]; with sine in
// m[1] and its negative in m[4], a 45 degree turn takes corner (0, 1, 0) to (-0.70711, 0.70711, 0)
// and corner (1, 1, 0) to (0, 1.41421, 0), the extremes the summary test expects.
Matrix rotationZ(double degrees) {
  const auto c = static_cast<float>(std::cos(degrees * M_PI / 180.0));
  const auto s = static_cast<float>(std::sin(degrees * M_PI / 180.0));
  Matrix m = identity();
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return m;
}

// Reinterprets each float as its int32 bit pattern, so matrices compare word for word against
// pages and records that hold them as integers, with exact equality and no tolerance.
std::vector<int32_t> bits(const Matrix& m) {
  std::vector<int32_t> w;
  for (float v : m) w.push_back(std::bit_cast<int32_t>(v));
  return w;
}

// One record of dataset 50 as make writes it: a {-1, id, flag} header followed by the 16 matrix
// words.
struct Transformation {
  int32_t id;
  int32_t flag;
  Matrix m;
};

// A component model: NODES nodes (the first eight at the corners of the unit box, the
// others at its centre), ELEMENTS elements, its transformations, its load-case counter;
// its summary record written unless SUMMARY is false.
struct Model {
  std::string name;
  int32_t nodes = 8;
  int32_t elements = 1;
  std::vector<Transformation> transformations;
  int32_t loadCases = 0;
  bool summary = true;
};

class Assembly : public test::LoaderFixture {
 protected:
  // The three globals are cleared after the fixture has started and again before it tears down, so
  // no test sees accumulator, transformation or walk state left by another.
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
    gAsmAcc = {};
    gCmpTrf = {};
    gResWlk = {};
  }
  void TearDown() override {
    gAsmAcc = {};
    gCmpTrf = {};
    gResWlk = {};
    LoaderFixture::TearDown();
  }

  // Builds, fills and closes one component database; nodes and elements are loaded only when NODES
  // is positive, so a model with zero nodes has neither dataset.
  static void make(const Model& m) {
    gDistat.modelState = 0;
    createDatabase(m.name);
    if (m.nodes > 0) {
      beginDataset(2);
      for (int32_t k = 1; k <= m.nodes; ++k) {
        // Corner coordinates come from the bits of k - 1: node 6 gives c = 5, binary 101, so it
        // sits at (1, 0, 1).
        const int32_t c = k - 1;
        if (k <= 8) {
          node(k, static_cast<float>(c & 1), static_cast<float>(c >> 1 & 1),
               static_cast<float>(c >> 2 & 1));
        } else {
          node(k, 0.5f, 0.5f, 0.5f);
        }
      }
      endDataset();
      ASSERT_EQ(load(DIPNC), 0);
      beginDataset(3);
      // Every element refers to nodes 1 to 4, so ELEMENTS only changes the count.
      for (int32_t id = 1; id <= m.elements; ++id) element(id, 9, {1, 2, 3, 4});
      endDataset();
      ASSERT_EQ(load(DIPET), 0);
    }
    if (!m.transformations.empty()) {
      beginDataset(50);
      for (const Transformation& t : m.transformations) {
        raw({-1, t.id, t.flag});
        raw(bits(t.m));
      }
      endDataset();
      ASSERT_EQ(load(DIPTRF), 0);
    }
    // Set before the summary is written, so both the summary and the control record get this
    // model's load-case count.
    gDicnt.loadCaseCount = m.loadCases;
    if (m.summary) {
      int32_t status = -1;
      writeModelSummary(gLdPage, gLdScr, gDicnt, status);
      ASSERT_EQ(status, 0);
    }
    S103WB(gDicnt.nodeCount, gDicnt.elementCount, m.loadCases);
    CRPUT(kModelClass);
    // Closing here leaves nothing open, so the next make or assembly call starts from a closed
    // database.
    DBCLOS();
  }

  // Creates the assembly NAME to build (model record word 1 = 2) as the model header
  // leaves it: the database open, its name the model given.
  static void assembly(const std::string& name) {
    // Closes whatever was open before the assembly file is created; the name is 20 code words and
    // the title 20 blank codes, with a largest-page buffer as scratch.
    DBCLOS();
    const std::vector<int32_t> n = test::codes(name, 20);
    const std::vector<int32_t> record = {2, 0, 0};
    const std::vector<int32_t> title(20, kBlankCode);
    std::vector<int32_t> buffer(kLargestPageWords);
    int32_t status = -1;
    FBCFIG(buffer, n, record, title, status);
    ASSERT_EQ(status, 0);
    // The model name, cleared counts and accumulator and build mode are the state DIPASM reads
    // when it runs.
    std::copy(n.begin(), n.end(), gDictl.modelGiven.words.begin());
    gDicnt = {};
    gAsmAcc = {};
    gDistat.modelState = kModelModeBuild;
  }

  // A component record is -1, 20 name words and NT, 22 words; in these tests NT = 0 takes no
  // transformations, a positive NT is followed by a record of that many ids, and -1 takes every
  // stored one.
  static std::vector<int32_t> component(const std::string& name, int32_t nt) {
    std::vector<int32_t> r = {-1};
    const std::vector<int32_t> c = test::codes(name, 20);
    r.insert(r.end(), c.begin(), c.end());
    r.push_back(nt);
    return r;
  }

  // Runs DIPASM over RECORDS on a new assembly NAME.
  static int32_t build(const std::string& name, const std::vector<std::vector<int32_t>>& records) {
    // Returns DIPASM's load status: 0 on success, otherwise the error number the tests compare.
    assembly(name);
    dataset(1, records);
    return load(DIPASM);
  }

  static int32_t record103(int32_t k) { return CTLREC.word(kModelClass, k); }
  static std::vector<int32_t> listPage(int32_t p) {
    std::vector<int32_t> w(kIndexPageSize);
    PAGRD(kComponentClass, p, w);
    return w;
  }
  // FROM is 1-based: slice(w, 6, 42) returns w[5] to w[46].
  static std::vector<int32_t> slice(const std::vector<int32_t>& w, int32_t from, int32_t n) {
    return {w.begin() + from - 1, w.begin() + from - 1 + n};
  }
  static std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

// Shared by several models: id 7 moves x by 1 with flag 4, id 3 doubles every axis with flag 5.
const Transformation kShift7{7, 4, translationX(1.0f)};
const Transformation kScale3{3, 5, scale(2.0f)};

TEST_F(Assembly, ComponentsListedWithTheirTransformationsAndOffsets) {
  // PART A and PART C store the same two transformations in opposite order, yet both select 7 then
  // 3, so their combined matrices match.
  make({"PART A", 8, 2, {kShift7, kScale3}, 3});
  make({"PART B", 9, 4, {}, 5});
  make({"PART C", 8, 1, {kScale3, kShift7}, 7});
  ASSERT_EQ(build("ASM", {component("PART A", 2), {7, 3}, component("PART B", 0),
                          component("PART C", 2), {7, 3}}),
            0);

  // M = T3 x T7: (1, 1, 1) moved by 7, then by 3; the third component's is current.
  const Matrix m = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1};
  // The flag left is that of id 3, the last one applied.
  EXPECT_EQ(CMPTRF.flag, 5);
  EXPECT_EQ(CMPTRF.m, m);
  float x = 1, y = 1, z = 1;
  XFMPNT(x, y, z);
  // (1, 1, 1) plus 1 in x is (2, 1, 1); doubled it is (4, 2, 2).
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{4, 2, 2}));

  const int32_t first = record103(54);
  ASSERT_GT(first, 0);
  const std::vector<int32_t> one = listPage(first);
  // A listed entry with transformations is 42 words: 20 name words, count 2, ids 7 and 3, flag 5,
  // 16 matrix words, then node and element offsets; the stored name has '-' where the given one
  // has a space.
  const std::vector<int32_t> partA = joined({test::codes("PART-A", 20), {2, 7, 3, 5}, bits(m), {0, 0}});
  EXPECT_EQ(slice(one, 6, 42), partA);
  // PART B's entry is 23 words, starting at its offsets 8 and 2, the node and element counts of
  // PART A before it.
  EXPECT_EQ(slice(one, 48, 23), joined({test::codes("PART-B", 20), {0, 8, 2}}));
  // Word 5 holds the last word used: 5 + 42 + 23 = 70 on the first page, and word 4 links to the
  // next page.
  EXPECT_EQ(one[4], 70);
  ASSERT_GT(one[3], 0);
  const std::vector<int32_t> two = listPage(one[3]);
  EXPECT_EQ(slice(two, 6, 42),
            joined({test::codes("PART-C", 20), {2, 7, 3, 5}, bits(m), {17, 6}}));
  EXPECT_EQ(two[3], 0);
  EXPECT_EQ(two[4], 47);

  // Totals over the three components: 8 + 9 + 8 = 25 nodes and 2 + 4 + 1 = 7 elements.
  EXPECT_EQ(record103(13), 25);
  EXPECT_EQ(record103(14), 7);
  EXPECT_EQ(record103(15), 3);

  // The walk finds the components by their stored names, with these offsets.
  std::vector<int32_t> page(kLargestPageWords), results(kLargestPageWords);
  const std::vector<std::array<int32_t, 2>> offsets = {{0, 0}, {8, 2}, {17, 6}};
  int32_t level = 0, found = 0, second = 0, done = 0, error = 0;
  // Each RESLVL call moves to the next component; after the third, one more call reports done, and
  // a call with level -1 returns no error.
  for (const auto& o : offsets) {
    RESLVL(page, results, 0, level, found, second, done, error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(done, 0);
    EXPECT_EQ(DBLEVL.nodeOffset, o[0]);
    EXPECT_EQ(DBLEVL.elementOffset, o[1]);
  }
  RESLVL(page, results, 0, level, found, second, done, error);
  EXPECT_EQ(done, 1);
  level = -1;
  RESLVL(page, results, 0, level, found, second, done, error);
  EXPECT_EQ(error, 0);
}

TEST_F(Assembly, SummaryBoundsTheMovedBoxes) {
  make({"BOX", 8, 1, {}, 0});
  make({"TURNED", 8, 1, {{1, 1, rotationZ(45.0)}}, 0});
  ASSERT_EQ(build("ASM", {component("BOX", 0), component("TURNED", 1), {1}}), 0);
  const int32_t first = recorded(kSummaryDataset);
  ASSERT_GT(first, 0);
  // Words 39 to 44 hold the minimum then the maximum x, y, z over both boxes: x down to -0.70711
  // and y up to 1.41421 come from the turned box, while z keeps the unit range.
  const DbPage p = page(first);
  EXPECT_EQ(p.word(10), 5001);
  const std::vector<float> want = {-0.70711f, 0.0f, 0.0f, 1.0f, 1.41421f, 1.0f};
  for (int32_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(std::bit_cast<float>(p.word(39 + k)), want[static_cast<size_t>(k)], 1.0e-5) << k;
  }
  // 16 nodes and 2 elements in all; the -1 in word 61 is read back below as the first node id.
  EXPECT_EQ(p.word(45), 16);
  EXPECT_EQ(p.word(46), 2);
  EXPECT_EQ(p.word(58), 0);
  EXPECT_EQ(p.word(61), -1);
  EXPECT_EQ(p.word(62), -1);

  int32_t status = -1;
  gDicnt = {};
  // As an opening reads them: the counts from record 103, the rest from the summary.
  DBCTRW(gDicnt.nodeCount, gDicnt.elementCount, gDicnt.loadCaseCount);
  DBHDRR(gLdPage, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gDicnt.nodeCount, 16);
  EXPECT_EQ(gDicnt.firstNodeId, -1);
  EXPECT_NEAR(gDicnt.minimum[0], -0.70711f, 1.0e-5);
}

TEST_F(Assembly, Refusals) {
  std::vector<Transformation> fifteen;
  // Fifteen transformations, ids 1 to 15, and fifteen copies of id 7 reach the refusal with error
  // 234 one way and the other.
  for (int32_t id = 1; id <= 15; ++id) fifteen.push_back({id, 1, translationX(1.0f)});
  make({"PART A", 8, 1, {kShift7, kScale3}, 0});
  make({"EMPTY", 0, 0, {}, 0});
  make({"NOSUM", 8, 1, {}, 0, false});
  make({"NOTRF", 8, 1, {}, 0});
  make({"MANY", 8, 1, fifteen, 0});
  std::vector<int32_t> ids15(15, 7);

  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> records;
    int32_t ierr;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"end record alone", {}, 226, errorLine(226, "DILIM")},
      {"no component files", {component("NOWHERE", 0)}, 226, errorLine(226, "DILIM", "NOWHERE")},
      {"no nodes", {component("EMPTY", 0)}, 226, errorLine(226, "DILIM", "EMPTY")},
      {"no summary", {component("NOSUM", 0)}, 227, errorLine(227, "DILIM", "NOSUM")},
      {"no transformations", {component("NOTRF", 2), {7, 3}}, 228, errorLine(228, "DILIM")},
      {"id 9 not stored", {component("PART A", 2), {7, 9}}, 228, errorLine(228, "DILIM")},
      {"all of fifteen", {component("MANY", -1)}, 234, errorLine(234, "DILIM")},
      {"fifteen ids", {component("PART A", 15), ids15}, 234, errorLine(234, "DILIM")},
  };
  int32_t k = 0;
  for (const Case& c : cases) {
    // Each case gets a new assembly name, so no refusal runs on a file an earlier case left
    // behind.
    const std::string name = "ASM" + std::to_string(++k);
    EXPECT_EQ(build(name, c.records), c.ierr) << c.what;
    EXPECT_EQ(messages().back(), c.line) << c.what;
    // Nothing listed, and the assembly is the database open again.
    EXPECT_EQ(record103(54), 0) << c.what;
    EXPECT_EQ(recorded(kSummaryDataset), 0) << c.what;
    int32_t held = 0;
    // Besides the error number and last message, a refusal must leave no component list, no
    // summary, and the assembly open and lockable.
    DBLOCK(1, held);
    EXPECT_EQ(held, 1) << c.what;
  }
}

TEST_F(Assembly, EveryStoredTransformationInStoredOrder) {
  make({"THREE", 8, 1, {{4, 1, translationX(1.0f)}, {8, 2, scale(3.0f)}, {2, 0, identity()}}, 0});
  ASSERT_EQ(build("ASM", {component("THREE", -1)}), 0);
  // With NT = -1 the entry holds 3, the stored ids 4, 8, 2 in stored order, the flag and the
  // matrix, starting after the 20 name words.
  const std::vector<int32_t> one = listPage(record103(54));
  // (x + 1) x 3: the translation first; the flag of the last, 0, stored as 1.
  const Matrix m = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 3, 0, 0, 1};
  EXPECT_EQ(slice(one, 26, 23), joined({{3, 4, 8, 2, 1}, bits(m), {0, 0}}));
}

TEST_F(Assembly, LockedOrSummarisedAssemblyRefused) {
  make({"PART A", 8, 1, {}, 0});
  assembly("LOCKED");
  DBCLOS();
  // The other process writes the assembly now: its id in word 18, and it holds the file's
  // lock.
  const int32_t other = 1;  // init: another process, alive
  {
    // Writes OTHER as word kLockWord of the closed assembly file at byte offset (kLockWord - 1) x
    // 4, then holds the file lock from outside for the scope below.
    std::fstream file("LOCKED.M71", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>((kLockWord - 1) * sizeof(int32_t)));
    file.write(reinterpret_cast<const char*>(&other), sizeof other);
    ASSERT_TRUE(file.good());
  }
  {
    test::ForeignLock writer("LOCKED.M71");
    ASSERT_TRUE(writer.held());
    dataset(1, {component("PART A", 0)});
    EXPECT_EQ(load(DIPASM), 272);
    // The refusal message names the process id found in that word.
    EXPECT_EQ(messages().back(), errorLine(272, "DILIM", other));
  }

  assembly("DONE");
  int32_t status = -1;
  // A summary already written on the new assembly makes DIPASM refuse it with 274 before any
  // component is read.
  writeModelSummary(gLdPage, gLdScr, Dicnt{}, status);
  ASSERT_EQ(status, 0);
  dataset(1, {component("PART A", 0)});
  EXPECT_EQ(load(DIPASM), 274);
  EXPECT_EQ(messages().back(), errorLine(274, "DILIM"));
}

}  // namespace
}  // namespace kvr
