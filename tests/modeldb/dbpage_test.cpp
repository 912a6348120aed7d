// SPDX-License-Identifier: MIT
#include "modeldb/dbpage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "dbfixture.h"
#include "modeldb/dbfiles.h"
#include "modeldb/headpage.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/own/dbpage.h"
#include "runtime/filtyp.h"
#include "runtime/own/iounit.h"

namespace kvr {
namespace {

using PageLayer = test::DatabaseFixture;
using TextLines = std::vector<std::string>;

using test::isZero;
using test::tagged;

TEST(PageChecks, ValidDataPageSizes) {
  for (int32_t n : {2040, 4080, 8160, 16320, 32640}) EXPECT_EQ(PAGSIZ(n), -1) << n;
  for (int32_t n : {2039, 2041, 2048, 0, -2040, 100, 65280}) EXPECT_EQ(PAGSIZ(n), 0) << n;
}

TEST(PageChecks, ClassesAbove100LiveInTheIndexFile) {
  EXPECT_EQ(PAGCLS(100), kDataFileSlot);
  EXPECT_EQ(PAGCLS(1), kDataFileSlot);
  EXPECT_EQ(PAGCLS(101), kIndexFileSlot);
  EXPECT_EQ(PAGCLS(107), kIndexFileSlot);
}

TEST_F(PageLayer, PageIsTheRecordOfItsNumber) {
  openDatabase(2040);
  DbPage page = tagged(2040, 3);
  page.word(7) = -2;  // little-endian on disk: FE FF FF FF
  PAGWR(1, 3, page);
  io::unitFlush(kDataUnit);
  const std::string bytes = test::readFile(dir.file("db.V71"));
  ASSERT_EQ(bytes.size(), 24480u);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 16320, [](char c) { return c == 0; }));
  const std::vector<int32_t> words = test::fileWords(dir.file("db.V71"));
  EXPECT_TRUE(std::equal(page.words().begin(), page.words().end(), words.begin() + 4080));
  EXPECT_EQ(bytes.substr(16320 + 24, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(bytes.substr(16320, 4), std::string("\xB9\x0B\x00\x00", 4));  // 3001

  DbPage back(2040);
  PAGRD(1, 3, back);
  EXPECT_TRUE(std::equal(page.words().begin(), page.words().end(), back.words().begin()));
  // Index classes go to the index file with its 100-word pages.
  DbPage control = tagged(100, 5);
  PAGWR(101, 2, control);
  io::unitFlush(kIndexUnit);
  EXPECT_EQ(test::readFile(dir.file("db.M71")).size(), 800u);
}

TEST_F(PageLayer, PageInitialisationSetsTheHead) {
  openDatabase(2040);
  DbPage page = tagged(2040, 9);
  PGINIT(7, 12, page);
  EXPECT_EQ(page.word(1), 0);
  EXPECT_EQ(page.word(2), 12);
  EXPECT_EQ(page.word(3), 7);
  EXPECT_TRUE(std::all_of(page.words().begin() + 3, page.words().end(), isZero));
  // An index class clears its 100 words; a buffer shorter than the page is cut.
  DbPage control = tagged(120, 9);
  PGINIT(103, 4, control);
  EXPECT_EQ(control.word(100), 0);
  EXPECT_EQ(control.word(101), 9101);
  DbPage tiny = tagged(2, 1);
  PGINIT(103, 4, tiny);
  EXPECT_EQ(tiny.word(2), 4);
}

TEST_F(PageLayer, NewDataPageTakesEndOfFileOrFreeHeadAndWritesNothing) {
  openDatabase(2040);
  DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  data.nextPage = 5;
  DbPage buffer(2040);
  int32_t page = 0;
  int32_t head = -1;
  PGNEW(buffer, 40, page, head);
  EXPECT_EQ(page, 5);
  EXPECT_EQ(head, 0);
  EXPECT_EQ(data.nextPage, 6);

  // Free chain 3 -> 9: page 3 is handed out, 9 becomes the head.
  DbPage free3(2040);
  free3.word(1) = 9;
  PAGWR(40, 3, free3);
  io::unitFlush(kDataUnit);
  const std::string before = test::readFile(dir.file("db.V71"));
  data.freeHead = 3;
  PGNEW(buffer, 40, page, head);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(head, 9);
  EXPECT_EQ(data.freeHead, 9);
  EXPECT_EQ(data.nextPage, 6);
  io::unitFlush(kDataUnit);
  EXPECT_EQ(test::readFile(dir.file("db.V71")), before);
}

// A new page is written before anything names it, and page 1 only after that: PGNEW
// writes nothing, PGSAVE writes page 1's two words when pages were handed out since.
TEST_F(PageLayer, NewIndexPageReachesPageOneOnlyWhenSaved) {
  openDatabase(2040);
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  DbPage header = tagged(100, 1);
  PAGWR(101, 1, header);
  DbPage free2(100);
  free2.word(1) = 0;
  PAGWR(101, 2, free2);
  index.nextPage = 3;
  index.freeHead = 2;
  index.headerBehind = false;

  DbPage buffer(100);
  int32_t page = 0;
  int32_t head = -1;
  PGNEW(buffer, 102, page, head);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(head, 0);
  PGNEW(buffer, 105, page, head);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(index.nextPage, 4);
  DbPage disk(100);
  PAGRD(101, 1, disk);
  EXPECT_EQ(disk.word(6), 1006) << "page 1 untouched until saved";
  EXPECT_EQ(disk.word(7), 1007);

  PGSAVE(106);
  PAGRD(101, 1, disk);
  EXPECT_EQ(disk.word(6), 4);
  EXPECT_EQ(disk.word(7), 0);
  EXPECT_EQ(disk.word(5), 1005);
  EXPECT_EQ(disk.word(8), 1008);
  EXPECT_FALSE(index.headerBehind);

  // Nothing handed out since: nothing written.
  disk.word(6) = 77;
  PAGWR(101, 1, disk);
  PGSAVE(101);
  PAGRD(101, 1, disk);
  EXPECT_EQ(disk.word(6), 77);
}

TEST_F(PageLayer, PageBufferSlotsMoveOnlyWhatChanges) {
  openDatabase(2040);
  for (int32_t p = 1; p <= 4; ++p) {
    DbPage page = tagged(2040, p);
    PAGWR(30, p, page);
  }
  std::vector<int32_t> work(2 * 2040, 0);
  int32_t offset = 0;
  PGSLOT(work, 2, 30, 1, offset);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(work[0], 2001);
  EXPECT_EQ(DBLEVL.slotPage(1), 2);
  EXPECT_EQ(DBLEVL.slotClass(1), 30);

  // In the slot as it is, or marked modified: no read and no write.
  work[9] = -1;
  PGSLOT(work, 2, 30, 1, offset);
  EXPECT_EQ(work[9], -1);
  markSlotPageModified(1);
  EXPECT_EQ(DBLEVL.slotPage(1), -2);
  PGSLOT(work, 2, 30, 1, offset);
  EXPECT_EQ(work[9], -1);
  DbPage disk(2040);
  PAGRD(30, 2, disk);
  EXPECT_EQ(disk.word(10), 2010);

  // Another page: the modified one is written back first.
  PGSLOT(work, 3, 30, 1, offset);
  EXPECT_EQ(work[0], 3001);
  EXPECT_EQ(DBLEVL.slotPage(1), 3);
  PAGRD(30, 2, disk);
  EXPECT_EQ(disk.word(10), -1);

  // The second slot lies behind the first; the same page of another class is another page.
  PGSLOT(work, 4, 30, 2, offset);
  EXPECT_EQ(offset, 2041);
  EXPECT_EQ(work[2040], 4001);
  EXPECT_EQ(work[0], 3001);
  work[2040] = 77;
  PGSLOT(work, 4, 31, 2, offset);
  EXPECT_EQ(work[2040], 4001);
  EXPECT_EQ(DBLEVL.slotClass(2), 31);

  offset = -1;
  PGSLOT(work, 4, 30, 3, offset);
  EXPECT_EQ(offset, 0);
}

// The slot operations take slot 1 or 2. Any other is the caller's fault: asserted in a
// build without NDEBUG, refused in the others, where it would have indexed past the slots.
TEST_F(PageLayer, SlotOperationsRefuseASlotOutsideTheTwo) {
  PAGSET(2040);
  gDbLevl.slotPage(1) = 5;
  gDbLevl.slotClass(1) = 30;
  gDbLevl.slotPage(2) = -6;
  gDbLevl.slotClass(2) = 31;
  for (const int32_t s : {0, 3, -1}) {
    EXPECT_DEBUG_DEATH(markSlotPageModified(s), "isBufferSlot") << s;
    EXPECT_DEBUG_DEATH(markSlotPageWritten(s), "isBufferSlot") << s;
    EXPECT_DEBUG_DEATH(releaseSlotPage(s), "isBufferSlot") << s;
  }
  EXPECT_EQ(DBLEVL.slotPage(1), 5);
  EXPECT_EQ(DBLEVL.slotClass(1), 30);
  EXPECT_EQ(DBLEVL.slotPage(2), -6);
  EXPECT_EQ(DBLEVL.slotClass(2), 31);
  // The two slots themselves.
  markSlotPageWritten(2);
  EXPECT_EQ(DBLEVL.slotPage(2), 6);
  releaseSlotPage(1);
  EXPECT_EQ(DBLEVL.slotPage(1), 0);
  EXPECT_EQ(DBLEVL.slotClass(1), 0);
}

TEST_F(PageLayer, PageSizeSetsSlotsAndEmptiesThem) {
  gDbLevl.slotPage(1) = -5;
  gDbLevl.slotClass(2) = 9;
  PAGSET(4080);
  EXPECT_EQ(DBLEVL.dataPageSize, 4080);
  EXPECT_EQ(DBFILES.slot(kDataFileSlot).pageSize, 4080);
  EXPECT_EQ(CLSPSZ(100), 4080);
  EXPECT_EQ(DBLEVL.slotOffset(1), 1);
  EXPECT_EQ(DBLEVL.slotOffset(2), 4081);
  for (int32_t s : {1, 2}) {
    EXPECT_EQ(DBLEVL.slotPage(s), 0);
    EXPECT_EQ(DBLEVL.slotClass(s), 0);
  }
}

TEST(Cpywrd, CopiesWordsUpToEitherCapacity) {
  std::vector<int32_t> source = {1, 2, 3, 4, 5};
  std::vector<int32_t> target(3, 0);
  CPYWRD(2, source, target);
  EXPECT_EQ(target, (std::vector<int32_t>{1, 2, 0}));
  CPYWRD(5, source, target);
  EXPECT_EQ(target, (std::vector<int32_t>{1, 2, 3}));
  CPYWRD(-1, source, target);
  EXPECT_EQ(target, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(PageLayer, PageZeroOrBelowEndsTheRunWithoutTransfer) {
  openDatabase(2040);
  DbPage buffer = tagged(2040, 4);
  try {
    PAGRD(1, 0, buffer);
    FAIL() << "no stop";
  } catch (const test::StopCalled& s) {
    EXPECT_TRUE(s.abort);
  }
  EXPECT_EQ(buffer.word(1), 4001);
  EXPECT_EQ(console(), (TextLines{" ERROR 300 : DATA BASE ERROR :",
                              " ATTEMPT TO READ A PAGE WHICH IS OUTSIDE",
                              " THE RANGE ASSIGNED TO THIS FILE",
                              " PAGE NUMBER =         0          UNIT =   8",
                              " *** RUN TERMINATED ***", " DATA BASE DATA FILE"}));
}

TEST_F(PageLayer, PageBelowZeroWrittenEndsTheRunWithoutFileLine) {
  openDatabase(2040);
  DbPage buffer = tagged(2040, 4);
  EXPECT_THROW(PAGWR(1, -1, buffer), test::StopCalled);
  EXPECT_EQ(console(), (TextLines{" ERROR 300 : DATA BASE ERROR :",
                              " ATTEMPT TO WRITE A PAGE WHICH IS OUTSIDE",
                              "  THE RANGE ASSIGNED TO THIS FILE",
                              " PAGE NUMBER =        -1          UNIT =   8",
                              " *** RUN TERMINATED ***"}));
  EXPECT_EQ(test::readFile(dir.file("db.V71")).size(), 0u);
}

TEST_F(PageLayer, IndexFilePageZeroNamesTheIndexFile) {
  openDatabase(2040);
  DbPage buffer(100);
  EXPECT_THROW(PAGRD(103, 0, buffer), test::StopCalled);
  const TextLines lines = console();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], " PAGE NUMBER =         0          UNIT =   4");
  EXPECT_EQ(lines[5], " DATA BASE INDEX FILE");
}

// The guard of a run's word 18 where a lock file holds the lock (guardLockWord with
// WATCH): another writer is seen by what it leaves on page 1 of either file, never by a
// time, a mode, an attribute or a read of the files. A write of the index file goes on
// where page 1 of both files is as this run last wrote or read it; else nothing is written
// and the guard's TAKEN is called (the hold's stop, which here comes back).
class LockWordGuard : public test::DatabaseFixture {
 protected:
  static constexpr int32_t kOwner = 4242;
  static inline int32_t taken = -1;  // the word TAKEN was called with; -1 not called
  static void onTaken(int32_t found) { taken = found; }

  void SetUp() override {
    DatabaseFixture::SetUp();
    openDatabase(2040);
    freshPagesOne();
  }
  void TearDown() override {
    guardLockWord(0, nullptr, false);
    DatabaseFixture::TearDown();
  }

  // Page 1 of both files written anew, word 18 naming kOwner, with no guard.
  void freshPagesOne() {
    guardLockWord(0, nullptr, false);
    taken = -1;
    DbPage index = tagged(100, 1);
    index.word(kLockWord) = kOwner;
    PAGWR(101, 1, index);
    DbPage data = tagged(2040, 2);
    PAGWR(2, 1, data);
  }

  // Word K (from 1) of FILE set to VALUE by another descriptor, as another process
  // writes it.
  void writeElsewhere(const char* file, int64_t k, int32_t value) {
    const int fd = ::open(dir.file(file).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, &value, 4, static_cast<off_t>((k - 1) * 4)), 4);
    ::close(fd);
  }

  // The close's ask (lockLost): index page 1 read from the file, then held with the data
  // file's against what this run last wrote or read of them.
  static bool writtenElsewhere() {
    IndexPage header{};
    if (io::readDirect(kIndexUnit, kHeaderPage, header) != io::kIosOk) return false;
    return databaseWrittenElsewhere(header);
  }

  // A write of index page 2 under the guard, each with words of its own: true when it went
  // to the file.
  bool indexWriteGoesOn() {
    static int32_t writes = 0;
    DbPage page = tagged(100, 10 + ++writes);
    PAGWR(103, 2, page);
    DbPage back(100);
    io::readDirect(kIndexUnit, 2, back);
    return back.word(1) == page.word(1);
  }
};

TEST_F(LockWordGuard, OnlyAnotherWritersPageOneStopsTheWrite) {
  const auto touch = [this](const char* file, int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(file).c_str(), times, 0), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool stops;
  };
  const std::vector<Case> cases = {
      {"both files touched",
       [&] {
         touch("db.M71", 1000);
         touch("db.V71", 2000);
       },
       false},
      {"the old times restored",
       [&] {
         struct stat st {};
         ASSERT_EQ(::stat(dir.file("db.V71").c_str(), &st), 0);
         touch("db.V71", 3000);
         const timespec old[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("db.V71").c_str(), old, 0), 0);
       },
       false},
      {"modes changed",
       [&] {
         ASSERT_EQ(::chmod(dir.file("db.M71").c_str(), 0600), 0);
         ASSERT_EQ(::chmod(dir.file("db.V71").c_str(), 0640), 0);
       },
       false},
      {"read through", [&] { EXPECT_EQ(test::readFile(dir.file("db.V71")).size(), 8160u); },
       false},
      {"data page 1's next-page word", [&] { writeElsewhere("db.V71", kNextPageWord, 77); },
       true},
      {"data page 1's free-page head", [&] { writeElsewhere("db.V71", kFreeHeadWord, 5); }, true},
      {"index page 1 beside word 18", [&] { writeElsewhere("db.M71", kNextPageWord, 77); }, true},
      {"word 18", [&] { writeElsewhere("db.M71", kLockWord, 99); }, true},
  };
  for (const Case& c : cases) {
    freshPagesOne();
    guardLockWord(kOwner, onTaken, true);
    c.meanwhile();
    EXPECT_EQ(writtenElsewhere(), c.stops) << c.what;
    EXPECT_EQ(indexWriteGoesOn(), !c.stops) << c.what;
    EXPECT_EQ(taken != -1, c.stops) << c.what;
    if (c.stops) {
      EXPECT_EQ(taken, c.what == std::string("word 18") ? 99 : kOwner) << c.what;
    }
  }
}

