// SPDX-License-Identifier: MIT
// Element node orders and the orientation test, with node coordinates in the full model
// registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <span>
#include <type_traits>
#include <vector>

#include "modeldb/elnord.h"
#include "modeldb/elttab.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/modcnt.h"
#include "modelfixture.h"
#include "runtime/machcn.h"
#include "runtime/own/machcn.h"

namespace kvr {
namespace {

using List = std::vector<int32_t>;

// Returns N consecutive values starting at FROM. For example, iota(4) is 1 2 3 4 and iota(3, 101)
// is 101 102 103.
List iota(int32_t n, int32_t from = 1) {
  List l(static_cast<size_t>(n));
  std::iota(l.begin(), l.end(), from);
  return l;
}

// Runs one of the reordering routines on a copy of IN for one shape code. It returns only the
// first SHPNOD positions and leaves the routine's status in STAT.
List run(void (*f)(std::span<const int32_t>, ShapeCode, std::span<int32_t>, int32_t&), List in,
         int32_t shape, int32_t& stat) {
  // Every output slot starts at -7, so any position the routine never writes shows up as -7 in the
  // comparison.
  List out(kMaxElementNodes, -7);
  // The input is padded with zeros to kMaxElementNodes, so the routine always gets a full-length
  // list whatever the shape.
  in.resize(kMaxElementNodes);
  f(in, ShapeCode{shape}, out, stat);
  // The output is cut to the shape's node count. The max with 0 makes a code with no shape, where
  // SHPNOD gives 0, come back as an empty list.
  out.resize(static_cast<size_t>(std::max(SHPNOD(ShapeCode{shape}), 0)));
  return out;
}

TEST(ElementOrder, PermutationsTableByTable) {
  int32_t stat = -1;
  struct Case {
    int32_t shape;
    List edgeWalk;  // ELRORD of 1..n
    List cornerFirst;  // ELNPRM of 1..n
  };
  // Each row holds a shape code and what ELRORD and ELNPRM make of the list 1..n. For shape 42,
  // both routines swap the last two of four nodes, giving 1 2 4 3.
  const Case cases[] = {
      {28, {1, 5, 6, 2, 7, 8, 3, 9, 10, 11, 13, 15, 12, 14, 16, 4},
       {1, 4, 7, 16, 2, 3, 5, 6, 8, 9, 10, 13, 11, 14, 12, 15}},
      {29, {1, 7, 8, 2, 9, 10, 3, 11, 12, 19, 21, 23, 20, 22, 24, 4, 13, 14, 5, 15, 16, 6, 17, 18},
       {1, 4, 7, 16, 19, 22, 2, 3, 5, 6, 8, 9, 17, 18, 20, 21, 23, 24, 10, 13, 11, 14, 12, 15}},
      {30, {1, 9, 10, 2, 11, 12, 3, 13, 14, 4, 15, 16, 25, 27, 29, 31,
            26, 28, 30, 32, 5, 17, 18, 6, 19, 20, 7, 21, 22, 8, 23, 24},
       {1, 4, 7, 10, 21, 24, 27, 30, 2, 3, 5, 6, 8, 9, 11, 12,
        22, 23, 25, 26, 28, 29, 31, 32, 13, 17, 14, 18, 15, 19, 16, 20}},
      {42, {1, 2, 4, 3}, {1, 2, 4, 3}},
      {43, {1, 2, 3, 5, 4}, {1, 2, 3, 5, 4}},
      {44, {1, 2, 3, 6, 5, 4}, {1, 2, 3, 6, 5, 4}},
      {45, {1, 2, 3, 4, 8, 7, 6, 5}, {1, 2, 3, 4, 8, 7, 6, 5}},
      {60, {1, 2, 3, 4, 8, 7, 6, 5}, {1, 2, 3, 4, 8, 7, 6, 5}},
      {46, {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}, {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}},
      {61, {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}, {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}},
      {13, iota(8), iota(8)},
  };
  for (const Case& c : cases) {
    const int32_t n = SHPNOD(ShapeCode{c.shape});
    // Feeding 1..n shows the permutation itself. For shape 28 (16 nodes), the ELRORD result starts
    // 1 5 6 2, so positions 5 and 6 are moved in behind node 1.
    EXPECT_EQ(run(ELRORD, iota(n), c.shape, stat), c.edgeWalk) << c.shape;
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(run(ELNPRM, iota(n), c.shape, stat), c.cornerFirst) << c.shape;
    EXPECT_EQ(stat, 0);
    // Each undoes the other on any list.
    const List nodes = iota(n, 101);
    // The node numbers start at 101 so that values cannot be confused with positions. ELNPRM
    // applied to the ELRORD result must give back the original list.
    EXPECT_EQ(run(ELNPRM, run(ELRORD, nodes, c.shape, stat), c.shape, stat), nodes) << c.shape;
  }
  // ELRORD refuses codes 4, 62 and 0 with status 1; none of them is a shape in the shape table.
  for (const int32_t shape : {4, 62, 0}) {
    run(ELRORD, iota(8), shape, stat);
    EXPECT_EQ(stat, 1) << shape;
  }
  // ELNPRM refuses shape 35, which has no node count, with status 1.
  run(ELNPRM, iota(8), 35, stat);
  EXPECT_EQ(stat, 1);

  // For shape 49, CRNFST puts positions 1 3 5 7 first, then 9 to 12, then 2 4 6 8. For shapes 50
  // and 51, all odd positions come before all even ones.
  EXPECT_EQ(run(CRNFST, iota(12), 49, stat), (List{1, 3, 5, 7, 9, 10, 11, 12, 2, 4, 6, 8}));
  EXPECT_EQ(run(CRNFST, iota(12), 50, stat), (List{1, 3, 5, 7, 9, 11, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(run(CRNFST, iota(16), 51, stat),
            (List{1, 3, 5, 7, 9, 11, 13, 15, 2, 4, 6, 8, 10, 12, 14, 16}));
  // Shape 13 (HE8) passes through CRNFST unchanged, with status 0.
  EXPECT_EQ(run(CRNFST, iota(8), 13, stat), iota(8));
  EXPECT_EQ(stat, 0);
  // CRNFST also refuses the unknown shape 35 with status 1.
  run(CRNFST, iota(8), 35, stat);
  EXPECT_EQ(stat, 1);
}

TEST(ElementOrder, AngleSum) {
  // The machine tolerance is set very small, so the near-parallel case below is not rounded away
  // by a coarse tolerance.
  gMachCn.setReal(kMachTolerance, 1.0e-32F);
  const float u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, w[3] = {1, 1, 0}, zero[3] = {0, 0, 0};
  float deg = -1;
  int32_t stat = -1;
  // These three unit-plane vectors give 90 degrees with status 0.
  ANGSUM(u, v, w, deg, stat);
  EXPECT_NEAR(deg, 90.0F, 1e-4);
  EXPECT_EQ(stat, 0);
  // Parallel vectors whose rounded cosine passes 1 still give an angle.
  const float a[3] = {0.1F, 0.1F, 0.1F}, b[3] = {0.3F, 0.3F, 0.3F};
  // The vectors a and b point the same way at different lengths. The result must be a number, not
  // NaN, with status 0.
  ANGSUM(a, a, b, deg, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(std::isnan(deg));
  // A zero third vector gives 0 degrees and status 1.
  ANGSUM(u, v, zero, deg, stat);
  EXPECT_EQ(deg, 0.0F);
  EXPECT_EQ(stat, 1);
  // The global machine constants are reset so that later tests start from their defaults.
  gMachCn = {};
}

// Adds the tolerance setting to the model fixture. TearDown resets the machine constants before
// the base fixture tears down.
class Orientation : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    gMachCn.setReal(kMachTolerance, 1.0e-32F);
  }
  void TearDown() override {
    gMachCn = {};
    ModelFixture::TearDown();
  }
  // Nodes 1.. at the given points; MODCNT word 10 their count.
  static void nodesAt(const std::vector<std::array<float, 3>>& points) {
    // Nodes are numbered from 1 in the order the points are given.
    int32_t node = 0;
    // Each point is written as the coordinate record of the next node number.
    for (auto p : points) ARRREA(RecordIo::Write, kArrNodeCoordinates, ++node, p);
    // The highest node is set to the point count, so any node number past it counts as absent.
    gModCnt.word(kCntHighestNode) = node;
  }
  // Runs ELORNT with the size of IN as the node count and MODE as given. It returns that many
  // output positions; positions the routine does not fill stay -7. FLIP receives the routine's
  // flag.
  static List orient(int32_t shape, List in, int32_t mode, int32_t& flip) {
    const auto n = static_cast<int32_t>(in.size());
    List out(kMaxElementNodes, -7);
    in.resize(kMaxElementNodes);
    // The arguments are shape, padded input, node count, mode, output and flip flag.
    ELORNT(ShapeCode{shape}, in, n, mode, out, flip);
    out.resize(static_cast<size_t>(n));
    return out;
  }
};

// A unit cube. Nodes 1 to 4 are the z = 0 face, running anticlockwise seen from +z; nodes 5 to 8
// sit straight above them at z = 1.
const std::vector<std::array<float, 3>> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

TEST_F(Orientation, SurfacesAndSolids) {
  nodesAt(kCube);
  int32_t flip = -1;
  // A quadrilateral running clockwise seen from +z.
  EXPECT_EQ(orient(5, {1, 4, 3, 2}, 0, flip), (List{1, 2, 3, 4}));
  EXPECT_EQ(flip, 1);
  // In mode 1, the same clockwise list is returned as given and flip is 0.
  EXPECT_EQ(orient(5, {1, 4, 3, 2}, 1, flip), (List{1, 4, 3, 2}));
  EXPECT_EQ(flip, 0);
  // An anticlockwise quadrilateral is kept in mode 0 with flip 0.
  EXPECT_EQ(orient(5, {1, 2, 3, 4}, 0, flip), (List{1, 2, 3, 4}));
  EXPECT_EQ(flip, 0);

  // The hexahedron in node order 1..8 is kept in mode 0.
  EXPECT_EQ(orient(13, iota(8), 0, flip), iota(8));
  EXPECT_EQ(flip, 0);
  // In mode 1, nodes given top face first are put back bottom face first, and flip reports the
  // change.
  EXPECT_EQ(orient(13, {5, 6, 7, 8, 1, 2, 3, 4}, 1, flip), iota(8));
  EXPECT_EQ(flip, 1);

  // A tetrahedron with its apex (node 5, at z = 1) above 1 2 4 seen anticlockwise: kept;
  // with the apex below the plane of its base: reversed.
  EXPECT_EQ(orient(12, {1, 2, 4, 5}, 0, flip), (List{1, 2, 4, 5}));
  EXPECT_EQ(flip, 0);
  // Replaces the model's nodes with four points whose fourth lies at z = -1. The highest node
  // becomes 4.
  nodesAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
  // The reversal swaps the second and third nodes, so 1 2 3 4 becomes 1 3 2 4, and flip is 1.
  EXPECT_EQ(orient(12, {1, 2, 3, 4}, 0, flip), (List{1, 3, 2, 4}));
  EXPECT_EQ(flip, 1);
}

TEST_F(Orientation, JudgedAtTheBestShapedCorner) {
  auto cube = kCube;
  // Node 1 is pulled to just above the bottom face, near node 3. That badly distorts the corner at
  // node 1, yet the order 1..8 is still kept with flip 0.
  cube[0] = {0.9F, 0.9F, 0.05F};
  nodesAt(cube);
  int32_t flip = -1;
  EXPECT_EQ(orient(13, iota(8), 0, flip), iota(8));
  EXPECT_EQ(flip, 0);
}

TEST_F(Orientation, CopiedWhereNothingCanBeJudged) {
  nodesAt(kCube);
  int32_t flip = -1;
  // No corner layout; a node beyond the highest; a copied shape; a point.
  EXPECT_EQ(orient(8, {1, 4, 3, 2, 5, 6}, 0, flip), (List{1, 4, 3, 2, 5, 6}));
  EXPECT_EQ(flip, 0);
  // Node 9 lies past the highest node, 8, so the list is copied unchanged.
  EXPECT_EQ(orient(5, {1, 4, 3, 9}, 0, flip), (List{1, 4, 3, 9}));
  EXPECT_EQ(flip, 0);
  // Node 0 is likewise copied without any judgement.
  EXPECT_EQ(orient(5, {1, 4, 0, 2}, 0, flip), (List{1, 4, 0, 2}));
  EXPECT_EQ(flip, 0);
  // For shape 1, all three given nodes are copied, even though the shape has two.
  EXPECT_EQ(orient(1, {7, 3, 9}, 0, flip), (List{7, 3, 9}));
  // For shape 20, only the first node is copied; the second slot keeps -7.
  EXPECT_EQ(orient(20, {7, 3}, 0, flip), (List{7, -7}));
  // Shape 35 has no node count, so nothing is written.
  EXPECT_EQ(orient(35, {7, 3}, 0, flip), (List{-7, -7}));
  // A count above 32 copies the shape's node count.
  List in = iota(kMaxElementNodes, 11), out(kMaxElementNodes, -7);
  ELORNT(ShapeCode{1}, in, 1000, 0, out, flip);
  EXPECT_EQ(out[1], 12);
  EXPECT_EQ(out[2], -7);
}

// The two numberings are not interchangeable: a shape code is refused where an element
// type is meant, and a bare number where either is.
static_assert(!std::is_invocable_v<decltype(&ELNORD), int32_t, ShapeCode, std::span<int32_t>>);
// A plain int32_t is refused where ELNORD wants an element type.
static_assert(!std::is_invocable_v<decltype(&ELNORD), int32_t, int32_t, std::span<int32_t>>);
// ELRORD takes a shape code, so an ElementType does not convert to it.
static_assert(!std::is_invocable_v<decltype(&ELRORD), std::span<const int32_t>, ElementType,
                                   std::span<int32_t>, int32_t&>);
// A plain int32_t is refused where ELRORD wants a shape code.
static_assert(!std::is_invocable_v<decltype(&ELRORD), std::span<const int32_t>, int32_t,
                                   std::span<int32_t>, int32_t&>);
// ELORNT takes a shape code first, so an ElementType there does not compile.
static_assert(!std::is_invocable_v<decltype(&ELORNT), ElementType, std::span<const int32_t>,
                                   int32_t, int32_t, std::span<int32_t>, int32_t&>);

// The stored order (mode 1) of every element type of the table and the sent order that
// every other mode gives, each the inverse of the other. Types whose nodes keep their
// order give the identity over their node count, and types above 20 without a row fill
// nothing.
TEST(ElementOrder, StoredOrdersAndTheirInverses) {
  // Builds the element table with layout 0, which the element-table tests show gives the same
  // entry lengths as layout 5006.
  ELTBLD(0);
  struct Row {
    int32_t type;
    List stored;
    List sent;
  };
  // Type 21 shows the pairing. Its stored order is 1 4 2 3 and its sent order is 1 3 4 2; each
  // maps the other back to 1 2 3 4.
  const Row rows[] = {
      {21, {1, 4, 2, 3}, {1, 3, 4, 2}},
      {22, {1, 5, 2, 3, 4}, {1, 3, 4, 5, 2}},
      {23, {1, 4, 7, 2, 3, 5, 6, 8, 9}, {1, 4, 5, 2, 6, 7, 3, 8, 9}},
      {24, {1, 4, 7, 10, 2, 3, 5, 6, 8, 9, 11, 12}, {1, 5, 6, 2, 7, 8, 3, 9, 10, 4, 11, 12}},
      {27, {1, 5, 9, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15},
       {1, 4, 5, 6, 2, 7, 8, 9, 3, 10, 11, 12, 13, 14, 15}},
      {28, {1, 4, 7, 16, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15},
       {1, 5, 6, 2, 7, 8, 3, 9, 10, 11, 12, 13, 14, 15, 16, 4}},
      {29, {1, 4, 7, 16, 19, 22, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21, 23, 24},
       {1, 7, 8, 2, 9, 10, 3, 11, 12, 13, 14, 15, 16, 17, 18, 4, 19, 20, 5, 21, 22, 6, 23, 24}},
      {30, {1, 4, 7, 10, 21, 24, 27, 30, 2, 3, 5, 6, 8, 9, 11, 12,
            13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 25, 26, 28, 29, 31, 32},
       {1, 9, 10, 2, 11, 12, 3, 13, 14, 4, 15, 16, 17, 18, 19, 20,
        21, 22, 23, 24, 5, 25, 26, 6, 27, 28, 7, 29, 30, 8, 31, 32}},
      {42, {1, 2, 4, 3}, {1, 2, 4, 3}},
      {43, {1, 3, 5, 4, 2}, {1, 5, 2, 4, 3}},
      {44, {1, 3, 6, 4, 2, 5}, {1, 5, 2, 4, 6, 3}},
      {45, {1, 4, 8, 5, 2, 3, 7, 6}, {1, 5, 6, 2, 4, 8, 7, 3}},
      {60, {1, 4, 8, 5, 2, 3, 7, 6}, {1, 5, 6, 2, 4, 8, 7, 3}},
      {46, {1, 5, 10, 6, 2, 3, 4, 9, 8, 7}, {1, 5, 6, 7, 2, 4, 10, 9, 8, 3}},
      {61, {1, 5, 10, 6, 2, 3, 4, 9, 8, 7}, {1, 5, 6, 7, 2, 4, 10, 9, 8, 3}},
      {49, {1, 3, 5, 7, 9, 10, 11, 12, 2, 4, 6, 8}, {1, 9, 2, 10, 3, 11, 4, 12, 5, 6, 7, 8}},
      {50, {1, 3, 5, 7, 9, 11, 2, 4, 6, 8, 10, 12}, {1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 6, 12}},
      {51, {1, 3, 5, 7, 9, 11, 13, 15, 2, 4, 6, 8, 10, 12, 14, 16},
       {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16}},
  };
  for (const Row& r : rows) {
    const ElementType type{r.type};
    // The row's length must match the type's node count. An ASSERT stops here so that a bad row
    // does not produce misleading failures below.
    ASSERT_EQ(static_cast<int32_t>(r.stored.size()), ELNCNT(ElementType{r.type})) << r.type;
    List order(r.stored.size(), 0);
    // Mode 1 fills the stored order.
    ELNORD(1, type, order);
    EXPECT_EQ(order, r.stored) << r.type;
    // Modes 2, 0 and -1 all give the same sent order.
    for (int32_t mode : {2, 0, -1}) {
      ELNORD(mode, type, order);
      EXPECT_EQ(order, r.sent) << r.type << " mode " << mode;
    }
    // Each undoes the other.
    for (size_t k = 0; k < r.stored.size(); ++k) {
      // Checks that the two orders are inverses: sent[stored[k] - 1] must equal k + 1. For type 21
      // with k = 1, stored[1] is 4 and sent[3] is 2.
      EXPECT_EQ(r.sent[static_cast<size_t>(r.stored[k] - 1)], static_cast<int32_t>(k + 1))
          << r.type;
    }
    // An ORDER shorter than the node count receives the positions that fit.
    for (int32_t mode : {1, 2}) {
      // One slot short of the node count; -7 would show any slot left unwritten.
      List cut(r.stored.size() - 1, -7);
      ELNORD(mode, type, cut);
      const List& whole = mode == 1 ? r.stored : r.sent;
      EXPECT_EQ(cut, List(whole.begin(), whole.end() - 1)) << r.type << " mode " << mode;
    }
  }
  // These types keep their node order. Each must have nodes, and mode 2 must give 1..n.
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 31, 41, 47, 48}) {
    const int32_t n = ELNCNT(ElementType{type});
    ASSERT_GT(n, 0) << type;
    // One extra slot, preset to -7, detects a write past the node count.
    std::vector<int32_t> order(static_cast<std::size_t>(n) + 1, -7);
    ELNORD(2, ElementType{type}, order);
    for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(order[static_cast<std::size_t>(k - 1)], k) << type;
    EXPECT_EQ(order.back(), -7) << type << ": nothing past the node count";
  }
  // Type 25 has no row in the table and 62 is outside the listed types; mode 1 leaves their ORDER
  // untouched.
  for (int32_t type : {25, 62}) {
    std::vector<int32_t> order(4, -7);
    ELNORD(1, ElementType{type}, order);
    EXPECT_EQ(order, std::vector<int32_t>(4, -7)) << type;
  }
  // No type may have more nodes than the largest node list the order routines handle.
  for (int32_t type = 1; type <= kElementTypes; ++type) {
    EXPECT_LE(ELNCNT(ElementType{type}), kMaxElementNodes) << type;
  }
}

}  // namespace
}  // namespace kvr
