// SPDX-License-Identifier: MIT
#include "modeldb/heldpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "dbfixture.h"
#include "modeldb/dbpage.h"
#include "platform/memory.h"

namespace kvr {
namespace {

using PageLayer = test::DatabaseFixture;
using TextLines = std::vector<std::string>;
using test::count;
using test::tagged;

// The page layer with classes 5, 6 and 9 held; the holding ends (unwritten pages dropped)
// and the limit goes back after each test.
class HeldPageLayer : public PageLayer {
 protected:
  static constexpr int32_t kPage = 2040;
  static constexpr int64_t kPageBytes = 4 * kPage;

  void SetUp() override {
    PageLayer::SetUp();
    openDatabase(kPage);
    constexpr std::array<int32_t, 3> kHeld = {5, 6, 9};
    holdDataPages(kHeld);
  }
  void TearDown() override {
    endHeldPages(true);
    setHeldPageLimit(0);
    PageLayer::TearDown();
  }

  // Writes page P of class C tagged T, and keeps it as what the file must end with.
  void put(int32_t c, int32_t p, int32_t t) {
    DbPage page = tagged(kPage, t);
    PAGWR(c, p, page);
    expected[p] = t;
  }
  // Page P reads as its last write.
  void readsBack(int32_t c, int32_t p) {
    DbPage back(kPage);
    PAGRD(c, p, back);
    EXPECT_EQ(back.word(1), 1000 * expected[p] + 1) << "page " << p;
    EXPECT_EQ(back.word(kPage), 1000 * expected[p] + kPage) << "page " << p;
  }
  int64_t fileBytes() {
    io::unitFlush(kDataUnit);
    return static_cast<int64_t>(test::readFile(dir.file("db.V71")).size());
  }
  // The file holds every page as last written, and zeros where no page was.
  void fileHoldsTheLastWrites() {
    const std::vector<int32_t> words = test::fileWords(dir.file("db.V71"));
    const int32_t last = expected.empty() ? 0 : expected.rbegin()->first;
    ASSERT_EQ(static_cast<int64_t>(words.size()), int64_t{last} * kPage);
    for (int32_t p = 1; p <= last; ++p) {
      const auto found = expected.find(p);
      const std::size_t at = static_cast<std::size_t>(p - 1) * kPage;
      const DbPage want = found == expected.end() ? DbPage(kPage) : tagged(kPage, found->second);
      EXPECT_TRUE(std::equal(want.words().begin(), want.words().end(), words.begin() + static_cast<std::ptrdiff_t>(at)))
          << "page " << p;
    }
  }

  // A composer of page P as written tagged BASE + P.
  static PageComposer composeTag(int32_t base) {
    return [base](int32_t page, std::span<int32_t> words) {
      const DbPage t = tagged(kPage, base + page);
      std::copy(t.words().begin(), t.words().end(), words.begin());
    };
  }