// This run's own transfers of page 1 are what the guard knows: its writes of either page,
// the word alone included, never stop it; a read of its own that found data page 1
// changed stops the next index write, also where the run wrote the page back over it
// since (a dataset's close reads page 1 and writes it with its own words).
TEST_F(LockWordGuard, ThisRunsOwnPageOneTransfersAreKnown) {
  guardLockWord(kOwner, onTaken, true);
  DbPage data(2040);
  PAGRD(2, 1, data);
  data.word(kNextPageWord) = 12;
  PAGWR(2, 1, data);
  DbPage index(100);
  PAGRD(101, 1, index);
  index.word(kNextPageWord) = 5;
  PAGWR(101, 1, index);
  PAGWRWORD(101, 1, kFreeHeadWord, 3);
  EXPECT_FALSE(writtenElsewhere());
  EXPECT_TRUE(indexWriteGoesOn());
  EXPECT_EQ(taken, -1);

  writeElsewhere("db.V71", kNextPageWord, 40);
  PAGRD(2, 1, data);
  data.word(kNextPageWord) = 13;
  PAGWR(2, 1, data);
  EXPECT_TRUE(writtenElsewhere());
  EXPECT_FALSE(indexWriteGoesOn());
  EXPECT_EQ(taken, kOwner);
}

