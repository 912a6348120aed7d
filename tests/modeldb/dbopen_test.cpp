// SPDX-License-Identifier: MIT
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dbinterface/own/hooks.h"
#include "closeddbfixture.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbevent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "plot/pltdsp.h"
#include "runtime/filcls.h"
#include "runtime/fouvre.h"
#include "runtime/hostcb.h"
#include "runtime/own/iounit.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

using test::readFile;
using test::readLines;
using test::writeFile;

using DbOpen = test::ClosedDbFixture;

TEST_F(DbOpen, CreateWritesTheHeaderPagesAndTheLevels) {
  settings("Quorin.Telvora.database.page_size: SIZE8160\n");
  ASSERT_EQ(create("M1"), 0);

  EXPECT_EQ(readFile(dir.file("M1.M71")).size(), 2000u);
  expectIndex(1, 1, {0, 1, 101, 100, 0, 6, 0, 2, 5006, 5000, 1, 5, 3, 2024, 14, 30, 15, kOurPid});
  for (int32_t k = 19; k <= 100; ++k) EXPECT_EQ(index(1, k), 0) << k;

  std::vector<int32_t> page2{2, 101, 0, 1};
  for (int32_t c : name("SUPERV")) page2.push_back(c);
  page2.insert(page2.end(), {0, 1});
  for (int32_t c : name("NONAME")) page2.push_back(c);
  page2.push_back(3);
  expectIndex(2, 2, page2);
  EXPECT_EQ(index(2, 21), 0);

  std::vector<int32_t> page3{3, 102, 0, 1};
  for (int32_t c : name("NONAME")) page3.push_back(c);
  page3.insert(page3.end(), {4, 1, 1, 1});
  expectIndex(3, 2, page3);

  std::vector<int32_t> page4{4, 103, 0, 1};
  for (int32_t c : name("NONAME")) page4.push_back(c);
  page4.insert(page4.end(), {0, 5});
  expectIndex(4, 2, page4);
  expectIndex(4, 23, title());
  expectIndex(4, 48, {5, 3, 2024, 14, 30});

  expectIndex(5, 2, {5, 105});
  for (int32_t k = 4; k <= 100; ++k) EXPECT_EQ(index(5, k), 0) << k;

  EXPECT_EQ(readFile(dir.file("M1.V71")).size(), 4u * kSize8160);
  const std::vector<int32_t> header{0,    1, 2, 8160, 0,    2,  0,  0, 5006,
                                    5000, 1, 5, 3,    2024, 14, 30, 15};
  for (int32_t k = 1; k <= kSize8160; ++k) {
    EXPECT_EQ(data(k), k <= 17 ? header[static_cast<size_t>(k - 1)] : 0) << k;
  }

  EXPECT_EQ(lock(), 1);
  EXPECT_EQ(DBLEVL.numberingMode, 1);
  EXPECT_EQ(ELTTAB.word(1, EltTab::kEntryLength), 29);  // HE8 in layout 5006

  EXPECT_EQ(create("M1"), 1);
  EXPECT_EQ(seen, (std::vector<Message>{{13, {}}, {14, {}}}));
  // Both messages name the model, as its 20 codes.
  const std::string name = "M1" + std::string(18, ' ');
  EXPECT_EQ(named, (std::vector<std::pair<int32_t, std::string>>{{13, name}, {14, name}}));
}