  std::map<int32_t, int32_t> expected;  // page: tag of its last write
};

TEST_F(HeldPageLayer, HeldPagesAreReadFromMemoryAndWrittenOnceAtTheFlush) {
  // Nodes, elements and their rewrites, pages of other classes between: the held ones
  // stay in memory however often they are written or read.
  struct Step {
    int32_t cls, page, tag;
  };
  const Step steps[] = {{5, 2, 1}, {5, 3, 2}, {6, 4, 3}, {6, 5, 4}, {7, 6, 6},
                        {7, 7, 7}, {5, 3, 8}, {6, 4, 9}, {9, 8, 10}};
  for (const Step& s : steps) {
    put(s.cls, s.page, s.tag);
    for (const Step& r : steps) {
      if (expected.count(r.page) != 0) readsBack(r.cls, r.page);
    }
  }
  EXPECT_EQ(fileBytes(), 0);
  EXPECT_EQ(heldPageStatistics().heldBytes, 5 * kPageBytes);  // pages 2 to 5 and 8
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
  for (const Step& r : steps) readsBack(r.cls, r.page);
  // Once written, a held page is written again only when it changes.
  const std::string before = test::readFile(dir.file("db.V71"));
  ASSERT_TRUE(flushHeldPages());
  EXPECT_EQ(test::readFile(dir.file("db.V71")), before);
}

// Page 1 of the data file counts the pages handed out, and an index page names them: the
// pages written before either reach the file first, the held ones the file has not had
// yet among them; a held page the file has had keeps its later changes until the flush.
TEST_F(HeldPageLayer, PagesGoToTheFileBeforeThePagesThatCountOrNameThem) {
  struct Step {
    int32_t cls, page, tag;
  };
  const Step steps[] = {{5, 2, 1}, {5, 3, 2}, {6, 4, 3}, {6, 5, 4}, {1, 1, 5}, {7, 6, 6},
                        {7, 7, 7}, {5, 3, 8}, {6, 4, 9}, {9, 8, 10}};
  for (const Step& s : steps) put(s.cls, s.page, s.tag);
  // Page 1 brought pages 2 to 5 with it; the run of pages 6 and 7 and page 8 wait.
  EXPECT_EQ(fileBytes(), 5 * kPageBytes);
  DbPage control = tagged(100, 20);
  PAGWR(101, 2, control);
  // The index page brought the run and page 8; pages 3 and 4 hold their first writes.
  EXPECT_EQ(fileBytes(), 8 * kPageBytes);
  const std::vector<int32_t> early = test::fileWords(dir.file("db.V71"));
  const auto tagOf = [&](int32_t p) { return early[static_cast<std::size_t>(p - 1) * kPage] / 1000; };
  EXPECT_EQ(tagOf(1), 5);
  EXPECT_EQ(tagOf(2), 1);
  EXPECT_EQ(tagOf(3), 2);
  EXPECT_EQ(tagOf(4), 3);
  EXPECT_EQ(tagOf(5), 4);
  EXPECT_EQ(tagOf(6), 6);
  EXPECT_EQ(tagOf(8), 10);
  readsBack(5, 3);
  readsBack(6, 4);
  // A page written once already is not written again before the next index page.
  put(9, 8, 11);
  const std::string before = test::readFile(dir.file("db.V71"));
  PAGWR(101, 2, control);
  EXPECT_EQ(test::readFile(dir.file("db.V71")), before);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

TEST_F(HeldPageLayer, AFailedWriteOfThePagesBeforeAnIndexPageStopsBeforeIt) {
  // A read-only data file: the pages are taken in memory, their write before the index
  // page fails with the dialogue of a failed page write, and the index page is not
  // written.
  io::unitClose(kDataUnit);
  test::writeFile(dir.file("ro.V71"), "");
  openDirect(kDataUnit, "ro.V71", kPage, 4);
  put(7, 3, 2);
  put(5, 2, 1);
  io::unitFlush(kIndexUnit);
  const std::string index = test::readFile(dir.file("db.M71"));
  DbPage control = tagged(100, 20);
  EXPECT_THROW(PAGWR(101, 2, control), test::StopCalled);
  io::unitFlush(kIndexUnit);
  EXPECT_EQ(test::readFile(dir.file("db.M71")), index);
  const TextLines lines = log();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Page Number =        3 Page Size =     2040"), std::string::npos)
      << lines[0];
}

TEST_F(HeldPageLayer, OtherPagesGoOutInRunsOfConsecutivePages) {
  const int64_t capacity = (kGatheredRunBytes + kPageBytes - 1) / kPageBytes;
  const auto last = static_cast<int32_t>(capacity + 40);
  for (int32_t p = 2; p <= last; ++p) put(7, p, p);
  // The first full run went out in one piece; the rest is gathered and read from memory.
  EXPECT_EQ(fileBytes(), (1 + capacity) * kPageBytes);
  readsBack(7, last - 3);
  readsBack(7, 2);
  // A page out of the run's order writes the run first; a page of the run is rewritten
  // in place.
  put(7, last - 5, 7777);
  put(7, last + 10, last + 10);
  EXPECT_EQ(fileBytes(), int64_t{last} * kPageBytes);
  readsBack(7, last - 5);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

// Pages composed when wanted: a read is answered by the composer, a flush or the close
// writes each page the file has not had, once, composed; a page written becomes an
// ordinary page; the composer is released once the holding of the file ends.
TEST_F(HeldPageLayer, ComposedPagesAreReadAsComposedAndWrittenOnce) {
  int32_t composed = 0;
  int32_t released = 0;
  composePages(
      6,
      [&](int32_t page, std::span<int32_t> words) {
        ++composed;
        const DbPage t = tagged(kPage, 700 + page);
        std::copy(t.words().begin(), t.words().end(), words.begin());
      },
      [&] { ++released; });
  for (int32_t p = 2; p <= 4; ++p) {
    ASSERT_TRUE(composeLater(p));
    expected[p] = 700 + p;
  }
  EXPECT_FALSE(composeLater(1)) << "page 1 is never left to compose";
  EXPECT_EQ(pagesToCompose(), 3);
  EXPECT_EQ(fileBytes(), 0) << "nothing is written when the pages are named";
  readsBack(6, 3);
  EXPECT_EQ(composed, 1);
  EXPECT_EQ(heldPageStatistics().heldBytes, 0) << "no page composed is held";
  // Page 4 written is an ordinary page; the flush writes pages 2 and 3 composed.
  put(6, 4, 44);
  EXPECT_EQ(pagesToCompose(), 2);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
  EXPECT_EQ(composed, 3);
  // The file has them: a second flush composes nothing, a read still composes.
  ASSERT_TRUE(flushHeldPages());
  EXPECT_EQ(composed, 3);
  readsBack(6, 2);
  EXPECT_EQ(composed, 4);
  EXPECT_EQ(released, 0);
  // The close writes nothing more and releases the composer.
  const std::string before = test::readFile(dir.file("db.V71"));
  ASSERT_TRUE(closeHeldPages(false));
  EXPECT_EQ(released, 1);
  EXPECT_EQ(pagesToCompose(), 0);
  EXPECT_EQ(test::readFile(dir.file("db.V71")), before);
}

// The pages of one composer left when another takes over, or when the road writes them
// all, are written composed before the composer goes.
TEST_F(HeldPageLayer, ComposedPagesLeftAreWrittenBeforeTheirComposerGoes) {
  int32_t released = 0;
  composePages(6, composeTag(100), [&] { ++released; });
  ASSERT_TRUE(composeLater(2));
  ASSERT_TRUE(composeLater(3));
  expected[2] = 102;
  expected[3] = 103;
  composePages(6, composeTag(200), [&] { ++released; });
  EXPECT_EQ(released, 1);
  EXPECT_EQ(pagesToCompose(), 0);
  ASSERT_TRUE(composeLater(5));
  expected[5] = 205;
  writeComposedPages();
  EXPECT_EQ(released, 2);
  EXPECT_EQ(pagesToCompose(), 0);
  fileHoldsTheLastWrites();
}

// Two classes composed at once, each by its own composer: a page is answered by the
// composer of its class, a composer taking over writes and releases only its class's
// pages, and the limit passed meanwhile leaves them composed.
TEST_F(HeldPageLayer, EachClassComposedHasAComposerOfItsOwn) {
  // Outlive the test's body: the fixture's end releases the composers still set.
  static int32_t nodesReleased;
  static int32_t elementsReleased;
  nodesReleased = 0;
  elementsReleased = 0;
  ASSERT_TRUE(composePages(5, composeTag(500), [] { ++nodesReleased; }));
  ASSERT_TRUE(composeLater(2, 5));
  ASSERT_TRUE(composeLater(3, 5));
  ASSERT_TRUE(composePages(6, composeTag(600), [] { ++elementsReleased; }));
  ASSERT_TRUE(composeLater(4));  // of the class composed last
  ASSERT_TRUE(composeLater(5, 6));
  EXPECT_FALSE(composeLater(6, 9)) << "no composer for the class";
  EXPECT_EQ(pagesToCompose(5), 2);
  EXPECT_EQ(pagesToCompose(6), 2);
  EXPECT_EQ(pagesToCompose(), 4);
  expected = {{2, 502}, {3, 503}, {4, 604}, {5, 605}};
  setHeldPageLimit(1);
  put(9, 7, 7);  // past the limit: the pages composed stay so
  expected[7] = 7;
  EXPECT_TRUE(heldPageStatistics().fellBack);
  for (const auto& [page, tag] : expected) readsBack(page <= 3 ? 5 : page == 7 ? 9 : 6, page);
  EXPECT_EQ(fileBytes(), 0);
  // Another composer of the elements: their pages are written, the nodes' stay.
  ASSERT_TRUE(composePages(6, composeTag(900), [] { ++elementsReleased; }));
  EXPECT_EQ(elementsReleased, 1);
  EXPECT_EQ(nodesReleased, 0);
  EXPECT_EQ(pagesToCompose(6), 0);
  EXPECT_EQ(pagesToCompose(5), 2);
  put(5, 3, 33);  // an ordinary page from now on
  writeComposedPages(5);
  EXPECT_EQ(nodesReleased, 1);
  expected[3] = 33;
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

// A page left to compose is in the file before an index page or page 1 that may name it,
// composed once for that; it is still composed when read, and written again only once
// written as an ordinary page.
TEST_F(HeldPageLayer, ComposedPagesReachTheFileBeforeThePagesThatNameThem) {
  int32_t composed = 0;
  composePages(
      6,
      [&](int32_t page, std::span<int32_t> words) {
        ++composed;
        const DbPage t = tagged(kPage, 700 + page);
        std::copy(t.words().begin(), t.words().end(), words.begin());
      },
      nullptr);
  for (int32_t p = 2; p <= 3; ++p) {
    ASSERT_TRUE(composeLater(p));
    expected[p] = 700 + p;
  }
  put(9, 5, 5);
  EXPECT_EQ(fileBytes(), 0);
  DbPage control = tagged(100, 20);
  PAGWR(101, 2, control);
  EXPECT_EQ(fileBytes(), 5 * kPageBytes) << "the composed pages and page 5 came first";
  EXPECT_EQ(composed, 2);
  readsBack(6, 2);
  EXPECT_EQ(composed, 3);
  PAGWR(101, 2, control);
  EXPECT_EQ(composed, 3) << "a page the file has had is not composed for the next index page";
  put(6, 3, 33);
  EXPECT_EQ(pagesToCompose(), 1);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

TEST_F(HeldPageLayer, RetiredAndReleasedPagesAreWrittenAndNoLongerHeld) {
  for (int32_t p = 2; p <= 5; ++p) put(6, p, p);
  put(9, 6, 6);
  put(9, 7, 7);
  // The element pages retired in their order join one run; the edge pages stay held.
  for (int32_t p = 2; p <= 5; ++p) retireHeldPage(p);
  EXPECT_EQ(heldPageStatistics().heldBytes, 2 * kPageBytes);
  readsBack(6, 4);
  releaseHeldPages(9);
  EXPECT_EQ(heldPageStatistics().heldBytes, 0);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
  // Read again from the file, a page of a held class is not held again.
  readsBack(9, 7);
  EXPECT_EQ(heldPageStatistics().heldBytes, 0);
}

TEST_F(HeldPageLayer, PagesNoLongerHeldGiveTheirMemoryToTheNextPages) {
  // The pages' memory is the run's (platform/memory.h): a page no longer held or gathered
  // leaves its memory for the next pages, and nothing goes back to the system meanwhile.
  const mem::RunMemoryStatistics start = mem::runMemoryStatistics();
  constexpr int32_t kPages = 1000;
  for (int32_t p = 2; p <= kPages + 1; ++p) put(5, p, p);
  EXPECT_EQ(heldPageStatistics().heldBytes, kPages * kPageBytes);
  const mem::RunMemoryStatistics holding = mem::runMemoryStatistics();
  EXPECT_GE(holding.takenBytes - start.takenBytes, kPages * 8192);
  releaseHeldPages(5);
  EXPECT_EQ(heldPageStatistics().heldBytes, 0);
  EXPECT_EQ(mem::runMemoryStatistics().takenBytes, start.takenBytes) << "every unit given back";
  // Held again and retired one by one as a walk leaves them, through the gathered run: the
  // same memory serves them.
  for (int32_t p = kPages + 2; p <= 2 * kPages + 1; ++p) put(6, p, p);
  for (int32_t p = kPages + 2; p <= 2 * kPages + 1; ++p) retireHeldPage(p);
  ASSERT_TRUE(flushHeldPages());
  EXPECT_EQ(mem::runMemoryStatistics().mappedBytes, holding.mappedBytes);
  EXPECT_EQ(mem::runMemoryStatistics().takenBytes, start.takenBytes);
  // Buffers reused serve new pages whole: the last words of a page too.
  for (int32_t p = 2; p <= kPages + 1; p += 3) put(9, p, 5000 + p);
  for (int32_t p = 2; p <= kPages + 1; p += 3) readsBack(9, p);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
  EXPECT_EQ(mem::runMemoryStatistics().mappedBytes, holding.mappedBytes);
}

TEST_F(HeldPageLayer, PassingTheLimitKeepsWhatIsHeldAndHoldsNoMore) {
  setHeldPageLimit(3 * kPageBytes);
  for (int32_t p = 2; p <= 4; ++p) put(5, p, p);
  EXPECT_FALSE(heldPageStatistics().fellBack);
  EXPECT_EQ(fileBytes(), 0);
  put(5, 5, 5);   // past the limit: gathered for its write
  put(6, 6, 6);
  put(5, 3, 33);  // held: the copy changes
  EXPECT_TRUE(heldPageStatistics().fellBack);
  EXPECT_EQ(heldPageStatistics().heldBytes, 3 * kPageBytes);
  ASSERT_FALSE(heldPageWords(5, 3).empty());
  EXPECT_EQ(heldPageWords(5, 3).front(), 33001);
  EXPECT_TRUE(heldPageWords(5, 5).empty());
  // A page retired leaves room that no page takes again.
  retireHeldPage(2);
  put(5, 7, 7);
  EXPECT_EQ(heldPageStatistics().heldBytes, 2 * kPageBytes);
  EXPECT_TRUE(heldPageWords(5, 7).empty());
  for (int32_t p = 2; p <= 7; ++p) readsBack(5, p);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

TEST_F(HeldPageLayer, AHeldPageIsAnsweredWhereItIsHeldAndNoOtherIs) {
  put(5, 2, 1);  // held
  put(5, 3, 2);  // held, then retired
  put(7, 4, 3);  // another class: gathered for its write
  put(1, 1, 4);  // the header page: written at once
  retireHeldPage(3);
  int32_t reads = 0;
  setPageReadObserver([&](int32_t, int32_t) { ++reads; });
  const std::span<const int32_t> held = heldPageWords(5, 2);
  ASSERT_EQ(held.size(), static_cast<std::size_t>(kPage));
  EXPECT_EQ(held.front(), 1001);
  EXPECT_EQ(held.back(), 1000 + kPage);
  EXPECT_EQ(reads, 1);  // counted as the read it stands for
  // Not held: each is read with PAGRD, as before.
  struct Case {
    int32_t cls, page;
  };
  for (const Case c : {Case{5, 3}, Case{7, 4}, Case{1, 1}, Case{5, 9}, Case{105, 2}, Case{5, 0}}) {
    EXPECT_TRUE(heldPageWords(c.cls, c.page).empty()) << c.cls << " " << c.page;
  }
  setPageReadObserver(nullptr);
  // A write of the page held changes the words answered in place.
  put(5, 2, 5);
  EXPECT_EQ(heldPageWords(5, 2).front(), 5001);
  // Past the limit the page held is still answered in place, and no page held anew.
  setHeldPageLimit(kPageBytes);
  put(6, 6, 6);
  EXPECT_TRUE(heldPageStatistics().fellBack);
  ASSERT_FALSE(heldPageWords(5, 2).empty());
  EXPECT_EQ(heldPageWords(5, 2).front(), 5001);
  EXPECT_TRUE(heldPageWords(6, 6).empty());
  for (int32_t p : {2, 3, 4, 6}) readsBack(5, p);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

TEST_F(HeldPageLayer, WithoutMemoryForThemPagesGoToTheFileAsTheyCome) {
  mem::ScopedHook hook;
  hook.failAll();
  put(7, 2, 2);  // no buffer for the gathered run: written alone
  EXPECT_EQ(fileBytes(), 2 * kPageBytes);
  put(5, 3, 3);  // no buffer to hold it: the holding ends
  EXPECT_TRUE(heldPageStatistics().fellBack);
  EXPECT_EQ(fileBytes(), 3 * kPageBytes);
  put(6, 4, 4);
  hook.failAll(false);
  for (int32_t p = 2; p <= 4; ++p) readsBack(5, p);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

TEST_F(HeldPageLayer, AFailedWriteOfHeldPagesStopsAsAFailedPageWrite) {
  // A read-only data file: the held writes succeed, their write at the flush fails, with
  // the dialogue of a failed page write naming the first page of the write.
  io::unitClose(kDataUnit);
  test::writeFile(dir.file("ro.V71"), "");
  openDirect(kDataUnit, "ro.V71", kPage, 4);
  // Quietly, at the end of a run that stopped, the failure is answered and not stopped.
  put(5, 4, 4);
  EXPECT_FALSE(flushHeldPages(true));
  put(5, 2, 2);
  put(5, 3, 3);
  readsBack(5, 3);
  EXPECT_THROW(flushHeldPages(), test::StopCalled);
  const TextLines lines = log();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Page Number =        2 Page Size =     2040"), std::string::npos)
      << lines[0];
  EXPECT_EQ(count(console(), " QUESTION : Write Error "), 1u);
}

TEST_F(HeldPageLayer, AFailedWriteLeavesItsPagesForTheNextFlush) {
  // The data file opened read-only: a quiet flush fails, and neither the held page nor
  // the pages to compose count as in the file. Opened for writing again, the next flush
  // writes them all.
  int32_t composed = 0;
  ASSERT_TRUE(composePages(
      6,
      [&composed](int32_t page, std::span<int32_t> words) {
        ++composed;
        composeTag(300)(page, words);
      },
      nullptr));
  for (int32_t p = 2; p <= 3; ++p) {
    ASSERT_TRUE(composeLater(p));
    expected[p] = 300 + p;
  }
  put(5, 4, 4);
  put(5, 5, 5);
  io::unitClose(kDataUnit);
  openDirect(kDataUnit, "db.V71", kPage, 4);
  EXPECT_FALSE(flushHeldPages(true));
  EXPECT_EQ(composed, 2);
  EXPECT_EQ(pagesToCompose(), 2);
  readsBack(5, 4);
  io::unitClose(kDataUnit);
  openDirect(kDataUnit, "db.V71", kPage);
  ASSERT_TRUE(flushHeldPages());
  EXPECT_EQ(composed, 4) << "the pages to compose were written again";
  fileHoldsTheLastWrites();
}

// A page composed in place, then written, reaches the file and the reads as one composed
// in a buffer of the caller's would: held or gathered, at the run's ends, with another
// draft out, refused memory or a limit passed meanwhile, dropped or written under another
// number.
TEST_F(HeldPageLayer, PagesComposedInPlaceAreWrittenAsComposedAnywhere) {
  const auto capacity = static_cast<int32_t>((kGatheredRunBytes + kPageBytes - 1) / kPageBytes);
  enum class Op { Compose, ComposeAs, Drop, Put, Retire, NoMemory, Limit };
  struct Step {
    Op op;
    int32_t cls, page, tag;
    bool drafted;  // draftPage answers a buffer
    int32_t as;  // ComposeAs: the page written
  };
  const int32_t afterRun = 20 + capacity;
  const std::vector<Step> steps = {
      {Op::NoMemory, 6, 60, 16, false, 0},        // no buffer: composed by the caller
      {Op::Compose, 5, 2, 1, true, 0},            // held from its first write
      {Op::Compose, 5, 2, 2, false, 0},           // held already: composed by the caller
      {Op::Compose, 1, 1, 3, false, 0},           // page 1 goes to the file at once
      {Op::Compose, 101, 2, 4, false, 0},         // an index-file class
      {Op::Compose, 7, 20, 5, true, 0},           // a gathered run begins
      {Op::Compose, 7, 21, 6, true, 0},
      {Op::Compose, 7, 21, 7, false, 0},          // in the gathered run already
      {Op::Put, 7, 22, 8, false, 0},
      {Op::Compose, 7, 23, 9, true, 0},
      {Op::Compose, 7, 40, 10, true, 0},          // not after the run: the run goes first
      {Op::Compose, 7, 41, 11, true, 0},
      {Op::ComposeAs, 7, 50, 12, true, 42},       // written under another number: copied
      {Op::Drop, 6, 43, 13, true, 0},             // never written
      {Op::Compose, 6, 43, 14, true, 0},
      {Op::Retire, 6, 43, 0, false, 0},           // the held draft joins the run after 42
      {Op::Compose, 9, 3, 15, true, 0},
      {Op::Compose, 7, afterRun, 17, true, 0},
      {Op::Limit, 5, afterRun + 1, 18, true, 0},  // the limit passed at its write: gathered
      {Op::Compose, 5, afterRun + 2, 19, true, 0},
      {Op::Compose, 5, 2, 20, false, 0},          // still held: composed by the caller
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("page " + std::to_string(s.page) + " tag " + std::to_string(s.tag));
    if (s.op == Op::Retire) {
      retireHeldPage(s.page);
      continue;
    }
    if (s.op == Op::Put) {
      put(s.cls, s.page, s.tag);
      continue;
    }
    mem::ScopedHook hook;
    if (s.op == Op::NoMemory) hook.failAll();
    const std::span<int32_t> draft = draftPage(s.cls, s.page);
    hook.failAll(false);
    EXPECT_EQ(!draft.empty(), s.drafted);
    if (!draft.empty()) {
      ASSERT_EQ(draft.size(), static_cast<std::size_t>(kPage));
      // Only one draft at a time.
      EXPECT_TRUE(draftPage(7, 1000).empty());
    }
    if (s.op == Op::Drop) {
      dropDraft(draft);
      continue;
    }
    if (s.op == Op::Limit) setHeldPageLimit(heldPageStatistics().heldBytes);
    DbPage own(kPage);
    const std::span<int32_t> words = draft.empty() ? std::span<int32_t>(own) : draft;
    const DbPage want = tagged(kPage, s.tag);
    std::copy(want.words().begin(), want.words().end(), words.begin());
    const int32_t page = s.op == Op::ComposeAs ? s.as : s.page;
    PAGWR(s.cls, page, words);
    if (s.cls <= 100) expected[page] = s.tag;
    for (const auto& [p, tag] : expected) readsBack(5, p);
  }
  EXPECT_TRUE(heldPageStatistics().fellBack);
  // The drafts went back: another can be had.
  const std::span<int32_t> again = draftPage(7, afterRun + 5);
  EXPECT_FALSE(again.empty());
  dropDraft(again);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
}

// A draft outlives the file's close: its memory stays until it is written, then copied.
TEST_F(HeldPageLayer, ADraftOutAtTheCloseIsWrittenWhole) {
  put(5, 2, 1);
  const std::span<int32_t> draft = draftPage(6, 3);
  ASSERT_FALSE(draft.empty());
  ASSERT_TRUE(closeHeldPages(false));
  const DbPage want = tagged(kPage, 2);
  std::copy(want.words().begin(), want.words().end(), draft.begin());
  PAGWR(6, 3, draft);
  expected[3] = 2;
  readsBack(6, 3);
  ASSERT_TRUE(flushHeldPages());
  fileHoldsTheLastWrites();
  const std::span<int32_t> next = draftPage(6, 4);
  EXPECT_FALSE(next.empty());
  dropDraft(next);
}

// A draft whose write stops goes back all the same: the next page of the run has one.
TEST_F(HeldPageLayer, ADraftWhoseWriteStopsGoesBack) {
  const std::span<int32_t> draft = draftPage(5, 2);
  ASSERT_FALSE(draft.empty());
  EXPECT_THROW(PAGWR(5, 0, draft), test::StopCalled);
  // The stop ended the run; the next one composes its first page in place.
  openDatabase(kPage);
  constexpr std::array<int32_t, 1> kNodes = {5};
  holdDataPages(kNodes);
  const std::span<int32_t> next = draftPage(5, 2);
  EXPECT_FALSE(next.empty());
  dropDraft(next);
}

}  // namespace
}  // namespace kvr
