// SPDX-License-Identifier: MIT
// The road past the limit of the pages it holds in memory: a block of HE8 elements
// written by a run whose limit is less than a page, so that it holds none. The files are
// byte for byte those of a run under the limit, and the pages the road wrote are read
// back from what it keeps (the nodes and the elements it composes its pages from, the
// records its reads took ahead) rather than from the file: at most 5 % of the files'
// bytes, where every page came back from the file some ten times over before.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "modeldb/dbpage.h"
#include "platform/unitio.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

constexpr int32_t kHoldBlockType = 1;

class HoldLimit : public test::SessionFixture {
 protected:
  void TearDown() override {
    setHeldPageLimit(0);
    SessionFixture::TearDown();
  }
  static int32_t nodeId(int32_t k, int32_t i, int32_t j, int32_t l) { return 1 + i + k * (j + k * l); }
  static void writeBlock(int32_t k) {
    ASSERT_EQ(header(1, 1, "BLOCK", kA), 0);
    ASSERT_EQ(header(2, 1, "", kA), 0);
    int32_t ierr = -1;
    for (int32_t l = 0; l < k; ++l)
      for (int32_t j = 0; j < k; ++j)
        for (int32_t i = 0; i < k; ++i) {
          DICOR(nodeId(k, i, j, l), static_cast<float>(i), 0.5f * static_cast<float>(j),
                static_cast<float>(l) + 0.01f * static_cast<float>(i * j), 0, ierr, su(kA));
          ASSERT_EQ(ierr, 0);
        }
    ASSERT_EQ(dilim(kA), 0);
    ASSERT_EQ(header(3, 1, "", kB), 0);
    int32_t element = 0;
    for (int32_t l = 0; l + 1 < k; ++l)
      for (int32_t j = 0; j + 1 < k; ++j)
        for (int32_t i = 0; i + 1 < k; ++i) {
          const std::vector<int32_t> nodes = {
              nodeId(k, i, j, l),         nodeId(k, i + 1, j, l),
              nodeId(k, i + 1, j + 1, l), nodeId(k, i, j + 1, l),
              nodeId(k, i, j, l + 1),     nodeId(k, i + 1, j, l + 1),
              nodeId(k, i + 1, j + 1, l + 1), nodeId(k, i, j + 1, l + 1)};
          DITOP(++element, kHoldBlockType, 1 + l % 3, 1, nodes, 0, ierr, su(kB));
          ASSERT_EQ(ierr, 0);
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
      DINIA(n, values, 3, ierr, su(kA));
      ASSERT_EQ(ierr, 0);
    }
    ASSERT_EQ(dilim(kA), 0);
    ASSERT_EQ(distp(), 0);
  }
};

TEST_F(HoldLimit, PastItTheRoadReadsBackLittleAndWritesTheSameBytes) {
  constexpr int32_t kSide = 40;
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
    writeBlock(kSide);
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

}  // namespace
}  // namespace kvr
