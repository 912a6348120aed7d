// SPDX-License-Identifier: MIT
// Appends of a load case to a block of elements, byte for byte. A block of k x k x k nodes
// (HE8 elements, load case LOAD1) is created in one session; a second session appends load
// case LOAD2 with two nodal results attributes, each its own dataset. The answers of the
// two datasets' processing, the message file and the checksums of BLOCK.M71 and BLOCK.V71
// after the append must be those the writing road has always given: the nodal values find
// their nodes from the summary's first node id where the ids run without a gap, else from
// the node ids read once for the run, and either way as the walk over the node dataset
// found them. The node dataset runs over several pages; the cases name nodes not stored,
// nodes the search has passed, a node past the last, and a model whose summary or whose
// node count was damaged after it was written.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dbinterface/dbhdrr.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

constexpr int32_t kAppendHE8 = 1;
constexpr int32_t kAppendK = 12;
constexpr int32_t kAppendNodes = kAppendK * kAppendK * kAppendK;
constexpr int32_t kDataPageWords = 2040;
constexpr int32_t kIndexRecordWords = 100;
constexpr int32_t kModelRecord = 4;       // the model's record in the index file
constexpr int32_t kNodeCountWord = 17;    // its node count
constexpr int32_t kLastNodeIdWord = 59;   // of the summary's page
constexpr int32_t kFirstNodeIdWord = 61;

// What is done to the files between the create and the append.
enum class FileDamage {
  kNone,
  kFirstIdClaimed,   // the summary claims ids 1 to N without a gap
  kCountRaised,      // the node count and the summary's last id raised past the file
};

// The ids of nodes N1 to N2 (1-based, in the stored order) of a block of STEP, with
// EXTRA ids inserted after the node of index AFTER (0: none).
struct IdRun {
  int32_t from = 1;
  int32_t to = kAppendNodes;
  int32_t after = 0;
  std::vector<int32_t> extra = {};
};

struct AppendCase {
  const char* name;
  int32_t idStep;  // node n has id idStep x n
  FileDamage damage;
  IdRun displ;     // the ids of the first attribute (3 components)
  IdRun temp;      // of the second (1 component); none when FROM > TO
  int32_t displAnswer;
  int32_t tempAnswer;
  uint64_t m71Sum;      // FNV-1a of BLOCK.M71 after the append
  uint64_t v71Sum;      // of BLOCK.V71
  uint64_t messageSum;  // of the message file's lines
};

void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }

uint64_t appendChecksum(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

class AppendFiles : public test::SessionFixture,
                    public ::testing::WithParamInterface<AppendCase> {
 protected:
  static int32_t blockNode(int32_t step, int32_t i, int32_t j, int32_t l) {
    return step * (1 + i + kAppendK * (j + kAppendK * l));
  }

  // The block of STEP created: the nodes on unit A, the elements on unit B, LOAD1 on A.
  static void createBlock(int32_t step) {
    const int32_t k = kAppendK;
    ASSERT_EQ(begin(kOutputDatabase), 0);
    ASSERT_EQ(header(1, 1, "BLOCK", kA), 0);
    ASSERT_EQ(header(2, 1, "", kA), 0);
    int32_t ierr = -1;
    for (int32_t l = 0; l < k; ++l) {
      for (int32_t j = 0; j < k; ++j) {
        for (int32_t i = 0; i < k; ++i) {
          DICOR(blockNode(step, i, j, l), static_cast<float>(i), static_cast<float>(j),
                static_cast<float>(l), 0, ierr, su(kA));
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
              blockNode(step, i, j, l),         blockNode(step, i + 1, j, l),
              blockNode(step, i + 1, j + 1, l), blockNode(step, i, j + 1, l),
              blockNode(step, i, j, l + 1),     blockNode(step, i + 1, j, l + 1),
              blockNode(step, i + 1, j + 1, l + 1), blockNode(step, i, j + 1, l + 1)};
          DITOP(++element, kAppendHE8, 1, 1, nodes, 0, ierr, su(kB));
          ASSERT_EQ(ierr, 0);
        }
      }
    }
    ASSERT_EQ(dilim(kB), 0);
    ASSERT_NO_FATAL_FAILURE(attribute("LOAD1", "DISPL", 3, step, IdRun{}, 0));
    ASSERT_EQ(distp(), 0);
  }

  // The results attribute NAME of LOADCASE with NCOMPS components at the nodes of IDS,
  // processed on unit A: the processing answers ANSWER.
  static void attribute(const std::string& loadCase, const std::string& name, int32_t ncomps,
                        int32_t step, const IdRun& ids, int32_t answer) {
    ASSERT_EQ(header(100, 1, loadCase, kA), 0);
    int32_t ierr = -1;
    DIRHA(FixedText(8, name), ncomps, 1, 0, ierr, su(kA));
    ASSERT_EQ(ierr, 0);
    const std::array<const char*, 3> names = {"C1", "C2", "C3"};
    for (int32_t c = 1; c <= ncomps; ++c) {
      DIRHB(FixedText(8, names[static_cast<std::size_t>(c - 1)]), 1, 2, c, 0, 0,
            FixedText(8, ""), FixedText(8, ""), ierr, su(kA));
      ASSERT_EQ(ierr, 0);
    }
    const auto send = [&](int32_t id) {
      std::array<float, 3> values{};
      for (int32_t c = 0; c < ncomps; ++c) {
        values[static_cast<std::size_t>(c)] =
            0.001f * static_cast<float>(id) + static_cast<float>(c) - (loadCase == "LOAD2" ? 0.5f : 0.0f);
      }
      DINIA(id, std::span<const float>(values.data(), static_cast<std::size_t>(ncomps)), ncomps,
            ierr, su(kA));
      ASSERT_EQ(ierr, 0) << id;
    };
    for (int32_t n = ids.from; n <= ids.to; ++n) {
      ASSERT_NO_FATAL_FAILURE(send(step * n));
      if (n == ids.after) {
        for (const int32_t id : ids.extra) ASSERT_NO_FATAL_FAILURE(send(id));
      }
    }
    EXPECT_EQ(dilim(kA), answer) << name;
  }

  // The page of the model's summary in the data file.
  int32_t summaryPage() {
    EXPECT_EQ(reopen("BLOCK"), 0);
    const int32_t page = recorded(kSummaryDataset);
    DBCLOS();
    return page;
  }

  void damage(FileDamage d) {
    if (d == FileDamage::kNone) return;
    const int32_t page = summaryPage();
    ASSERT_GT(page, 0);
    ASSERT_EQ(diskWord("BLOCK.M71", kIndexRecordWords, kModelRecord, kNodeCountWord), kAppendNodes);
    if (d == FileDamage::kFirstIdClaimed) {
      ASSERT_EQ(diskWord("BLOCK.V71", kDataPageWords, page, kFirstNodeIdWord), -1);
      setDiskWord("BLOCK.V71", kDataPageWords, page, kFirstNodeIdWord, 1);
      setDiskWord("BLOCK.V71", kDataPageWords, page, kLastNodeIdWord, kAppendNodes);
    } else {
      ASSERT_EQ(diskWord("BLOCK.V71", kDataPageWords, page, kFirstNodeIdWord), 1);
      constexpr int32_t kRaised = 1 << 30;
      setDiskWord("BLOCK.M71", kIndexRecordWords, kModelRecord, kNodeCountWord, kRaised);
      setDiskWord("BLOCK.V71", kDataPageWords, page, kLastNodeIdWord, kRaised);
    }
  }
};

