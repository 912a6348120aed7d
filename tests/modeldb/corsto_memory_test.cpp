// SPDX-License-Identifier: MIT
// The store under memory shortage: every failed heap request becomes a status, and the
// store stays consistent and usable afterwards.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "modeldb/corsto.h"
#include "modeldb/own/corsto.h"
#include "platform/memory.h"

namespace kvr {
namespace {

constexpr std::size_t kPointer = sizeof(int32_t*);

class StoreMemory : public ::testing::Test {
 protected:
  void SetUp() override { CoreFreeFile(-1); }
  void TearDown() override { CoreFreeFile(-1); }
  mem::ScopedHook heap;
};

TEST_F(StoreMemory, CreationWithoutMemory) {
  int32_t a = 0;
  int32_t stat = 0;
  CoreCreate(4, 3, 10, a, stat);
  ASSERT_EQ(a, 1);
  heap.failNth(1);
  CoreCreate(4, 3, 10, a, stat);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(stat, 2);
  EXPECT_EQ(gCorSto.count(4), 1);
  EXPECT_NE(gCorSto.registered(4, 2), 1);
  CoreCreate(4, 3, 10, a, stat);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(stat, 0);
}

TEST_F(StoreMemory, HeapRequestsOfAnExtension) {
  // A new table block, then one table resize and one zeroed page of W x R words; an
  // extension within the pages asks for nothing; the next page asks for the page only.
  int32_t a = 0;
  int32_t stat = 0;
  CoreCreate(2, 3, 2000, a, stat);
  CoreExtend(2, a, 1, 1, stat);
  ASSERT_EQ(stat, 0);
  CoreExtend(2, a, 1, 2000, stat);
  CoreExtend(2, a, 2001, 1, stat);
  ASSERT_EQ(stat, 0);
  EXPECT_EQ(heap.sizesAsked(),
            (std::vector<std::size_t>{500 * kPointer, 100 * kPointer, 3 * 2000 * 4, 3 * 2000 * 4}));
}

TEST_F(StoreMemory, TableGrowthFailureLeavesTheArrayUnchanged) {
  int32_t a = 0;
  int32_t stat = 0;
  CoreCreate(3, 1, 5, a, stat);
  CoreExtend(3, a, 1, 5, stat);
  ASSERT_EQ(stat, 0);
  const CoreHeader& h = gCorSto.header(3, a);
  int32_t** table = h.pageTable;
  heap.failNth(1);
  CoreExtend(3, a, 1, 501, stat);  // page 100: the table must grow
  EXPECT_EQ(stat, 2);
  EXPECT_EQ(h.pageTable, table);
  EXPECT_EQ(h.capacity, 100);
  EXPECT_EQ(h.lastPage, 0);
  CoreExtend(3, a, 1, 501, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(h.capacity, 200);
  EXPECT_EQ(h.lastPage, 100);
}

TEST_F(StoreMemory, PageFailureKeepsThePagesBeforeIt) {
  int32_t a = 0;
  int32_t stat = 0;
  CoreCreate(3, 2, 4, a, stat);
  heap.failNth(4);  // table resize, pages 0 and 1, then page 2 fails
  CoreExtend(3, a, 1, 16, stat);
  EXPECT_EQ(stat, 3);
  const CoreHeader& h = gCorSto.header(3, a);
  EXPECT_EQ(h.lastPage, 1);
  EXPECT_EQ(h.pageTable[2], nullptr);
  std::vector<int32_t> words(2, 7);
  CorePut(3, a, 8, 1, -1, words, {}, stat);
  EXPECT_EQ(stat, 0);
  CorePut(3, a, 9, 1, -1, words, {}, stat);
  EXPECT_EQ(stat, 2);
  CoreExtend(3, a, 1, 16, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(h.lastPage, 3);
  CoreGet(3, a, 8, 1, -1, words, {}, stat);
  EXPECT_EQ(words, (std::vector<int32_t>{7, 7}));
}

// True when the system holds the memory page of ADDRESS in memory.
bool resident(const void* address) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  auto* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / page * page);
  unsigned char held = 0;
  return ::mincore(start, page, &held) == 0 && (held & 1) != 0;
}

TEST_F(StoreMemory, MappedPagesHoldOnlyTheWordsWritten) {
  // Pages of 3 x 10000 words (after the table and its resize): the extension asks for
  // each as one request, a failed one included. A page no record is written to reads as
  // zeros and holds no memory; a record written holds its own page only.
  int32_t a = 0;
  int32_t stat = -1;
  CoreCreate(5, 3, 10000, a, stat);
  CoreMapPages(5, a, stat);
  ASSERT_EQ(stat, 0);
  heap.failNth(3);  // table resize, page 0, then page 1 fails
  CoreExtend(5, a, 1, 30000, stat);
  EXPECT_EQ(stat, 3);
  CoreExtend(5, a, 1, 30000, stat);
  ASSERT_EQ(stat, 0);
  const std::vector<std::size_t> pages(heap.sizesAsked().begin() + 2, heap.sizesAsked().end());
  EXPECT_EQ(pages, (std::vector<std::size_t>{120000, 120000, 120000, 120000}));
  const CoreHeader& h = gCorSto.header(5, a);
  for (int32_t p = 0; p <= 2; ++p) EXPECT_FALSE(resident(h.pageTable[p])) << p;
  std::vector<int32_t> words(3, -1);
  CoreGet(5, a, 25000, 1, -1, words, {}, stat);
  EXPECT_EQ(words, (std::vector<int32_t>{0, 0, 0}));
  words = {4, 5, 6};
  CorePut(5, a, 15000, 1, -1, words, {}, stat);
  ASSERT_EQ(stat, 0);
  EXPECT_TRUE(resident(h.pageTable[1] + 3 * 4999));
  EXPECT_FALSE(resident(h.pageTable[0]));
  words.assign(3, 0);
  CoreGet(5, a, 15000, 1, -1, words, {}, stat);
  EXPECT_EQ(words, (std::vector<int32_t>{4, 5, 6}));
  // Once it holds pages, an array keeps taking them from the heap.
  CoreMapPages(5, a, stat);
  EXPECT_EQ(stat, 2);
  CoreMapPages(5, a + 1, stat);
  EXPECT_EQ(stat, 1);
  // Released and made again, an array takes heap pages.
  CoreFreeFrom(5, a);
  CoreCreate(5, 3, 10000, a, stat);
  EXPECT_FALSE(gCorSto.header(5, a).mapped);
}

}  // namespace
}  // namespace kvr