// Where a record lock holds the lock (no WATCH) the guard reads word 18 alone.
TEST_F(LockWordGuard, UnwatchedGuardReadsTheWordAlone) {
  guardLockWord(kOwner, onTaken, false);
  writeElsewhere("db.V71", kNextPageWord, 77);
  writeElsewhere("db.M71", kNextPageWord, 77);
  EXPECT_FALSE(writtenElsewhere());
  EXPECT_TRUE(indexWriteGoesOn());
  writeElsewhere("db.M71", kLockWord, 99);
  EXPECT_FALSE(indexWriteGoesOn());
  EXPECT_EQ(taken, 99);
}

// Word 18 as the disk holds it (indexHeaderOnDisk: the open index file's, and the lock
// command's of a descriptor) and the ask whether the lock is still this run's
// (lockStillThisRuns), which the guard makes before an index write: a page cut before the
// word holds no word, which is never process 0 and says nothing, so the write goes on;
// any word read but this run's id stops it. The word is read where the file holds it,
// whatever the record length the file is connected with.
TEST_F(LockWordGuard, AWordIsReadOnlyWhereTheFileHoldsIt) {
  struct Case {
    const char* what;
    int32_t word;                 // word 18 as written
    off_t cut;                    // the index file cut to so many bytes; -1 not cut
    int32_t recl;                 // the record length of the index file's connection
    std::optional<int32_t> read;  // the word read
  };
  const std::vector<Case> cases = {
      {"this run's id", kOwner, -1, kIndexPageSize, kOwner},
      {"another process's id", 99, -1, kIndexPageSize, 99},
      {"nobody's", 0, -1, kIndexPageSize, 0},
      {"page cut after word 18", 99, 18 * 4, kIndexPageSize, 99},
      {"page cut inside word 18", 99, 17 * 4 + 2, kIndexPageSize, std::nullopt},
      {"page cut before word 18", 99, 10 * 4, kIndexPageSize, std::nullopt},
      {"connected with records of 16 words", 99, -1, 16, 99},
  };
  for (const Case& c : cases) {
    freshPagesOne();
    writeElsewhere("db.M71", kLockWord, c.word);
    if (c.cut >= 0) {
      ASSERT_EQ(::truncate(dir.file("db.M71").c_str(), c.cut), 0);
    }
    if (c.recl != kIndexPageSize) {
      io::unitClose(kIndexUnit);
      openDirect(kIndexUnit, "db.M71", c.recl);
    }
    const IndexHeaderOnDisk header = indexHeaderOnDisk();
    EXPECT_EQ(header.lockWord(), c.read) << c.what;
    const int fd = ::open(dir.file("db.M71").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(indexHeaderOnDisk(fd).lockWord(), c.read) << c.what;
    ::close(fd);
    if (c.recl != kIndexPageSize) {
      io::unitClose(kIndexUnit);
      openDirect(kIndexUnit, "db.M71", kIndexPageSize);
    }
    const bool still = !c.read || *c.read == kOwner;
    EXPECT_EQ(lockStillThisRuns(header, kOwner, nullptr), still) << c.what;
    guardLockWord(kOwner, onTaken, false);
    EXPECT_EQ(indexWriteGoesOn(), still) << c.what;
    EXPECT_EQ(taken, still ? -1 : *c.read) << c.what;
  }
}

// Pseudo-units with B = 100, S1 = 600, S2 = 300: pieces of 100 words, 3 pieces per slot.
class PseudoUnitTest : public test::DatabaseFixture {
 protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    gIoUnit.dbparm.recordLength = 100;
    gIoUnit.dbparm.scratchSize1 = 600;
    gIoUnit.dbparm.scratchSize2 = 300;
  }

  // Record R of the scratch file of file type TYPE.
  std::vector<int32_t> record(int32_t type, int64_t r) {
    std::vector<int32_t> words(100, -9);
    EXPECT_EQ(io::readDirect(IOUNIT.slot(fileTypeRow(type)->openSlot), r, words), io::kIosOk) << r;
    return words;
  }
};