// A word naming a writer under a free file lock: no writer holds the file. Its lock is
// taken over with one notice naming it; the open holds the file's lock, so that a second
// open is refused until the close. The notice says that the writer ended only where no
// process of its id runs: one that runs (a copy of the model made while it wrote the
// original carries its id here, or the id was given again) writes no longer this file.
TEST_F(DbOpen, LockOfAWriterThatEndedIsTakenOver) {
  struct Case {
    const char* what;
    int32_t word;
    const char* notice;
  };
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const Case cases[] = {
      {"a writer that ended", static_cast<int32_t>(ended),
       "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER"},
      {"a process that runs", kOtherPid, "WRITE LOCK OF A PROCESS NOT WRITING IT TAKEN OVER"},
  };
  createClosed();
  std::vector<std::string> notices;
  static std::vector<std::string>* sink = nullptr;
  sink = &notices;
  const LineHooks saved = gLineHooks;
  gLineHooks.line = [](const OutLine& line) {
    if (line.kind != OutLine::kNotice) return false;
    sink->push_back(std::string(line.text) + "|" + std::string(line.name) + "|" +
                    std::to_string(line.number));
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notices.clear();
    setIndex(1, 18, c.word);
    EXPECT_EQ(open("M1"), 0);
    EXPECT_EQ(index(1, 18), kOurPid);
    EXPECT_EQ(lock(), 1);
    EXPECT_EQ(notices,
              (std::vector<std::string>{std::string(c.notice) + "||" + std::to_string(c.word)}));
    EXPECT_FALSE(test::ForeignLock(dir.file("M1.M71")).held()) << "held until the close";
    DBCLOS();
    EXPECT_EQ(index(1, 18), 0);
    EXPECT_TRUE(test::ForeignLock(dir.file("M1.M71")).held());
  }
  gLineHooks = saved;
}

TEST_F(DbOpen, RefusedOpens) {
  struct Case {
    const char* what;
    int32_t indexType;  // word 9 of index page 1 (0: as created)
    int32_t dataType;   // word 9 of data page 1 (0: as created)
    int32_t kind;       // word 8 of index page 1 (0: as created)
    std::vector<Message> messages;
    const char* line;  // an error line expected, or ""
  };
  const Case cases[] = {
      {"index type 4999", 4999, 0, 0, {{31, {4999}}}, ""},
      {"index type 5007", 5007, 0, 0, {{31, {5007}}}, ""},
      {"data type 5005", 0, 5005, 0, {{32, {5006, 5005}}}, ""},
      {"database kind 3", 0, 0, 3, {}, " E4300: Cannot re-configure database"},
  };
  createClosed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(create("M2"), 0);  // a fresh copy of the files for each case
    DBCLOS();
    std::remove(dir.file("M1.M71").c_str());
    std::remove(dir.file("M1.V71").c_str());
    std::rename(dir.file("M2.M71").c_str(), dir.file("M1.M71").c_str());
    std::rename(dir.file("M2.V71").c_str(), dir.file("M1.V71").c_str());
    if (c.indexType != 0) setIndex(1, 9, c.indexType);
    if (c.dataType != 0) setData(9, c.dataType);
    if (c.kind != 0) setIndex(1, 8, c.kind);
    seen.clear();
    EXPECT_EQ(open("M1"), 1);
    EXPECT_EQ(seen, c.messages);
    if (*c.line != '\0') {
      EXPECT_EQ(messageLines().back(), c.line);
    }
    DBCLOS();
  }
}

TEST_F(DbOpen, MissingOrEmptyDataFile) {
  createClosed();
  std::rename(dir.file("M1.V71").c_str(), dir.file("M1.SAVED").c_str());
  EXPECT_EQ(open("M1"), 1);
  EXPECT_EQ(seen, (std::vector<Message>{{2, {}}}));
  EXPECT_EQ(named, (std::vector<std::pair<int32_t, std::string>>{{2, "M1"}}));

  // An empty data file reads as a page of zeros: its type code 0 is refused, and no
  // transfer dialogue is shown.
  writeFile(dir.file("M1.V71"), "");
  seen.clear();
  EXPECT_EQ(open("M1"), 1);
  EXPECT_EQ(seen, (std::vector<Message>{{32, {5006, 0}}}));
  EXPECT_EQ(console().find('='), std::string::npos);
}

