// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace kvr::mem {
namespace {

TEST(MemoryHook, FailsTheNthRequestFromNowOnceAndRecordsEverySize) {
  ScopedHook hook;
  hook.failNth(2);
  hook.failNth(4);
  void* a = allocate(10);
  void* b = allocateZeroed(3, 4);
  void* c = reallocate(a, 20);
  void* d = reallocate(c, 30);
  void* e = allocate(50);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(d, nullptr);  // a failed reallocation leaves the block as it was
  EXPECT_NE(e, nullptr);
  EXPECT_EQ(hook.sizesAsked(), (std::vector<std::size_t>{10, 12, 20, 30, 50}));
  release(c);
  release(e);
}

TEST(MemoryHook, FailAllUntilTurnedOffAndResetOnScopeEnd) {
  {
    ScopedHook hook;
    hook.failAll();
    EXPECT_EQ(allocate(1), nullptr);
    EXPECT_EQ(allocateZeroed(1, 1), nullptr);
    hook.failAll(false);
    void* p = allocate(1);
    EXPECT_NE(p, nullptr);
    release(p);
    hook.failNth(1);
  }
  // The planned failure and the recording end with the scope.
  void* p = allocate(8);
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(hook::sizesAsked().empty());
  release(p);
}

TEST(Memory, ZeroedBlocksAreZeroAndAnOverflowingProductFails) {
  auto* p = static_cast<unsigned char*>(allocateZeroed(16, 4));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  release(p);
  ScopedHook hook;
  EXPECT_EQ(allocateZeroed(std::numeric_limits<std::size_t>::max() / 2, 4), nullptr);
  EXPECT_EQ(hook.sizesAsked().back(), std::numeric_limits<std::size_t>::max());
}

// Populating changes no byte: not those written before, not the zero bytes of pages never
// written, not those a thread writes meanwhile; it stops at whole pages inside the range;
// and the pages it maps are there afterwards.
TEST(Memory, PopulateKeepsEveryByteAndMapsThePages) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t size = 64 * page;
  auto* block = static_cast<unsigned char*>(allocateMapped(size));
  ASSERT_NE(block, nullptr);
  for (std::size_t i = 0; i < 8 * page; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
  std::thread writer([&] {
    for (std::size_t i = 40 * page; i < 48 * page; ++i) block[i] = static_cast<unsigned char>(i % 251 + 1);
  });
  // From the middle of page 1 to the middle of page 60: pages 2 to 59.
  populate(block + page + page / 2, 59 * page);
  writer.join();
  populate(nullptr, page);
  // Before any byte is read (a read maps a page too): a system that cannot populate maps
  // nothing; one that can maps the pages inside the range and no other.
  std::vector<unsigned char> resident(64);
  ASSERT_EQ(mincore(block, size, resident.data()), 0);
  if ((resident[20] & 1) != 0) {
    for (std::size_t k = 2; k < 60; ++k) EXPECT_EQ(resident[k] & 1, 1) << k;
    EXPECT_EQ(resident[62] & 1, 0) << "outside the range";
  }
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char expected = i < 8 * page                         ? static_cast<unsigned char>(i * 7 + 1)
                                   : i >= 40 * page && i < 48 * page ? static_cast<unsigned char>(i % 251 + 1)
                                                                      : 0;
    ASSERT_EQ(block[i], expected) << i;
  }
  releaseMapped(block, size);
}


// ---- The memory of a run
// Each test starts from a run's memory with nothing given back and ends it the same way.
class RunMemory : public ::testing::Test {
 protected:
  void SetUp() override { releaseRunMemory(); }
  void TearDown() override { releaseRunMemory(); }
  static constexpr std::size_t kUnit = kRunUnitBytes;
  static void fill(void* block, std::size_t bytes, unsigned char tag) {
    std::memset(block, tag, bytes);
  }
  static bool holds(const void* block, std::size_t bytes, unsigned char tag) {
    const auto* b = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; i += 4093) {
      if (b[i] != tag) return false;
    }
    return b[bytes - 1] == tag;
  }
};