std::vector<int32_t> counting(size_t n) {
  std::vector<int32_t> words(n);
  std::iota(words.begin(), words.end(), 1);
  return words;
}

std::vector<int32_t> range(int32_t first, int32_t last) {
  std::vector<int32_t> words(static_cast<size_t>(last - first + 1));
  std::iota(words.begin(), words.end(), first);
  return words;
}

TEST_F(PseudoUnitTest, SlotsCountFromOneAndFillUpToTheSlotWritten) {
  std::vector<int32_t> buffer = counting(600);
  EXPECT_EQ(PAGDSP(buffer, 1, 0, RecordIo::Write, -7), 2);
  EXPECT_EQ(IOUNIT.openFlag(12), 1);
  for (int32_t r = 1; r <= 6; ++r) {
    EXPECT_EQ(record(12, r), range(100 * ((r - 1) % 3) + 1, 100 * ((r - 1) % 3) + 100)) << r;
  }
  std::vector<int32_t> read(600, 0);
  EXPECT_EQ(PAGDSP(read, 1, 0, RecordIo::Read, -1), 3);
  EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 300), range(1, 300));
  EXPECT_EQ(read[300], 0);
  EXPECT_TRUE(console().empty());

  // Below the high-water mark a write moves the slot's pieces and answers N2; page 2 of
  // -1 is slot 4, above it.
  buffer = range(5001, 5600);
  EXPECT_EQ(PAGDSP(buffer, 1, 0, RecordIo::Write, -3), 3);
  EXPECT_EQ(record(12, 1)[0], 5001);
  EXPECT_EQ(PAGDSP(buffer, 2, 0, RecordIo::Write, -1), 4);
  EXPECT_EQ(record(12, 10)[0], 5001);
}