TEST_F(DbOpen, UnrecordedPageSizeComesFromSetting8) {
  for (const char* setting : {"", "Quorin.Telvora.pre_KAVRO63.page_size: SIZE4080\n"}) {
    SCOPED_TRACE(setting);
    settings("");
    gDbLevl.hostPageSize = 2040;
    ASSERT_EQ(create("P"), 0);
    DBCLOS();
    setFileWord("P.V71", 2040, 1, 4, 0);
    settings(setting);
    EXPECT_EQ(open("P"), 0);
    EXPECT_EQ(CLSPSZ(1), *setting == '\0' ? 2040 : 4080);
    DBCLOS();
    std::remove(dir.file("P.M71").c_str());
    std::remove(dir.file("P.V71").c_str());
  }
}

TEST_F(DbOpen, CreateRefusesAnInvalidPageSize) {
  gDbLevl.hostPageSize = 3000;
  EXPECT_EQ(create("M3"), 1);
  EXPECT_EQ(seen, (std::vector<Message>{{43, {3000}}}));
}

TEST_F(DbOpen, EndOfSessionEndsTheArchive) {
  const std::vector<int32_t> arch = codes("arch.tla", 8);
  int32_t status = -9;
  FOUVRE(9, arch, 8, 1, 1, status);
  ASSERT_EQ(status, 0);
  DBENDS();
  EXPECT_EQ(readLines(dir.file("arch.tla")), (std::vector<std::string>{" 9999"}));
  EXPECT_EQ(IOUNIT.openFlag(9), 0);

  // On a unit opened for reading the end record cannot be written: E4430 first.
  FOUVRE(9, arch, 8, 1, 4, status);
  ASSERT_EQ(status, 0);
  DBENDS();
  std::vector<std::string> lines = messageLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " E4430: Cannot write to archive file");
  EXPECT_EQ(lines.back(), " Error detected on write");
  EXPECT_EQ(readLines(dir.file("arch.tla")), (std::vector<std::string>{" 9999"}));
  EXPECT_EQ(IOUNIT.openFlag(9), 0);
}

TEST_F(DbOpen, CountersWrittenIntoIndexPage1) {
  createClosed();
  ASSERT_EQ(open("M1"), 0);
  gDbFiles.slot(kIndexFileSlot).nextPage = 9;
  gDbFiles.slot(kIndexFileSlot).freeHead = 7;
  DBCNTW();
  EXPECT_EQ(index(1, 6), 9);
  EXPECT_EQ(index(1, 7), 7);
  EXPECT_EQ(index(1, 18), kOurPid);
}

TEST_F(DbOpen, ModelStateAndCounters) {
  createClosed();
  ASSERT_EQ(open("M1"), 0);
  gCtlRec.word(kModelClass, 13) = 40;
  gCtlRec.word(kModelClass, 14) = 50;
  gCtlRec.word(kModelClass, 15) = 3;
  int32_t state = 0, nodes = 0, elements = 0, cases = 0;
  DBSTAT(state);
  DBCTRW(nodes, elements, cases);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(nodes, 40);
  EXPECT_EQ(elements, 50);
  EXPECT_EQ(cases, 3);
}

// Every start-up begins the pseudo-units afresh: after the end of a run that wrote
// through them, the next run's first slot write is slot 1 again and its stream starts
// at record 1 (records of 100 words, 3 per slot).
TEST_F(DbOpen, EachStartUpBeginsThePseudoUnitsAfresh) {
  for (int32_t run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    GFXDEF();
    resetDatabaseWords();
    gIoUnit.dbparm.recordLength = 100;
    gIoUnit.dbparm.scratchSize1 = 600;
    gIoUnit.dbparm.scratchSize2 = 300;
    std::vector<int32_t> page(600, run);
    page[4] = 150;  // the used length: two stream records
    EXPECT_EQ(PAGDSP(page, 1, 0, RecordIo::Write, -1), 1);
    EXPECT_EQ(PAGDSP(page, 1, 0, RecordIo::Write, -4), 2);
    std::vector<int32_t> back(600, 0);
    EXPECT_EQ(PAGDSP(back, 1, 0, RecordIo::Read, -1), 3);
    EXPECT_EQ(back[299], run);
    // The end of the run closes the scratch files, which removes them.
    FILCLS(12);
    FILCLS(13);
  }
}

}  // namespace
}  // namespace kvr