// A unit given back is the next unit taken, with what it held: its memory is reused, not
// mapped again; blocks lie on unit boundaries in whole units.
TEST_F(RunMemory, AUnitGivenBackServesTheNextTaken) {
  void* a = takeRunMemory(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % kUnit, 0u);
  fill(a, kUnit, 0x5a);
  EXPECT_EQ(runMemoryStatistics().takenBytes, static_cast<int64_t>(kUnit));
  giveRunMemory(a, 100);
  EXPECT_EQ(runMemoryStatistics().takenBytes, 0);
  void* b = takeRunMemory(kUnit);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(holds(b, kUnit, 0x5a));
  EXPECT_EQ(runMemoryStatistics().mappedBytes, static_cast<int64_t>(kUnit));
  giveRunMemory(b, kUnit);
}

// A block of several units is made of the units given back, moved beside each other with
// their bytes, and of new units for the rest; the memory mapped grows only by those.
TEST_F(RunMemory, ABlockOfSeveralUnitsReusesTheUnitsGivenBack) {
  void* a = takeRunMemory(kUnit);
  void* spacer = takeRunMemory(kUnit);
  void* c = takeRunMemory(kUnit);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  fill(a, kUnit, 1);
  fill(c, kUnit, 3);
  giveRunMemory(a, kUnit);
  giveRunMemory(c, kUnit);
  const int64_t mapped = runMemoryStatistics().mappedBytes;
  auto* block = static_cast<unsigned char*>(takeRunMemory(3 * kUnit));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kUnit, 0u);
  EXPECT_EQ(runMemoryStatistics().mappedBytes, mapped + static_cast<int64_t>(kUnit));
  // The last given back comes first; the unit mapped new reads as zero bytes.
  EXPECT_TRUE(holds(block, kUnit, 3));
  EXPECT_TRUE(holds(block + kUnit, kUnit, 1));
  EXPECT_TRUE(holds(block + 2 * kUnit, kUnit, 0));
  fill(block, 3 * kUnit, 7);
  giveRunMemory(block, 3 * kUnit);
  giveRunMemory(spacer, kUnit);
  EXPECT_EQ(runMemoryStatistics().takenBytes, 0);
  EXPECT_EQ(runMemoryStatistics().peakTakenBytes, static_cast<int64_t>(4 * kUnit));
}

// Nothing goes back to the system before the release; the release gives back what is not
// taken, and a unit still taken stays usable and goes at a later release.
TEST_F(RunMemory, OnlyTheReleaseGivesMemoryBackAndNeverWhatIsTaken) {
  void* kept = takeRunMemory(kUnit);
  void* given = takeRunMemory(2 * kUnit);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(given, nullptr);
  fill(kept, kUnit, 9);
  giveRunMemory(given, 2 * kUnit);
  EXPECT_EQ(runMemoryStatistics().mappedBytes, static_cast<int64_t>(3 * kUnit));
  releaseRunMemory();
  EXPECT_EQ(runMemoryStatistics().mappedBytes, static_cast<int64_t>(kUnit));
  EXPECT_TRUE(holds(kept, kUnit, 9));
  giveRunMemory(kept, kUnit);
  releaseRunMemory();
  EXPECT_EQ(runMemoryStatistics().mappedBytes, 0);
}

// Every take is one request for the hook, a reused unit's too; a failed one answers
// nullptr and takes nothing.
TEST_F(RunMemory, EveryTakeIsOneRequestAndMayFail) {
  void* a = takeRunMemory(kUnit);
  giveRunMemory(a, kUnit);
  ScopedHook hook;
  hook.failNth(2);
  void* b = takeRunMemory(kUnit);
  EXPECT_EQ(takeRunMemory(5 * kUnit), nullptr);
  EXPECT_EQ(takeRunMemory(0), nullptr);
  EXPECT_EQ(hook.sizesAsked(), (std::vector<std::size_t>{kUnit, 5 * kUnit, 0}));
  EXPECT_EQ(runMemoryStatistics().takenBytes, static_cast<int64_t>(kUnit));
  giveRunMemory(b, kUnit);
  giveRunMemory(nullptr, kUnit);
}

}  // namespace
}  // namespace kvr::mem
