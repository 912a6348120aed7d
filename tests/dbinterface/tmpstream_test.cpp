// SPDX-License-Identifier: MIT
#include "dbinterface/tmpstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/tmpstream.h"
#include "dbinterface/tlfiles.h"
#include "difixture.h"
#include "platform/memory.h"

namespace kvr {
namespace {

using kvr::test::readFile;
using kvr::test::WritingRoadFixture;

constexpr int32_t kUnit = 20;
constexpr int32_t kChannel = 2;  // a stream on the second temporary unit
constexpr int32_t kMessageUnit = 21;

// The information line of a failed flush: TEXT with NUMBER under "TMPFLS".
std::string flushLine(const std::string& text, int32_t number) {
  std::string n = std::to_string(number);
  return " DI    : TMPFLS: " + text + std::string(50 - text.size(), ' ') + " : (" +
         std::string(10 - n.size(), ' ') + n + ")";
}

// Word K (from 1) of the file's bytes, as stored: little-endian.
int32_t fileWord(const std::string& bytes, std::size_t k) {
  uint32_t w = 0;
  for (int b = 3; b >= 0; --b) w = w << 8 | static_cast<unsigned char>(bytes[(k - 1) * 4 + b]);
  return static_cast<int32_t>(w);
}

std::vector<int32_t> words(int32_t n, int32_t first = 1) {
  std::vector<int32_t> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), first);
  return v;
}

class Streams : public WritingRoadFixture {
 protected:
  void SetUp() override {
    WritingRoadFixture::SetUp();
    gDictl.itfnum = 2;
    gDictl.tempUnit(1) = 19;
    gDictl.tempUnit(kChannel) = kUnit;
    openUnit(kUnit, "stream.tmp", io::Form::Unformatted);
    TMPRST(kChannel);
  }

  void write(const std::vector<int32_t>& w) {
    int32_t flag = -1;
    TMPWRT(w, kChannel, flag);
    ASSERT_EQ(flag, 0);
  }

  void flush() {
    int32_t flag = -1;
    TMPFLS(kChannel, flag);
    ASSERT_EQ(flag, 0);
  }

  std::string bytes() { return readFile(dir.file("stream.tmp")); }
};

TEST_F(Streams, RecordsOf1024WordsCountTheirUsedWords) {
  write(words(1023, 100));
  EXPECT_EQ(gTmpBuf.channel(kChannel).position, 1);
  flush();  // nothing left for it to write
  std::string b = bytes();
  ASSERT_EQ(b.size(), 4104u);
  EXPECT_EQ(fileWord(b, 1), 4096);     // record marker
  EXPECT_EQ(fileWord(b, 2), 1024);     // word 1: all used
  EXPECT_EQ(fileWord(b, 3), 100);      // the stream's first word
  EXPECT_EQ(fileWord(b, 1025), 1122);  // its 1023rd
  EXPECT_EQ(fileWord(b, 1026), 4096);
}

TEST_F(Streams, LastRecordHoldsItsCountAndZerosBehindIt) {
  // Stale words in the buffer must not reach the file.
  gTmpBuf.channel(kChannel).buffer.fill(-7);
  write(words(1024, 1));
  flush();
  std::string b = bytes();
  ASSERT_EQ(b.size(), 8208u);
  const std::size_t second = 1026;  // marker of the second record
  EXPECT_EQ(fileWord(b, second + 1), 4096);
  EXPECT_EQ(fileWord(b, second + 2), 2);
  EXPECT_EQ(fileWord(b, second + 3), 1024);
  for (std::size_t k = 3; k <= 1024; ++k) ASSERT_EQ(fileWord(b, second + 1 + k), 0) << k;
  EXPECT_EQ(gTmpBuf.channel(kChannel).position, 1);
}