TEST_P(AppendFiles, SameBytesAndAnswersAsEver) {
  const AppendCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(createBlock(c.idStep));
  ASSERT_NO_FATAL_FAILURE(damage(c.damage));
  ASSERT_EQ(begin(kOutputDatabase), 0);
  ASSERT_EQ(header(1, 2, "BLOCK", kA), 0);
  ASSERT_NO_FATAL_FAILURE(attribute("LOAD2", "DISPL", 3, c.idStep, c.displ, c.displAnswer));
  if (c.temp.from <= c.temp.to) {
    ASSERT_NO_FATAL_FAILURE(attribute("LOAD2", "TEMP", 1, c.idStep, c.temp, c.tempAnswer));
  }
  distp();
  uint64_t lines = appendChecksum("");
  for (const std::string& line : messages()) lines = appendChecksum(line + "\n", lines);
  const uint64_t m71 = appendChecksum(test::readFile(dir.file("BLOCK.M71")));
  const uint64_t v71 = appendChecksum(test::readFile(dir.file("BLOCK.V71")));
  EXPECT_EQ(m71, c.m71Sum) << std::hex << "0x" << m71;
  EXPECT_EQ(v71, c.v71Sum) << std::hex << "0x" << v71;
  EXPECT_EQ(lines, c.messageSum) << std::hex << "0x" << lines;
}

// Ids of the gapped block (step 3) that are not stored: 3n + 1.
INSTANTIATE_TEST_SUITE_P(
    Appends, AppendFiles,
    ::testing::Values(
        AppendCase{"Consecutive", 1, FileDamage::kNone, {}, {}, 0, 0, 0x599148cfb2e07d35ull,
                   0xc4fee7dddd43c573ull, 0x361890949758521cull},
        // The second attribute goes on past where the first left the ids it read.
        AppendCase{"GappedReadOnceForTheRun", 3, FileDamage::kNone, {1, kAppendNodes / 2}, {}, 0, 0,
                   0x66a8a02172e14809ull, 0x71958c0e903740c0ull, 0x361890949758521cull},
        // A node already passed, one not stored, then one past the last.
        AppendCase{"ConsecutivePassedAndPastTheLast", 1, FileDamage::kNone,
                   {1, kAppendNodes, 40, {12, 41, 41}}, {1, kAppendNodes, kAppendNodes, {kAppendNodes + 1}},
                   0, 238, 0x2794cfb82b5bd730ull, 0x5acdd61240f13b6eull, 0xf94d4642f48dfa96ull},
        AppendCase{"GappedNotStoredAndPastTheLast", 3, FileDamage::kNone,
                   {1, kAppendNodes, 300, {901, 902, 903, 1500}},
                   {1, kAppendNodes, kAppendNodes, {3 * kAppendNodes + 1}}, 0, 238,
                   0x2794cfb82b5bd730ull, 0x3ae3990e07b4aff3ull, 0xfc98c5464efc669eull},
        AppendCase{"SummaryClaimsNoGap", 3, FileDamage::kFirstIdClaimed, {}, {}, 0, 0,
                   0x599148cfb2e07d35ull, 0xccb3e5301ca09c09ull, 0x361890949758521cull},
        AppendCase{"CountPastTheFile", 1, FileDamage::kCountRaised,
                   {1, kAppendNodes, kAppendNodes, {kAppendNodes + 1}}, {1, 0}, 238, 0,
                   0x64b35ddbfa4ed210ull, 0x68dc309c7716bfb1ull, 0x9d4254c7cbb1f51aull}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr
