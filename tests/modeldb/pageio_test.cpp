// SPDX-License-Identifier: MIT
// The raw transfer of the database pages: a record read or written, cut at the buffer, a
// read past the end of the file zero-filled, and the operator dialogue of a transfer that
// failed.
#include "modeldb/pageio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dbfixture.h"
#include "modeldb/dbpage.h"
#include "modeldb/own/dbfiles.h"

namespace kvr {
namespace {

using PageLayer = test::DatabaseFixture;
using TextLines = std::vector<std::string>;

using test::count;
using test::isZero;
using test::tagged;

// The five replies drive the dialogue: R retries the write, which fails again; A brings up the
// caution box, C cancels back to the question, A brings the box again and O confirms, so the
// question shows three times, the warning twice, and the stop is an abort.
TEST_F(PageLayer, FailedWriteAsksRetryThenConfirmsTheEnd) {
  gDbFiles.slot(kDataFileSlot).unit = kDataUnit;
  PAGSET(2040);
  test::writeFile(dir.file("ro.V71"), std::string(8160, '\0'));
  openDirect(kDataUnit, "ro.V71", 2040, 4);
  replies("R\nA\nC\nA\nO\n");
  DbPage buffer = tagged(2040, 1);
  try {
    PAGWR(1, 5, buffer);
    FAIL() << "no stop";
  } catch (const test::StopCalled& s) {
    EXPECT_TRUE(s.abort);
  }
  const std::string line =
      " !RANDIO Error: LUN =    8 Page Number =        5 Page Size =     2040 Status Returned = "
      "      47";
  // One line is logged per failed transfer, and only two were tried: the first write and its
  // single retry.
  EXPECT_EQ(log(), (TextLines{line, line}));
  const TextLines out = console();
  EXPECT_EQ(count(out, " QUESTION : Write Error "), 3u);
  EXPECT_EQ(count(out, "=   Write to READONLY file"), 3u);
  EXPECT_EQ(count(out, "> Abort/Retry ? [Abort] :"), 3u);
  EXPECT_EQ(count(out, " WARNING : Caution! "), 2u);
  EXPECT_EQ(count(out, "=   This will terminate KAVRO"), 2u);
  EXPECT_EQ(count(out, "> OK/Cancel ? [OK] :"), 2u);
  // The failed writes leave the file exactly as it was created.
  EXPECT_EQ(test::readFile(dir.file("ro.V71")), std::string(8160, '\0'));
}

// No replies are queued, so the dialogue runs out of input: each box shows once, only the first
// transfer is logged, and the write still stops.
TEST_F(PageLayer, FailedTransferAtEndOfInputShowsEachBoxOnce) {
  gDbFiles.slot(kDataFileSlot).unit = kDataUnit;
  PAGSET(2040);
  test::writeFile(dir.file("ro.V71"), "");
  openDirect(kDataUnit, "ro.V71", 2040, 4);
  DbPage buffer(2040);
  EXPECT_THROW(PAGWR(1, 5, buffer), test::StopCalled);
  const TextLines out = console();
  EXPECT_EQ(count(out, " QUESTION : Write Error "), 1u);
  EXPECT_EQ(count(out, " WARNING : Caution! "), 1u);
  EXPECT_EQ(log().size(), 1u);
}

TEST_F(PageLayer, ReadPastTheEndGivesZerosWithoutDialogue) {
  openDatabase(2040);
  DbPage page = tagged(2040, 2);
  PAGWR(1, 2, page);
  DbPage buffer = tagged(2040, 7);
  PAGRD(1, 9, buffer);
  EXPECT_TRUE(std::all_of(buffer.words().begin(), buffer.words().end(), isZero));
  // RANDIO answers -1 for a record past the end; the page read turns that into zeros and raises no
  // dialogue and no log line.
  EXPECT_EQ(RANDIO(page, 9, 2040, RecordIo::Read, kDataUnit), -1);
  EXPECT_TRUE(console().empty());
  EXPECT_TRUE(log().empty());
}

TEST_F(PageLayer, TransferIsCutAtTheBuffer) {
  openDatabase(2040);
  DbPage page = tagged(2040, 2);
  PAGWR(1, 1, page);
  std::vector<int32_t> small(10, -3);
  // Only the ten words the buffer holds are read, and the tenth holds what the tagged page has
  // there.
  EXPECT_EQ(RANDIO(small, 1, 2040, RecordIo::Read, kDataUnit), 0);
  EXPECT_EQ(small[9], 2010);
  // A negative size moves no words: the record written is all zero.
  EXPECT_EQ(RANDIO(page, 1, -4, RecordIo::Write, kDataUnit), 0);
  DbPage back = tagged(2040, 5);
  PAGRD(1, 1, back);
  EXPECT_EQ(back.word(1), 0);
  EXPECT_EQ(back.word(2040), 0);
}

}  // namespace
}  // namespace kvr
