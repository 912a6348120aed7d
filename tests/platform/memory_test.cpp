// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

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

}  // namespace
}  // namespace kvr::mem
