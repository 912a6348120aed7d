// SPDX-License-Identifier: MIT
// The database files of whole blocks of elements, byte for byte. A block of k x k x k
// nodes with its HE8 elements and a nodal results dataset goes through a whole session
// (LUOPT 1, the display build at the stop), and the checksums and sizes of BLOCK.M71 and
// BLOCK.V71 must be those of the files the writing road has always made for it. The
// blocks are large enough that the node table, the node-to-element lists and the element
// work arrays run over more than one page of the store, and the second block has node
// ids with gaps (the node index is searched), a skin of QU4 shells on its face z = 0 and
// BE2 beams along one edge, so the face test meets shells, lines and solids together.
// Both have more elements than the face test has slots to remember them in.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "modeldb/dbpage.h"
#include "modeldb/heldpages.h"
#include "platform/memory.h"
#include "platform/unitio.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

constexpr int32_t kHE8 = 1;
constexpr int32_t kBE2 = 11;

struct Block {
  const char* name;
  int32_t k;            // nodes along each side
  int32_t idStep;       // node n has id idStep x n
  bool skinAndBeams;    // QU4 shells on the face z = 0, BE2 beams along the x axis
  uint64_t m71Sum;      // FNV-1a of BLOCK.M71
  uint64_t v71Sum;      // FNV-1a of BLOCK.V71
  size_t v71Bytes;
};

void PrintTo(const Block& b, std::ostream* os) { *os << b.name; }

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// Writes a block through the road.
class BlockRoad : public test::SessionFixture {
 protected:
  static int32_t nodeId(const Block& b, int32_t i, int32_t j, int32_t l) {
    return b.idStep * (1 + i + b.k * (j + b.k * l));
  }

  // The nodes on unit A, the elements on unit B, the displacements on unit A, each
  // dataset processed; then the stop, which builds the display data.
  static void writeBlock(const Block& b) {
    const int32_t k = b.k;
    ASSERT_EQ(header(1, 1, "BLOCK", kA), 0);
    ASSERT_EQ(header(2, 1, "", kA), 0);
    int32_t ierr = -1;
    for (int32_t l = 0; l < k; ++l) {
      for (int32_t j = 0; j < k; ++j) {
        for (int32_t i = 0; i < k; ++i) {
          DICOR(nodeId(b, i, j, l), static_cast<float>(i), 0.5f * static_cast<float>(j),
                static_cast<float>(l) + 0.01f * static_cast<float>(i * j), 0, ierr, su(kA));
          ASSERT_EQ(ierr, 0);
        }
      }
    }
    ASSERT_EQ(dilim(kA), 0);

    ASSERT_EQ(header(3, 1, "", kB), 0);
    int32_t element = 0;
    for (int32_t l = 0; l + 1 < k; ++l) {
      for (int32_t j = 0; j + 1 < k; ++j) {
        for (int32_t i = 0; i + 1 < k; ++i) {
          const std::vector<int32_t> nodes = {
              nodeId(b, i, j, l),         nodeId(b, i + 1, j, l),
              nodeId(b, i + 1, j + 1, l), nodeId(b, i, j + 1, l),
              nodeId(b, i, j, l + 1),     nodeId(b, i + 1, j, l + 1),
              nodeId(b, i + 1, j + 1, l + 1), nodeId(b, i, j + 1, l + 1)};
          DITOP(++element, kHE8, 1 + l % 3, 1, nodes, 0, ierr, su(kB));
          ASSERT_EQ(ierr, 0);
        }
      }
    }
    if (b.skinAndBeams) {
      for (int32_t j = 0; j + 1 < k; ++j) {
        for (int32_t i = 0; i + 1 < k; ++i) {
          const std::vector<int32_t> nodes = {nodeId(b, i, j, 0), nodeId(b, i + 1, j, 0),
                                              nodeId(b, i + 1, j + 1, 0), nodeId(b, i, j + 1, 0)};
          DITOP(++element, kQU4, 4, 2, nodes, 0, ierr, su(kB));
          ASSERT_EQ(ierr, 0);
        }
      }
      for (int32_t i = 0; i + 1 < k; ++i) {
        const std::vector<int32_t> nodes = {nodeId(b, i, 0, 0), nodeId(b, i + 1, 0, 0)};
        DITOP(++element, kBE2, 5, 3, nodes, 0, ierr, su(kB));
        ASSERT_EQ(ierr, 0);
      }
    }
    ASSERT_EQ(dilim(kB), 0);

    ASSERT_EQ(header(100, 1, "LOAD1", kA), 0);
    DIRHA(FixedText(8, "DISPL"), 3, 1, 0, ierr, su(kA));
    ASSERT_EQ(ierr, 0);
    const std::array<const char*, 3> names = {"DX", "DY", "DZ"};
    for (int32_t c = 1; c <= 3; ++c) {
      DIRHB(FixedText(8, names[static_cast<std::size_t>(c - 1)]), 1, 2, c, 0, 0,
            FixedText(8, ""), FixedText(8, ""), ierr, su(kA));
      ASSERT_EQ(ierr, 0);
    }
    for (int32_t n = 1; n <= k * k * k; ++n) {
      const std::array<float, 3> values = {0.001f * static_cast<float>(n % k), 0.0f, -0.002f};
      DINIA(b.idStep * n, values, 3, ierr, su(kA));
      ASSERT_EQ(ierr, 0);
    }
    ASSERT_EQ(dilim(kA), 0);
    ASSERT_EQ(distp(), 0);
  }
};

class BlockFiles : public BlockRoad, public ::testing::WithParamInterface<Block> {};