TEST_F(PseudoUnitTest, SharedSlotWritesClearTheOtherMarkers) {
  for (int32_t k = 1; k <= 4; ++k) gPsUnit.marker(k) = 7;
  std::vector<int32_t> buffer = counting(600);
  EXPECT_EQ(PAGDSP(buffer, 1, 0, RecordIo::Write, -6), 0);
  EXPECT_EQ(gPsUnit.marker(1), 0);
  EXPECT_EQ(gPsUnit.marker(2), 7);
  EXPECT_EQ(gPsUnit.marker(3), 0);
  EXPECT_EQ(gPsUnit.marker(4), 0);
  std::vector<int32_t> read(600, 0);
  EXPECT_EQ(PAGDSP(read, 1, 0, RecordIo::Read, -10), 3);  // slot 3, records 7 to 9
  EXPECT_EQ(read[299], 300);
}

TEST_F(PseudoUnitTest, StreamsAreReadBackInTheOrderWritten) {
  std::vector<int32_t> first = counting(300);
  first[4] = 150;
  EXPECT_EQ(PAGDSP(first, 1, 0, RecordIo::Write, -4), 2);
  std::vector<int32_t> second = range(7001, 7300);
  second[4] = 50;
  EXPECT_EQ(PAGDSP(second, 1, 0, RecordIo::Write, -8), 3);
  EXPECT_EQ(record(13, 2), range(101, 200));
  EXPECT_EQ(record(13, 3)[0], 7001);

  std::vector<int32_t> read(300, 0);
  EXPECT_EQ(PAGDSP(read, 1, 0, RecordIo::Read, -4), 2);
  std::vector<int32_t> expected = counting(200);
  expected[4] = 150;
  EXPECT_EQ(std::vector<int32_t>(read.begin(), read.begin() + 200), expected);
  EXPECT_EQ(read[200], 0);
  // The next page of the stream continues at the cursor: here the page of -8.
  EXPECT_EQ(PAGDSP(read, 2, 0, RecordIo::Read, -4), 3);
  EXPECT_EQ(read[0], 7001);
}

TEST_F(PseudoUnitTest, HalfBufferPagesAreBlocksOfN2Records) {
  std::vector<int32_t> buffer = counting(300);
  EXPECT_EQ(PAGDSP(buffer, 2, 0, RecordIo::Write, -2), 3);
  EXPECT_EQ(record(23, 4), range(1, 100));
  EXPECT_EQ(record(23, 6), range(201, 300));
}

TEST_F(PseudoUnitTest, NoRecordLengthMovesNothing) {
  gIoUnit.dbparm.recordLength = 0;
  std::vector<int32_t> buffer = counting(300);
  EXPECT_EQ(PAGDSP(buffer, 1, 0, RecordIo::Write, -7), 0);
  EXPECT_EQ(IOUNIT.openFlag(12), 0);
}

}  // namespace
}  // namespace kvr
