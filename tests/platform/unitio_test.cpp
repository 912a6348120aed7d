// SPDX-License-Identifier: MIT
#include "platform/filelock.h"
#include "platform/unitio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "testsupport.h"

namespace kvr::io {
namespace {

using kvr::test::readFile;
using kvr::test::SavedEnv;
using kvr::test::TempDir;
using kvr::test::writeFile;

OpenSpec want(const std::string& file, Form form, Access access = Access::Sequential,
              Status status = Status::Unknown, int32_t recl = 0) {
  OpenSpec s;
  s.file = file;
  s.form = form;
  s.access = access;
  s.status = status;
  s.recl = recl;
  return s;
}

// Everything that can be read from FD now, without waiting for more.
std::string drain(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

class UnitIo : public ::testing::Test {
 protected:
  void TearDown() override { closeAllUnits(); }
  TempDir dir;
};

TEST_F(UnitIo, FormattedRecordsWriteOneLineEachAndReadBackWithoutCarriageReturn) {
  ASSERT_EQ(unitOpen(20, want("f.txt", Form::Formatted)), kIosOk);
  EXPECT_EQ(writeRecord(20, " abc"), kIosOk);
  EXPECT_EQ(writeNonAdvancing(20, "pro"), kIosOk);
  EXPECT_EQ(writeRecord(20, "mpt"), kIosOk);
  unitClose(20);
  EXPECT_EQ(readFile("f.txt"), " abc\nprompt\n");

  writeFile("w.txt", "T\r\nlast");
  ASSERT_EQ(unitOpen(21, want("w.txt", Form::Formatted, Access::Sequential, Status::Old)), kIosOk);
  std::string rec;
  char text[128];
  EXPECT_EQ(readRecord(21, text, 128), kIosOk);
  EXPECT_EQ(std::string(text, 128), "T" + std::string(127, ' '));
  EXPECT_EQ(readRecord(21, rec), kIosOk);
  EXPECT_EQ(rec, "last");
  EXPECT_EQ(readRecord(21, rec), kIosEnd);
}

// A bounded read keeps at most its bound of each record and reads past the rest: the next
// read starts at the next line, a carriage return is dropped only at the record's end,
// and the largest record kept is what the reads cost.
TEST_F(UnitIo, ABoundedReadKeepsTheBoundAndSkipsTheRestOfTheLine) {
  const std::string longLine(10'000'000, 'x');
  writeFile("b.txt", "abcdef\r\nabc\r\nab\rcd\n" + longLine + "\r\nend");
  ASSERT_EQ(unitOpen(22, want("b.txt", Form::Formatted, Access::Sequential, Status::Old)), kIosOk);
  resetLargestRecordRead();
  struct Case {
    std::size_t bound;
    std::string record;
  };
  const Case cases[] = {
      {4, "abcd"},        // cut: the carriage return is past the bound
      {4, "abc"},         // whole: its carriage return dropped
      {3, "ab\r"},        // cut inside the line: the carriage return is data
      {80, std::string(80, 'x')},
      {80, "end"},
  };
  for (const Case& c : cases) {
    std::string rec;
    EXPECT_EQ(readRecord(22, rec, c.bound), kIosOk);
    EXPECT_EQ(rec, c.record);
  }
  std::string rec;
  EXPECT_EQ(readRecord(22, rec, 80), kIosEnd);
  EXPECT_EQ(largestRecordRead(), 80u);

  // The fixed-length read is bounded by its length.
  writeFile("c.txt", longLine + "\nnext\n");
  ASSERT_EQ(unitOpen(23, want("c.txt", Form::Formatted, Access::Sequential, Status::Old)), kIosOk);
  resetLargestRecordRead();
  char text[80];
  EXPECT_EQ(readRecord(23, text, 80), kIosOk);
  EXPECT_EQ(std::string(text, 80), std::string(80, 'x'));
  EXPECT_EQ(readRecord(23, text, 80), kIosOk);
  EXPECT_EQ(std::string(text, 80), "next" + std::string(76, ' '));
  EXPECT_EQ(largestRecordRead(), 80u);
}

TEST_F(UnitIo, WriteAfterRewindEndsTheFileThere) {
  ASSERT_EQ(unitOpen(20, want("f.txt", Form::Formatted)), kIosOk);
  writeRecord(20, "one");
  writeRecord(20, "two");
  writeRecord(20, "three");
  ASSERT_EQ(unitRewind(20), kIosOk);
  std::string rec;
  EXPECT_EQ(readRecord(20, rec), kIosOk);
  EXPECT_EQ(writeRecord(20, "new"), kIosOk);
  unitClose(20);
  EXPECT_EQ(readFile("f.txt"), "one\nnew\n");
}

// Records handed on many at once are the bytes a write of each would give, beside single
// records, past the megabytes after which the file's write-back is started, and after a
// rewind, where they end the file as a single record does.
TEST_F(UnitIo, ManyRecordsAtOnceAreTheBytesOfEachAlone) {
  ASSERT_EQ(unitOpen(20, want("one.txt", Form::Formatted)), kIosOk);
  ASSERT_EQ(unitOpen(21, want("many.txt", Form::Formatted)), kIosOk);
  std::string block;
  for (int k = 0; k < 200'000; ++k) {
    const std::string line =
        " -1" + std::to_string(k) + std::string(static_cast<size_t>(k % 90), '.');
    ASSERT_EQ(writeRecord(20, line), kIosOk);
    block += line + "\n";
    if (k % 1000 == 999) {
      ASSERT_EQ(writeRecords(21, block), kIosOk);
      block.clear();
      ASSERT_EQ(writeRecord(20, "single"), kIosOk);
      ASSERT_EQ(writeRecord(21, "single"), kIosOk);
    }
  }
  unitClose(20);
  unitClose(21);
  const std::string one = readFile("one.txt");
  EXPECT_GT(one.size(), 8u * 1024 * 1024);
  EXPECT_TRUE(one == readFile("many.txt"));

  ASSERT_EQ(unitOpen(21, want("many.txt", Form::Formatted, Access::Sequential, Status::Old)),
            kIosOk);
  std::string rec;
  EXPECT_EQ(readRecord(21, rec), kIosOk);
  EXPECT_EQ(writeRecords(21, "a\nb\n"), kIosOk);
  unitClose(21);
  EXPECT_EQ(readFile("many.txt"), " -10\na\nb\n");
  EXPECT_EQ(writeRecords(21, "x\n"), kIosNotConnected);
}

TEST_F(UnitIo, UnformattedRecordsCarryLengthMarkers) {
  ASSERT_EQ(unitOpen(30, want("u.bin", Form::Unformatted)), kIosOk);
  std::vector<int32_t> big(1024);
  for (int32_t k = 0; k < 1024; ++k) big[k] = k * 7 - 3000;
  const std::vector<std::vector<int32_t>> records = {{}, {0x12345678}, big};
  for (const auto& r : records) ASSERT_EQ(writeUnformatted(30, r), kIosOk);
  ASSERT_EQ(unitRewind(30), kIosOk);
  for (const auto& r : records) {
    std::vector<int32_t> back(1024, -1);
    int32_t count = -1;
    ASSERT_EQ(readUnformatted(30, back, count), kIosOk);
    ASSERT_EQ(count, static_cast<int32_t>(r.size()));
    EXPECT_TRUE(std::equal(r.begin(), r.end(), back.begin()));
  }
  int32_t count = 0;
  std::vector<int32_t> any(4);
  EXPECT_EQ(readUnformatted(30, any, count), kIosEnd);
  unitClose(30);

  std::string bytes = readFile("u.bin");
  ASSERT_EQ(bytes.size(), 8u + 12u + (8u + 4096u));
  EXPECT_EQ(bytes.substr(0, 8), std::string(8, '\0'));
  EXPECT_EQ(bytes.substr(8, 12), std::string("\x04\0\0\0\x78\x56\x34\x12\x04\0\0\0", 12));
  EXPECT_EQ(bytes.substr(20, 4), std::string("\0\x10\0\0", 4));
}

TEST_F(UnitIo, DirectRecordsAreZeroFilledAndEndOfFileIsReported) {
  ASSERT_EQ(unitOpen(40, want("d.dat", Form::Unformatted, Access::Direct, Status::Unknown, 100)), kIosOk);
  std::vector<int32_t> rec(100, 7);
  ASSERT_EQ(writeDirect(40, 3, rec), kIosOk);
  EXPECT_EQ(unitRecords(40), 3);
  std::vector<int32_t> back(100, -1);
  EXPECT_EQ(readDirect(40, 5, back), kIosEnd);
  EXPECT_EQ(back, std::vector<int32_t>(100, 0));
  back.assign(100, -1);
  EXPECT_EQ(readDirect(40, 4, back), kIosEnd) << "the record that begins at the end";
  EXPECT_EQ(back, std::vector<int32_t>(100, 0));
  EXPECT_EQ(readDirect(40, 3, std::span<int32_t>()), kIosOk) << "an empty read of a record";
  EXPECT_EQ(readDirect(40, 4, std::span<int32_t>()), kIosEnd);
  EXPECT_EQ(readDirect(40, 1, back), kIosOk);
  EXPECT_EQ(back, std::vector<int32_t>(100, 0));
  EXPECT_EQ(writeDirect(40, 0, rec), kIosBadRecord);
  // A short write is zero-filled to the record length.
  std::vector<int32_t> shortRec = {1, 2};
  ASSERT_EQ(writeDirect(40, 1, shortRec), kIosOk);
  EXPECT_EQ(readDirect(40, 1, back), kIosOk);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 2);
  EXPECT_EQ(back[2], 0);
  unitClose(40);
  std::string bytes = readFile("d.dat");
  ASSERT_EQ(bytes.size(), 1200u);
  EXPECT_EQ(bytes.substr(400, 400), std::string(400, '\0'));
  EXPECT_EQ(unitRecords(40), 0);  // not connected

  // A record only partly present counts.
  writeFile("p.dat", std::string(401, '\1'));
  ASSERT_EQ(unitOpen(40, want("p.dat", Form::Unformatted, Access::Direct, Status::Old, 100)), kIosOk);
  EXPECT_EQ(unitRecords(40), 2);
}

// Records read in order come ahead of their reads where the unit allows it; what every read
// answers is still the file as the last write or cut left it, through this unit or another one on the same file,
// a record partly present or past the end included.
TEST_F(UnitIo, DirectRecordsReadInOrderAnswerTheFileAsWritten) {
  constexpr int32_t kRecl = 10;
  constexpr int32_t kRecords = 100;
  const auto record = [](int32_t r, int32_t tag) {
    std::vector<int32_t> words(kRecl);
    for (int32_t k = 0; k < kRecl; ++k) words[static_cast<std::size_t>(k)] = tag * 100000 + r * 100 + k;
    return words;
  };
  struct Case {
    const char* what;
    int32_t changed;  // the record changed after records 1..5 were read in order
    bool otherUnit;   // written through a second unit on the same file
    bool cut;         // the file cut to CHANGED - 1 records instead
    int32_t count = 1;  // records changed from CHANGED on, in one gathered write when above 1
  };
  const Case cases[] = {
      {"a record ahead, written through the unit", 7, false, false},
      {"a record ahead, written through another unit", 9, true, false},
      {"the file cut short of the records ahead", 8, false, true},
      {"records behind and ahead, one gathered write through the unit", 4, false, false, 5},
      {"a record past the records read ahead, written through the unit", 60, false, false},
  };
  const auto changedRecord = [](const Case& c, int32_t r) {
    return !c.cut && r >= c.changed && r < c.changed + c.count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("ahead.dat");
    ASSERT_EQ(unitOpen(42, want("ahead.dat", Form::Unformatted, Access::Direct, Status::Unknown, kRecl)), kIosOk);
    allowReadAhead(42);
    for (int32_t r = 1; r <= kRecords; ++r) ASSERT_EQ(writeDirect(42, r, record(r, 1)), kIosOk);
    std::vector<int32_t> back(kRecl);
    for (int32_t r = 1; r <= 5; ++r) {
      ASSERT_EQ(readDirect(42, r, back), kIosOk);
      EXPECT_EQ(back, record(r, 1)) << r;
    }
    if (c.cut) {
      ASSERT_EQ(cutDirectFile(42, c.changed - 1), kIosOk);
    } else if (c.otherUnit) {
      ASSERT_EQ(unitOpen(43, want("ahead.dat", Form::Unformatted, Access::Direct, Status::Old, kRecl)), kIosOk);
      ASSERT_EQ(writeDirect(43, c.changed, record(c.changed, 2)), kIosOk);
      unitClose(43);
    } else if (c.count > 1) {
      std::vector<std::vector<int32_t>> changed;
      for (int32_t r = c.changed; r < c.changed + c.count; ++r) changed.push_back(record(r, 2));
      const std::vector<std::span<const int32_t>> records(changed.begin(), changed.end());
      ASSERT_EQ(writeDirectRecords(42, c.changed, records), kIosOk);
    } else {
      ASSERT_EQ(writeDirect(42, c.changed, record(c.changed, 2)), kIosOk);
    }
    // A write through the unit leaves the records it read ahead in memory: the next ones
    // are answered without a read of the file.
    const int64_t readBefore = directReadBytes();
    for (int32_t r = 6; r <= kRecords + 1; ++r) {
      if (r == 10 && !c.otherUnit && !c.cut) {
        EXPECT_EQ(directReadBytes(), readBefore);
      }
      back.assign(kRecl, -1);
      const int32_t rc = readDirect(42, r, back);
      if (r > kRecords || (c.cut && r >= c.changed)) {
        EXPECT_EQ(rc, kIosEnd) << r;
        EXPECT_EQ(back, std::vector<int32_t>(kRecl, 0)) << r;
      } else {
        EXPECT_EQ(rc, kIosOk) << r;
        EXPECT_EQ(back, record(r, changedRecord(c, r) ? 2 : 1)) << r;
      }
    }
    unitClose(42);
  }
  // A last record only partly present comes zero-filled past the end, read in order too.
  std::string bytes(4 * kRecl * 3 + 8, '\1');
  writeFile("short.dat", bytes);
  ASSERT_EQ(unitOpen(44, want("short.dat", Form::Unformatted, Access::Direct, Status::Old, kRecl)), kIosOk);
  allowReadAhead(44);
  std::vector<int32_t> back(kRecl, -1);
  for (int32_t r = 1; r <= 3; ++r) ASSERT_EQ(readDirect(44, r, back), kIosOk);
  ASSERT_EQ(readDirect(44, 4, back), kIosOk);
  EXPECT_EQ(back[0], 0x01010101);
  EXPECT_EQ(back[1], 0x01010101);
  EXPECT_EQ(back[2], 0);
  EXPECT_EQ(readDirect(44, 5, back), kIosEnd);
  unitClose(44);
}

TEST_F(UnitIo, DirectRecordBeyondFourGigabytes) {
  ASSERT_EQ(unitOpen(41, want("big.dat", Form::Unformatted, Access::Direct, Status::Unknown, 32640)), kIosOk);
  std::vector<int32_t> rec(32640);
  for (int32_t k = 0; k < 32640; ++k) rec[k] = k ^ 0x5a5a5a5a;
  ASSERT_EQ(writeDirect(41, 40000, rec), kIosOk);
  std::vector<int32_t> back(32640);
  ASSERT_EQ(readDirect(41, 40000, back), kIosOk);
  EXPECT_EQ(back, rec);
  unitClose(41);
  EXPECT_EQ(std::filesystem::file_size("big.dat"), 5222400000u);
  // Record 40000 starts at (40000 - 1) * 4 * 32640 bytes.
  FILE* f = std::fopen("big.dat", "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fseeko(f, 5222269440LL, SEEK_SET), 0);
  unsigned char first[4];
  ASSERT_EQ(std::fread(first, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_EQ(first[0], 0x5a);
}

TEST_F(UnitIo, OpenStatusesAndErrors) {
  writeFile("exists.txt", "x\n");
  EXPECT_EQ(unitOpen(20, want("missing.txt", Form::Formatted, Access::Sequential, Status::Old)), kIosFileNotFound);
  EXPECT_EQ(unitOpen(20, want("exists.txt", Form::Formatted, Access::Sequential, Status::New)), kIosFileExists);
  EXPECT_FALSE(unitIsOpen(20));
  EXPECT_EQ(unitOpen(20, want("", Form::Formatted)), kIosOpenError);
  EXPECT_EQ(unitOpen(20, want("nodir/x.txt", Form::Formatted)), kIosFileNotFound);
  EXPECT_EQ(unitOpen(20, want(".", Form::Formatted)), kIosOpenError);
  EXPECT_EQ(unitOpen(kStdoutUnit, want("x", Form::Formatted)), kIosOpenError);

  // Read-only connections refuse writes; a wrong record kind is refused.
  OpenSpec ro = want("exists.txt", Form::Formatted, Access::Sequential, Status::Old);
  ro.action = Action::Read;
  ASSERT_EQ(unitOpen(21, ro), kIosOk);
  EXPECT_EQ(writeRecord(21, "no"), kIosReadOnly);
  EXPECT_EQ(writeUnformatted(21, std::vector<int32_t>{1}), kIosReadOnly);
  ro.action = Action::ReadWrite;
  ASSERT_EQ(unitOpen(21, ro), kIosOk);  // reopening a connected unit closes it first
  EXPECT_EQ(writeUnformatted(21, std::vector<int32_t>{1}), kIosWrongForm);
  unitClose(21);
  EXPECT_EQ(readFile("exists.txt"), "x\n");
}

TEST_F(UnitIo, FormattedDirectIsRefusedAndEveryRecordCallChecksFormAndAccess) {
  // Once opened and then crashing at the first record: now refused at the open.
  EXPECT_EQ(unitOpen(30, want("fd.dat", Form::Formatted, Access::Direct, Status::Unknown, 10)), kIosOpenError);
  EXPECT_FALSE(unitIsOpen(30));
  std::string text;
  char fixed[4];
  std::vector<int32_t> words(10, 0);
  int32_t count = 0;
  EXPECT_EQ(writeRecord(30, "x"), kIosNotConnected);
  EXPECT_EQ(readRecord(30, text), kIosNotConnected);

  // Each connection answers only its own record calls; the others get the wrong-form
  // status. Order: formatted write, read, fixed read, unformatted write, read, direct
  // write, read.
  struct Case {
    Form form;
    Access access;
    std::vector<int32_t> rc;
  } cases[] = {
      {Form::Formatted, Access::Sequential, {0, 0, -1, 48, 48, 48, 48}},
      {Form::Unformatted, Access::Sequential, {48, 48, 48, 0, 0, 48, 48}},
      {Form::Unformatted, Access::Direct, {48, 48, 48, 48, 48, 0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(unitOpen(31, want("any.dat", c.form, c.access, Status::Scratch, 10)), kIosOk);
    std::vector<int32_t> got = {
        writeRecord(31, "x"),          (unitRewind(31), readRecord(31, text)),
        readRecord(31, fixed, 4),      writeUnformatted(31, words),
        (unitRewind(31), readUnformatted(31, words, count)),
        writeDirect(31, 1, words),     readDirect(31, 1, words)};
    EXPECT_EQ(got, c.rc) << int(c.form) << int(c.access);
    unitClose(31);
  }
}

TEST_F(UnitIo, PermissionDeniedAnswersNine) {
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied";
  writeFile("locked.txt", "x\n");
  chmod("locked.txt", 0444);
  EXPECT_EQ(unitOpen(20, want("locked.txt", Form::Formatted, Access::Sequential, Status::Old)), kIosPermission);
}

TEST_F(UnitIo, NoSpaceLeftAnswers608) {
  OpenSpec s = want("/dev/full", Form::Formatted, Access::Sequential, Status::Old);
  s.action = Action::Write;
  ASSERT_EQ(unitOpen(20, s), kIosOk);
  writeRecord(20, "x");
  EXPECT_EQ(unitFlush(20), kIosNoSpace);
  s.form = Form::Unformatted;
  s.access = Access::Direct;
  s.recl = 4;
  ASSERT_EQ(unitOpen(21, s), kIosOk);
  EXPECT_EQ(writeDirect(21, 1, std::vector<int32_t>{1, 2, 3, 4}), kIosNoSpace);
}

// A file's records are buffered in large blocks; a unit the program never closes still
// has every record in its file when the process ends through exit, also those of a last
// block that was never full.
TEST_F(UnitIo, RecordsOfAUnitLeftOpenReachTheFileAtTheProcessEnd) {
  const std::string name = dir.file("open.txt");
  std::string expected;
  for (int k = 1; k <= 20000; ++k) expected += "record " + std::to_string(k) + "\n";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = unitOpen(20, want(name, Form::Formatted)) == kIosOk ? 0 : 2;
    for (int k = 1; k <= 20000 && status == 0; ++k) {
      if (writeRecord(20, "record " + std::to_string(k)) != kIosOk) status = 3;
    }
    std::exit(status);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(name), expected);
}

TEST_F(UnitIo, WriteToUnconnectedUnitCreatesNothing) {
  EXPECT_EQ(writeRecord(77, "x"), kIosNotConnected);
  EXPECT_EQ(writeUnformatted(77, std::vector<int32_t>{1}), kIosNotConnected);
  std::string rec;
  EXPECT_EQ(readRecord(77, rec), kIosNotConnected);
  EXPECT_FALSE(std::filesystem::exists("fort.77"));
  EXPECT_EQ(unitClose(77), kIosOk);
}

// Scratch files are named in the temporary directory but never stay there: a process that
// ends without closing them leaves nothing behind.
TEST_F(UnitIo, ScratchFilesLeaveTheTemporaryDirectoryEmptyAndStillReadBack) {
  SavedEnv env({"TMPDIR"});
  std::filesystem::create_directory("tmp");
  setenv("TMPDIR", dir.file("tmp").c_str(), 1);
  const OpenSpec named = want("ignored", Form::Unformatted, Access::Sequential, Status::Scratch);
  ASSERT_EQ(unitOpen(50, named), kIosOk);
  ASSERT_EQ(unitOpen(51, want("", Form::Formatted, Access::Sequential, Status::Scratch)), kIosOk);
  ASSERT_EQ(unitOpen(52, want("", Form::Unformatted, Access::Direct, Status::Scratch, 2)), kIosOk);
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
  EXPECT_FALSE(std::filesystem::exists("ignored"));
  for (int32_t unit : {50, 51, 52}) {
    EXPECT_EQ(std::filesystem::path(unitFileName(unit)).parent_path(), dir.file("tmp")) << unit;
  }
  EXPECT_NE(unitFileName(50), unitFileName(51));

  ASSERT_EQ(writeUnformatted(50, std::vector<int32_t>{1, 2}), kIosOk);
  ASSERT_EQ(writeRecord(51, "one"), kIosOk);
  ASSERT_EQ(writeDirect(52, 3, std::vector<int32_t>{5, 6}), kIosOk);
  ASSERT_EQ(unitRewind(50), kIosOk);
  ASSERT_EQ(unitRewind(51), kIosOk);
  std::vector<int32_t> words(2);
  int32_t count = 0;
  EXPECT_EQ(readUnformatted(50, words, count), kIosOk);
  EXPECT_EQ(words, (std::vector<int32_t>{1, 2}));
  std::string rec;
  EXPECT_EQ(readRecord(51, rec), kIosOk);
  EXPECT_EQ(rec, "one");
  EXPECT_EQ(readDirect(52, 3, words), kIosOk);
  EXPECT_EQ(words, (std::vector<int32_t>{5, 6}));

  // A file made later under a scratch unit's name is not the unit's to delete.
  writeFile(unitFileName(51), "kept\n");
  std::string other = unitFileName(51);
  EXPECT_EQ(unitClose(51, true), kIosOk);
  EXPECT_EQ(readFile(other), "kept\n");
  std::filesystem::remove(other);
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
}

// A unit on a stream that cannot seek takes every record in order, also the first after
// the open and the first after a read; formatted and unformatted alike.
TEST_F(UnitIo, PipesAndFifosTakeEveryRecord) {
  const std::string framed("\x04\0\0\0\x07\0\0\0\x04\0\0\0", 12);
  for (Form form : {Form::Formatted, Form::Unformatted}) {
    const bool formatted = form == Form::Formatted;
    auto write = [&](int32_t unit, int32_t n) {
      return formatted ? writeRecord(unit, std::to_string(n))
                       : writeUnformatted(unit, std::vector<int32_t>{n});
    };
    const std::string expected = formatted ? "7\n7\n" : framed + framed;

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(unitOpen(40, want("/dev/fd/" + std::to_string(fds[1]), form)), kIosOk);
    ::close(fds[1]);
    EXPECT_EQ(write(40, 7), kIosOk);
    EXPECT_EQ(write(40, 7), kIosOk);
    EXPECT_EQ(unitClose(40), kIosOk);
    EXPECT_EQ(drain(fds[0]), expected) << formatted;
    ::close(fds[0]);

    // A FIFO opened for reading and writing reads back its own first record, then writes.
    std::filesystem::remove("f.fifo");
    ASSERT_EQ(::mkfifo("f.fifo", 0600), 0);
    int reader = ::open("f.fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(unitOpen(41, want("f.fifo", form)), kIosOk);
    EXPECT_EQ(write(41, 7), kIosOk);
    if (formatted) {
      std::string rec;
      EXPECT_EQ(readRecord(41, rec), kIosOk);
      EXPECT_EQ(rec, "7");
      EXPECT_EQ(write(41, 7), kIosOk);
      EXPECT_EQ(write(41, 7), kIosOk);
    } else {
      EXPECT_EQ(write(41, 7), kIosOk);
    }
    EXPECT_EQ(unitClose(41), kIosOk);
    EXPECT_EQ(drain(reader), expected) << formatted;
    ::close(reader);
  }
}

TEST_F(UnitIo, ATerminalTakesEveryRecord) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    GTEST_SKIP() << "no pseudo-terminal on this machine: " << std::strerror(errno);
  }
  const std::string slave = ::ptsname(master);
  // Held open here too, so that what the unit wrote stays readable after its close.
  int held = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(unitOpen(42, want(slave, Form::Formatted)), kIosOk);
  EXPECT_EQ(writeRecord(42, " PROCESSING MESH DATA"), kIosOk);
  EXPECT_EQ(writeRecord(42, " two"), kIosOk);
  EXPECT_EQ(unitClose(42), kIosOk);
  std::string got = drain(master);
  std::erase(got, '\r');
  EXPECT_EQ(got, " PROCESSING MESH DATA\n two\n");
  ::close(held);
  ::close(master);
}

TEST_F(UnitIo, ExistingFilesAreFoundIgnoringCaseWhenTheMatchIsUnique) {
  writeFile("Model1.TLI", "m\n");
  std::string actual;
  EXPECT_TRUE(fileExists("model1.tli"));
  ASSERT_TRUE(findExistingFile("MODEL1.tli", actual));
  EXPECT_EQ(actual, "Model1.TLI");
  ASSERT_EQ(unitOpen(20, want("MODEL1.TLI", Form::Formatted, Access::Sequential, Status::Old)), kIosOk);
  EXPECT_EQ(unitFileName(20), "Model1.TLI");
  writeFile("MODEL1.tli", "other\n");
  EXPECT_TRUE(fileExists("MODEL1.tli"));    // the exact name wins
  EXPECT_FALSE(fileExists("model1.TLI"));   // two matches: none is taken
}

// Names looked for together are each answered as it would be alone: found as named, else
// as the one entry of its own directory that matches it ignoring case; names of several
// directories, and names that cannot be looked for, among them. Nothing is kept from one
// look to the next.
TEST_F(UnitIo, NamesLookedForTogetherAreFoundAsEachAlone) {
  std::filesystem::create_directories("sub/Folder.G70");
  for (const char* file : {"Model1.TLI", "Exact.v71", "exact.V71", "twin.m71", "Twin.M71",
                           "sub/Inner.dat"}) {
    writeFile(file, "");
  }
  struct Case {
    std::string name;
    bool found;
  };
  const Case cases[] = {
      {"Model1.TLI", true},          // as named
      {"model1.tli", true},          // the one match ignoring case
      {"Exact.v71", true},           // as named, beside a twin in another case
      {"EXACT.V71", false},          // two matches, none as named: neither is taken
      {"twin.m71", true},
      {"TWIN.m71", false},
      {"missing.txt", false},
      {"sub/inner.DAT", true},       // in its own directory
      {"sub/folder.g70", true},      // a directory's entry is matched as a file's
      {"sub/model1.tli", false},     // a match in another directory is none
      {"nosuch/model1.tli", false},  // a directory that cannot be listed
      {"./MODEL1.TLI", true},
      {"", false},
      {"SUB/", false},               // no file name to match ignoring case
      {std::string("model1.tli\0x", 12), false},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.name);
  bool found[std::size(cases)];
  std::fill(std::begin(found), std::end(found), true);
  findExistingFiles(names, found);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(found[k], cases[k].found);
    EXPECT_EQ(found[k], fileExists(cases[k].name));
  }

  // A twin made after a look takes the name from the next look; a file made is found.
  writeFile("MODEL1.tli", "");
  writeFile("sub/Late.dat", "");
  const std::string later[] = {"model1.tli", "sub/late.DAT"};
  bool laterFound[2] = {true, false};
  findExistingFiles(later, laterFound);
  EXPECT_FALSE(laterFound[0]);
  EXPECT_TRUE(laterFound[1]);
}

TEST_F(UnitIo, AppendPositionWritesAfterTheExistingRecords) {
  writeFile("log.txt", "first\n");
  OpenSpec s = want("log.txt", Form::Formatted, Access::Sequential, Status::Old);
  s.action = Action::Write;
  s.position = Position::Append;
  ASSERT_EQ(unitOpen(20, s), kIosOk);
  writeRecord(20, "second");
  closeAllUnits();
  EXPECT_EQ(readFile("log.txt"), "first\nsecond\n");
}

// The write lock of a direct unit's file excludes every other open of the file that asks
// for it, in this process too; it holds while the unit is closed and opened again, and
// goes with release() or with its object.
TEST_F(UnitIo, FileLockExcludesOtherOpensUntilReleased) {
  ASSERT_EQ(unitOpen(20, want("db.idx", Form::Unformatted, Access::Direct, Status::New, 100)),
            kIosOk);
  ASSERT_EQ(unitOpen(21, want("db.idx", Form::Unformatted, Access::Direct, Status::Old, 100)),
            kIosOk);
  FileLock first;
  FileLock second;
  EXPECT_EQ(first.take(20), kIosOk);
  EXPECT_EQ(first.take(20), kIosLocked) << "held already: a second take is another open";
  EXPECT_EQ(second.take(21), kIosLocked);
  EXPECT_FALSE(second.held());
  EXPECT_FALSE(kvr::test::ForeignLock("db.idx").held());

  unitClose(20);
  ASSERT_EQ(unitOpen(20, want("db.idx", Form::Unformatted, Access::Direct, Status::Old, 100)),
            kIosOk);
  EXPECT_EQ(second.take(21), kIosLocked) << "the unit's close and open leave the lock";

  first.release();
  EXPECT_EQ(second.take(21), kIosOk);
  second.release();
  EXPECT_TRUE(kvr::test::ForeignLock("db.idx").held()) << "released while unit 21 is open";
  {
    FileLock scoped;
    EXPECT_EQ(scoped.take(20), kIosOk);
  }
  EXPECT_TRUE(kvr::test::ForeignLock("db.idx").held());

  ASSERT_EQ(unitOpen(22, want("t.txt", Form::Formatted)), kIosOk);
  EXPECT_EQ(first.take(22), kIosNotConnected) << "a sequential unit has no such lock";
  EXPECT_EQ(first.take(99), kIosNotConnected);
}

// A text file opened to append: where it began, its bytes read back, the file cut and
// the next record after the cut.
TEST_F(UnitIo, AppendStartReadBytesAndCut) {
  writeFile("n.txt", " -3\n 99");
  OpenSpec s = want("n.txt", Form::Formatted, Access::Append, Status::Old);
  ASSERT_EQ(unitOpen(20, s), kIosOk);
  EXPECT_EQ(appendStart(20), 7);
  std::vector<char> bytes(16, 'x');
  std::size_t got = 0;
  EXPECT_EQ(readBytes(20, 2, bytes, got), kIosOk);
  EXPECT_EQ(std::string(bytes.data(), got), "3\n 99");
  EXPECT_EQ(readBytes(20, 30, bytes, got), kIosOk);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(cutFile(20, 4), kIosOk);
  EXPECT_EQ(appendStart(20), 4);
  EXPECT_EQ(writeRecord(20, " 9999"), kIosOk);
  EXPECT_EQ(unitSync(20), kIosOk);
  EXPECT_EQ(readFile("n.txt"), " -3\n 9999\n");

  ASSERT_EQ(unitOpen(21, want("fresh.txt", Form::Formatted)), kIosOk);
  EXPECT_EQ(appendStart(21), -1) << "not opened to append";
  EXPECT_EQ(cutFile(99, 0), kIosNotConnected);
}

// Every forced write is counted with the time it took.
TEST_F(UnitIo, ForcedWritesAreCounted) {
  ASSERT_EQ(unitOpen(20, want("d.bin", Form::Unformatted, Access::Direct, Status::New, 4)),
            kIosOk);
  const std::vector<int32_t> words = {1, 2, 3, 4};
  ASSERT_EQ(writeDirect(20, 1, words), kIosOk);
  const SyncStatistics before = syncStatistics();
  EXPECT_EQ(unitSync(20), kIosOk);
  const SyncStatistics after = syncStatistics();
  EXPECT_EQ(after.count, before.count + 1);
  EXPECT_GE(after.seconds, before.seconds);
  EXPECT_EQ(unitSync(kStdoutUnit), kIosOk) << "standard output is only flushed";
  EXPECT_EQ(syncStatistics().count, after.count);
  EXPECT_EQ(unitSync(99), kIosNotConnected);
}


// ---- gathered direct records ---------------------------------------------------------

// Records written many at once are the bytes that a writeDirect of each, in order, gives:
// more records than one gathered system call takes, records longer than RECL cut, a set
// with a short record zero-filled, over records the file held and past its end.
TEST_F(UnitIo, GatheredDirectRecordsAreTheBytesOfEachAlone) {
  ASSERT_EQ(unitOpen(21, want("many.dat", Form::Unformatted, Access::Direct, Status::Unknown, 4)),
            kIosOk);
  ASSERT_EQ(unitOpen(22, want("each.dat", Form::Unformatted, Access::Direct, Status::Unknown, 4)),
            kIosOk);
  const std::vector<int32_t> old(4, -1);
  for (const int32_t unit : {21, 22}) {
    for (const int64_t record : {1, 5, 2000}) ASSERT_EQ(writeDirect(unit, record, old), kIosOk);
  }
  std::vector<int32_t> words(2500 * 5);
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<int32_t>(k * 7 + 1);
  std::vector<std::span<const int32_t>> many;
  for (std::size_t k = 0; k < 2500; ++k) many.emplace_back(words.data() + k * 5, 5);
  const std::vector<int32_t> a{1, 2, 3, 4}, shortRec{5, 6}, c{9, 10, 11, 12};
  const std::vector<std::span<const int32_t>> mixed{a, shortRec, c};
  struct Write {
    int64_t first;
    std::span<const std::span<const int32_t>> records;
  };
  for (const Write& w : {Write{3, many}, Write{2600, mixed}, Write{4, mixed}}) {
    SCOPED_TRACE(w.first);
    ASSERT_EQ(writeDirectRecords(21, w.first, w.records), kIosOk);
    for (std::size_t k = 0; k < w.records.size(); ++k) {
      ASSERT_EQ(writeDirect(22, w.first + static_cast<int64_t>(k), w.records[k]), kIosOk);
    }
  }
  EXPECT_EQ(unitRecords(21), 2602);
  EXPECT_EQ(unitClose(21), kIosOk);
  EXPECT_EQ(unitClose(22), kIosOk);
  const std::string bytes = readFile("many.dat");
  ASSERT_EQ(bytes.size(), 2602u * 16);
  EXPECT_TRUE(bytes == readFile("each.dat"));
  int32_t word = 0;
  std::memcpy(&word, bytes.data() + 16 * 4 + 4, 4);
  EXPECT_EQ(word, 6) << "the short record at 5";
  std::memcpy(&word, bytes.data() + 16 * 4 + 8, 4);
  EXPECT_EQ(word, 0) << "zero-filled";
}

// A gathered write answers its failure at once, and writes nothing for a bad record number
// or a unit that is not a direct-access one.
TEST_F(UnitIo, GatheredDirectRecordsAnswerTheirFailure) {
  OpenSpec s = want("/dev/full", Form::Unformatted, Access::Direct, Status::Old, 4);
  s.action = Action::Write;
  ASSERT_EQ(unitOpen(21, s), kIosOk);
  const std::vector<int32_t> a{1, 2, 3, 4}, b{5, 6, 7, 8};
  const std::vector<std::span<const int32_t>> records{a, b};
  EXPECT_EQ(writeDirectRecords(21, 1, records), kIosNoSpace);
  EXPECT_EQ(writeDirectRecords(21, 1, {}), kIosOk) << "nothing to write";
  EXPECT_EQ(unitClose(21), kIosOk) << "the failure was answered by the write";

  ASSERT_EQ(unitOpen(21, want("d.dat", Form::Unformatted, Access::Direct, Status::Unknown, 4)),
            kIosOk);
  EXPECT_EQ(writeDirectRecords(21, 0, records), kIosBadRecord);
  ASSERT_EQ(unitOpen(23, want("s.dat", Form::Unformatted)), kIosOk);
  EXPECT_EQ(writeDirectRecords(23, 1, records), kIosWrongForm);
  EXPECT_EQ(writeDirectRecords(24, 1, records), kIosNotConnected);
  EXPECT_EQ(unitRecords(21), 0);
}

}  // namespace
}  // namespace kvr::io