TEST_F(Streams, ReadingBackGivesTheSameWordsThenEndOfFile) {
  for (int32_t n : {1, 5, 1022, 1023, 1024, 2046, 2047, 3100}) {
    SCOPED_TRACE(n);
    openUnit(kUnit, "stream.tmp", io::Form::Unformatted);
    io::unitRewind(kUnit);
    TMPRST(kChannel);
    std::vector<int32_t> sent = words(n, 7 * n);
    write(sent);
    flush();
    TMPRST(kChannel);
    // Read in pieces of uneven size, crossing record ends.
    std::vector<int32_t> got;
    int32_t flag = 0;
    for (int32_t piece = 1; static_cast<int32_t>(got.size()) < n; piece = piece % 700 + 333) {
      int32_t left = n - static_cast<int32_t>(got.size());
      std::vector<int32_t> part(static_cast<std::size_t>(std::min(piece, left)));
      TMPRD(part, kChannel, flag);
      ASSERT_EQ(flag, 0);
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, sent);
    int32_t positionBefore = gTmpBuf.channel(kChannel).position;
    std::vector<int32_t> more(1);
    TMPRD(more, kChannel, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(gTmpBuf.channel(kChannel).position, positionBefore);
  }
}

// Writes and reads of every size up to 17 words in turn, the few words of a record call
// or a line's fields that stay within the record being copied without a call: the words
// come back the same, and in the same places, wherever the calls cross a record's end.
TEST_F(Streams, WordsOfEverySmallSizeComeBackInTheirPlaces) {
  std::vector<int32_t> sent;
  for (int32_t round = 0; round < 40; ++round) {
    for (int32_t n = 0; n <= 17; ++n) {
      const std::vector<int32_t> w = words(n, 1000 * round + 20 * n);
      write(w);
      sent.insert(sent.end(), w.begin(), w.end());
    }
  }
  flush();
  TMPRST(kChannel);
  std::vector<int32_t> got;
  int32_t flag = 0;
  for (int32_t n = 17; got.size() < sent.size(); n = (n + 5) % 18) {
    std::vector<int32_t> part(std::min(static_cast<std::size_t>(n), sent.size() - got.size()), -1);
    TMPRD(part, kChannel, flag);
    ASSERT_EQ(flag, 0);
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, sent);
}

TEST_F(Streams, ResetWithoutRewindStartsTheBufferAgainAndTheFileGoesOn) {
  write(words(1025, 1));  // one record out, two words in the buffer
  TMPRST(kChannel);
  write({501, 502});
  flush();
  std::string b = bytes();
  ASSERT_EQ(b.size(), 8208u);
  EXPECT_EQ(fileWord(b, 1026 + 2), 3);
  EXPECT_EQ(fileWord(b, 1026 + 3), 501);
  EXPECT_EQ(fileWord(b, 1026 + 4), 502);
}

TEST_F(Streams, RecordsThatAreNoStreamRecordsAnswerFlag1) {
  struct Case {
    const char* what;
    std::vector<int32_t> record;
  };
  const Case cases[] = {
      {"count word 0", {0, 5, 6}},
      {"count word 1 (nothing to hand out)", {1, 5, 6}},
      {"count word beyond the record", {5, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openUnit(kUnit, "bad.tmp", io::Form::Unformatted);
    ASSERT_EQ(io::writeUnformatted(kUnit, c.record), io::kIosOk);
    io::unitRewind(kUnit);
    TMPRST(kChannel);
    std::vector<int32_t> got(1);
    int32_t flag = 0;
    TMPRD(got, kChannel, flag);
    EXPECT_EQ(flag, 1);
  }
}

TEST_F(Streams, WriteToAnUnconnectedUnitFailsAndKeepsThePosition) {
  io::unitClose(kUnit);
  int32_t flag = 0;
  std::vector<int32_t> few = words(10);
  TMPWRT(few, kChannel, flag);  // buffered: nothing goes out yet
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(gTmpBuf.channel(kChannel).position, 11);
  std::vector<int32_t> many = words(2000);
  TMPWRT(many, kChannel, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(gTmpBuf.channel(kChannel).position, 11);
  EXPECT_FALSE(std::filesystem::exists("fort.20"));

  gDictl.lumsg1 = kMessageUnit;
  openUnit(kMessageUnit, "msg.txt", io::Form::Formatted);
  TMPFLS(kChannel, flag);
  EXPECT_EQ(flag, 1);
  // The place in the stream and the status go to the message unit; the host's standard
  // output stays the host's.
  EXPECT_TRUE(stdoutLines().empty());
  EXPECT_EQ(linesOf(kMessageUnit, "msg.txt"),
            (std::vector<std::string>{flushLine("LAST STREAM RECORD NOT WRITTEN, BUFFER POSITION", 11),
                                      flushLine("WRITE STATUS (IOSTAT)", 32)}));
}

TEST_F(Streams, FlushOfAnEmptyChannelOnAnUnconnectedUnitIsQuiet) {
  io::unitClose(kUnit);
  int32_t flag = -1;
  TMPFLS(kChannel, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(stdoutLines().empty());
}

TEST_F(Streams, FailingFlushOnAFullDeviceReportsAndDoesNotRewind) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  gDictl.lumsg1 = kMessageUnit;
  openUnit(kMessageUnit, "msg.txt", io::Form::Formatted);
  for (bool throughOpen : {false, true}) {
    SCOPED_TRACE(throughOpen ? "OPNTLDBF mode 0" : "unit layer");
    if (throughOpen) {
      // Mode 0 neither checks nor deletes: modes 2 and 3 would replace an existing file.
      FixedText name(80, "/dev/full");
      int32_t iostat = -1;
      OPNTLDBF(kUnit, 0, name, 1, 1, 1, 0, iostat);
      ASSERT_EQ(iostat, 0);
    } else {
      io::OpenSpec want;
      want.file = "/dev/full";
      want.form = io::Form::Unformatted;
      ASSERT_EQ(io::unitOpen(kUnit, want), io::kIosOk);
    }
    TMPRST(kChannel);
    write(words(5));
    int32_t flag = 0;
    TMPFLS(kChannel, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(gTmpBuf.channel(kChannel).position, 6);  // not reset: nothing went out
    EXPECT_TRUE(stdoutLines().empty());
    std::vector<std::string> out = linesOf(kMessageUnit, "msg.txt");
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[out.size() - 2], flushLine("LAST STREAM RECORD NOT WRITTEN, BUFFER POSITION", 6));
    EXPECT_EQ(out.back(), flushLine("WRITE STATUS (IOSTAT)", 608));
    io::unitClose(kUnit);
  }
}

// ---- held records
// A stream is held once the library set its unit at its start (restartStream), while a
// display build is to come; the limit of the held memory is set for each test and set
// back after it.
class HeldStreams : public Streams {
 protected:
  void SetUp() override {
    Streams::SetUp();
    before_ = setHeldStreamLimit(kHeldStreamBytes);
    pendingBefore_ = std::exchange(gDistat.displayBuildPending, 1);
    restartStream(kChannel);
  }
  void TearDown() override {
    restartStreams();  // every chunk given back
    setHeldStreamLimit(before_);
    gDistat.displayBuildPending = pendingBefore_;
    Streams::TearDown();
  }

  // Channel K's stream read back whole from its start: SENT, then the end of file.
  void expectBack(const std::vector<int32_t>& sent, int32_t k = kChannel) {
    restartStream(k);
    std::vector<int32_t> got;
    int32_t flag = 0;
    for (int32_t piece = 1; got.size() < sent.size(); piece = piece % 900 + 517) {
      const std::size_t left = sent.size() - got.size();
      std::vector<int32_t> part(std::min(static_cast<std::size_t>(piece), left));
      TMPRD(part, k, flag);
      ASSERT_EQ(flag, 0) << got.size();
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, sent);
    std::vector<int32_t> more(1);
    TMPRD(more, k, flag);
    EXPECT_EQ(flag, 1) << "the stream ends with its last word";
  }

  // The memory is taken in these, each of kChunkRecords records.
  static constexpr int64_t kChunk = static_cast<int64_t>(mem::kRunUnitBytes);
  static constexpr int32_t kChunkRecords = static_cast<int32_t>(kChunk / (4 * kStreamRecordWords));
  static constexpr int32_t kPerRecord = kStreamRecordWords - 1;
  static constexpr std::size_t kRecordBytes = 4 * kStreamRecordWords + 8;

 private:
  int64_t before_ = 0;
  int32_t pendingBefore_ = 0;
};

// Each stream is written, flushed and read back twice (as a run that writes the database
// and the neutral file reads it), whatever part of it the memory holds: the file has the
// records beyond the limit and the last one, and nothing else.
TEST_F(HeldStreams, ReadBackWholeAndTwiceWhereverTheRecordsAre) {
  struct Case {
    const char* what;
    int64_t limit;
    int32_t words;
    std::size_t fileRecords;
    int32_t displayBuild = 1;
  };
  const Case cases[] = {
      {"one partial record", kHeldStreamBytes, 5, 1},
      {"records held, the last on the file", kHeldStreamBytes, 3 * kPerRecord + 7, 1},
      {"ending at a record's end", kHeldStreamBytes, 3 * kPerRecord, 0},
      {"nothing held", 0, 3 * kPerRecord + 7, 4},
      {"beyond the limit", kChunk, (kChunkRecords + 44) * kPerRecord + 2, 44 + 1},
      {"no display build to come (an append, the neutral file)", kHeldStreamBytes,
       3 * kPerRecord + 7, 4, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "case" + std::to_string(++n) + ".tmp";
    openUnit(kUnit, file, io::Form::Unformatted);
    restartStreams();
    setHeldStreamLimit(c.limit);
    gDistat.displayBuildPending = c.displayBuild;
    restartStream(kChannel);
    const std::vector<int32_t> sent = words(c.words, 11);
    write(sent);
    flush();
    EXPECT_EQ(readFile(dir.file(file)).size(), c.fileRecords * kRecordBytes);
    EXPECT_LE(heldStreamBytes(), c.limit);
    if (c.displayBuild == 0) {
      EXPECT_EQ(heldStreamBytes(), 0);
    }
    expectBack(sent);
    expectBack(sent);
  }
}

// Without memory for its records a stream goes to its file, whole and as readable.
TEST_F(HeldStreams, WithoutMemoryTheRecordsGoToTheFile) {
  mem::hook::failAll(true);
  const std::vector<int32_t> sent = words(3 * kPerRecord + 9, 70);
  write(sent);
  flush();
  mem::hook::reset();
  EXPECT_EQ(heldStreamBytes(), 0);
  EXPECT_EQ(bytes().size(), 4 * kRecordBytes);
  expectBack(sent);
}

// A new stream replaces the one before it, held or on the file, and the memory of the
// records held goes back for the next stream, or to the system at a session's end.
TEST_F(HeldStreams, ANewStreamLeavesNothingOfTheOldAndTheMemoryIsReused) {
  setHeldStreamLimit(kChunk);
  write(words((kChunkRecords + 144) * kPerRecord, 1));  // a chunk's worth held, the rest on the file
  flush();
  EXPECT_EQ(heldStreamBytes(), kChunk);
  restartStream(kChannel);
  const std::vector<int32_t> fresh = words(2 * kPerRecord + 1, 5000);
  write(fresh);
  flush();
  expectBack(fresh);

  // Another channel finds the memory taken: its records go to its file until the first
  // stream ends.
  constexpr int32_t kOther = 1;
  openUnit(19, "other.tmp", io::Form::Unformatted);
  restartStream(kOther);
  int32_t flag = -1;
  const std::vector<int32_t> other = words(3 * kPerRecord, 1);
  TMPWRT(other, kOther, flag);
  ASSERT_EQ(flag, 0);
  TMPFLS(kOther, flag);
  ASSERT_EQ(flag, 0);
  EXPECT_EQ(readFile(dir.file("other.tmp")).size(), 3 * kRecordBytes);
  endStream(kChannel);
  restartStream(kOther);
  const std::vector<int32_t> next = words(3 * kPerRecord, 900);
  TMPWRT(next, kOther, flag);
  TMPFLS(kOther, flag);
  ASSERT_EQ(flag, 0);
  EXPECT_EQ(heldStreamBytes(), kChunk) << "held in the chunk given back";
  expectBack(next, kOther);

  restartStreams();
  EXPECT_EQ(heldStreamBytes(), 0);
}

// What a unit held is the unit's as long as it stays where the stream left it: a unit
// closed, connected again or moved by another caller holds nothing, and is read and
// written as it stands, as before.
TEST_F(HeldStreams, AUnitConnectedAgainOrMovedHoldsNothing) {
  write(words(2 * kPerRecord, 1));
  flush();
  // Moved by another caller: the held records are gone, the file is read from where
  // the rewind left it, and it holds nothing.
  io::unitRewind(kUnit);
  std::vector<int32_t> got(1);
  int32_t flag = 0;
  TMPRST(kChannel);
  TMPRD(got, kChannel, flag);
  EXPECT_EQ(flag, 1);

  // Closed: a record that fills the buffer cannot be written, as before.
  restartStream(kChannel);
  write(words(10));
  io::unitClose(kUnit);
  std::vector<int32_t> many = words(2000);
  TMPWRT(many, kChannel, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(gTmpBuf.channel(kChannel).position, 11);

  // Connected again to a file of records: they are what is read.
  openUnit(kUnit, "again.tmp", io::Form::Unformatted);
  const std::vector<int32_t> record = {3, 41, 42};
  ASSERT_EQ(io::writeUnformatted(kUnit, record), io::kIosOk);
  io::unitRewind(kUnit);
  TMPRST(kChannel);
  std::vector<int32_t> two(2);
  TMPRD(two, kChannel, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(two, (std::vector<int32_t>{41, 42}));
}

}  // namespace
}  // namespace kvr