TEST_P(BlockFiles, SameBytesAsEver) {
  const Block& b = GetParam();
  ASSERT_EQ(begin(kOutputDatabase), 0);
  ASSERT_NO_FATAL_FAILURE(writeBlock(b));
  EXPECT_EQ(seen, std::vector<Message>{}) << "no database message";
  const std::string m71 = test::readFile(dir.file("BLOCK.M71"));
  const std::string v71 = test::readFile(dir.file("BLOCK.V71"));
  EXPECT_EQ(fnv1a(m71), b.m71Sum) << std::hex << "0x" << fnv1a(m71);
  EXPECT_EQ(fnv1a(v71), b.v71Sum) << std::hex << "0x" << fnv1a(v71);
  EXPECT_EQ(v71.size(), b.v71Bytes);
}

// The same files from a run whose pages held in memory pass the limit at once (less than
// a page), so that its pages go to the file as they come and are read back from it, but
// for those composed from what the road keeps; and from one that holds them all.
TEST_P(BlockFiles, SameBytesWhateverThePagesHeld) {
  const Block& b = GetParam();
  for (const int64_t limit : {int64_t{4}, int64_t{0}}) {
    SCOPED_TRACE(limit);
    setHeldPageLimit(limit);
    std::remove(dir.file("BLOCK.M71").c_str());
    std::remove(dir.file("BLOCK.V71").c_str());
    ASSERT_EQ(begin(kOutputDatabase), 0);
    ASSERT_NO_FATAL_FAILURE(writeBlock(b));
    const HeldPageStatistics held = heldPageStatistics();
    setHeldPageLimit(0);
    EXPECT_EQ(held.fellBack, limit > 0);
    EXPECT_EQ(held.peakHeldBytes > 0, limit == 0);
    EXPECT_EQ(held.heldBytes, 0) << "nothing held after the stop";
    EXPECT_EQ(fnv1a(test::readFile(dir.file("BLOCK.M71"))), b.m71Sum);
    EXPECT_EQ(fnv1a(test::readFile(dir.file("BLOCK.V71"))), b.v71Sum);
  }
}

// The same files from a run whose memory held other words wherever it is taken: the
// pages composed in place, the streams' records and the build's arrays set every word
// they keep, and a page's words past its last entry are cleared at its write.
TEST_P(BlockFiles, SameBytesFromMemoryThatHeldOtherWords) {
  const Block& b = GetParam();
  mem::releaseRunMemory();
  mem::hook::scribbleRunMemory(true);
  ASSERT_EQ(begin(kOutputDatabase), 0);
  ASSERT_NO_FATAL_FAILURE(writeBlock(b));
  mem::hook::reset();
  EXPECT_EQ(fnv1a(test::readFile(dir.file("BLOCK.M71"))), b.m71Sum);
  EXPECT_EQ(fnv1a(test::readFile(dir.file("BLOCK.V71"))), b.v71Sum);
}

// The road past the limit of the pages it holds in memory: a run whose limit is less than
// a page holds none, yet its files are byte for byte those of a run under the limit, and
// the pages it wrote are read back from what it keeps (the nodes and the elements it
// composes its pages from, the records its reads took ahead) rather than from the file:
// at most 5 % of the files' bytes, where every page came back from the file some ten
// times over before.
class HoldLimit : public BlockRoad {
 protected:
  void TearDown() override {
    setHeldPageLimit(0);
    BlockRoad::TearDown();
  }
};

TEST_F(HoldLimit, PastItTheRoadReadsBackLittleAndWritesTheSameBytes) {
  const Block block{"Solid40", 40, 1, false, 0, 0, 0};
  // Less than a page: the run holds none.
  constexpr int64_t kBelowAPage = 4;
  struct Run {
    int64_t readBytes = 0;
    std::string m71, v71;
    bool fellBack = false;
  };
  const auto run = [&](int64_t limit) {
    Run r;
    setHeldPageLimit(limit);
    std::remove(dir.file("BLOCK.M71").c_str());
    std::remove(dir.file("BLOCK.V71").c_str());
    const int64_t before = io::directReadBytes();
    EXPECT_EQ(begin(kOutputDatabase), 0);
    writeBlock(block);
    r.readBytes = io::directReadBytes() - before;
    r.fellBack = heldPageStatistics().fellBack;
    r.m71 = test::readFile(dir.file("BLOCK.M71"));
    r.v71 = test::readFile(dir.file("BLOCK.V71"));
    return r;
  };
  const Run under = run(0);
  ASSERT_FALSE(HasFatalFailure());
  const Run past = run(kBelowAPage);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(under.fellBack);
  EXPECT_TRUE(past.fellBack);
  EXPECT_TRUE(past.m71 == under.m71) << "BLOCK.M71 differs";
  EXPECT_TRUE(past.v71 == under.v71) << "BLOCK.V71 differs";
  const auto files = static_cast<int64_t>(under.m71.size() + under.v71.size());
  ASSERT_GT(files, int64_t{20} << 20);
  EXPECT_LT(under.readBytes, files / 100) << under.readBytes << " of " << files;
  EXPECT_LE(past.readBytes, files / 20) << past.readBytes << " of " << files;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockFiles,
    ::testing::Values(Block{"Solid22", 22, 1, false, 0xd8f93bbab1181eedull,
                            0xd35df36debcf7e8bull, 3745440},
                      Block{"GappedWithSkinAndBeams", 12, 3, true, 0x4b8732fad5c0b13bull,
                            0x1e95f43c73175103ull, 628320}),
    [](const ::testing::TestParamInfo<Block>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr
