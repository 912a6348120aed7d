// SPDX-License-Identifier: MIT
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <string>
#include <vector>

#include "dbinterface/own/hooks.h"
#include "dbopenfixture.h"
#include "disklist.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbevent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "modeldb/lcfind.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "platform/stop.h"
#include "plot/pltdsp.h"
#include "runtime/console.h"
#include "runtime/filcls.h"
#include "runtime/fouvre.h"
#include "runtime/hostcb.h"
#include "runtime/own/iounit.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

using test::DbOpenFixture;
using test::readFile;
using test::readLines;
using test::StopCalled;
using test::writeFile;

constexpr int32_t kFileIndexPage = 100;
constexpr int32_t kSize8160 = 8160;

class DbOpen : public DbOpenFixture {
 protected:
  int32_t index(int32_t p, int32_t k) { return fileWord("M1.M71", kFileIndexPage, p, k); }
  int32_t data(int32_t k, int32_t size = kSize8160) { return fileWord("M1.V71", size, 1, k); }
  void setIndex(int32_t p, int32_t k, int32_t v) { setFileWord("M1.M71", kFileIndexPage, p, k, v); }
  void setData(int32_t k, int32_t v, int32_t size = kSize8160) {
    setFileWord("M1.V71", size, 1, k, v);
  }

  // A closed database "M1" of 8160-word data pages.
  void createClosed() {
    settings("Quorin.Telvora.database.page_size: SIZE8160\n");
    ASSERT_EQ(create("M1"), 0);
    DBCLOS();
    seen.clear();
    named.clear();
  }

  // Expects word K.. of page P of the index file to hold WORDS.
  void expectIndex(int32_t p, int32_t k, const std::vector<int32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(index(p, k + static_cast<int32_t>(i)), words[i])
          << "page " << p << " word " << k + i;
    }
  }

  static std::vector<int32_t> name(const std::string& s) { return codes(s, 6); }
};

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

TEST_F(DbOpen, OwnLockIsTakenAndReleased) {
  createClosed();
  EXPECT_EQ(index(1, 18), 0);

  EXPECT_EQ(open("M1"), 0);
  EXPECT_EQ(index(1, 18), kOurPid);
  EXPECT_EQ(lock(), 1);
  EXPECT_EQ(DBFILES.slot(kDataFileSlot).pageSize, kSize8160);
  DBCLOS();
  EXPECT_EQ(index(1, 18), 0);
  EXPECT_TRUE(seen.empty());
}

// Another open holds the file's lock: its word is left as it is and DBLOCK answers it,
// also when the word holds this process's id (a process of another machine may carry it).
TEST_F(DbOpen, LockOfAnotherProcessIsLeftAsItIs) {
  createClosed();
  for (const int32_t holder : {kOtherPid, kOurPid}) {
    SCOPED_TRACE(holder);
    setIndex(1, 18, holder);
    test::ForeignLock writer(dir.file("M1.M71"));
    ASSERT_TRUE(writer.held());
    EXPECT_EQ(open("M1"), 0);
    EXPECT_EQ(index(1, 18), holder);
    EXPECT_EQ(lock(), -holder);
    DBCLOS();
    EXPECT_EQ(index(1, 18), holder);
  }
}

// A word naming a writer under a free file lock: the writer ended without closing. Its
// lock is taken over with one notice naming it; the open holds the file's lock, so that a
// second open is refused until the close.
TEST_F(DbOpen, LockOfAWriterThatEndedIsTakenOver) {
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
  setIndex(1, 18, kOtherPid);
  EXPECT_EQ(open("M1"), 0);
  EXPECT_EQ(index(1, 18), kOurPid);
  EXPECT_EQ(lock(), 1);
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER||" +
                         std::to_string(kOtherPid)}));
  EXPECT_FALSE(test::ForeignLock(dir.file("M1.M71")).held()) << "held until the close";
  DBCLOS();
  EXPECT_EQ(index(1, 18), 0);
  EXPECT_TRUE(test::ForeignLock(dir.file("M1.M71")).held());
  gLineHooks = saved;
}

// A lock that another process took over while the database was open (after the word
// was cleared behind this process's back) stays with that process when this one closes.
TEST_F(DbOpen, ALockTakenOverMeanwhileStaysWithItsHolder) {
  createClosed();
  ASSERT_EQ(open("M1"), 0);
  ASSERT_EQ(index(1, 18), kOurPid);
  setIndex(1, 18, kOtherPid);
  // The close finds that another writer took the lock over: it writes nothing more and
  // stops with 272, its line naming that writer; the clean-up lets the database go.
  setStopHook(nullptr);
  {
    GuestCall guest;
    EXPECT_THROW(DBCLOS(), GuestStop);
    EXPECT_EQ(stopCause().code, 272);
    EXPECT_NE(stopCause().line.find("taken over by process " + std::to_string(kOtherPid)),
              std::string::npos);
  }
  dropDatabase();
  EXPECT_EQ(index(1, 18), kOtherPid);
  EXPECT_EQ(holdState(), HoldState::Abandoned);
}

// Every end of the run releases this process's own lock, and only that.
TEST_F(DbOpen, EndsOfTheRunReleaseOnlyTheOwnLock) {
  struct Case {
    const char* end;
    int32_t holder;    // word 18 before the open
    int32_t expected;  // word 18 after the end
  };
  const Case cases[] = {
      {"STOPRN", 0, 0},
      {"STOPRN", kOtherPid, kOtherPid},
      {"stop", 0, 0},
      {"stop", kOtherPid, kOtherPid},
  };
  createClosed();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end) + " holder " + std::to_string(c.holder));
    setIndex(1, 18, c.holder);
    // Another process's word is its lock while that process holds the file's.
    std::optional<test::ForeignLock> writer;
    if (c.holder != 0) writer.emplace(dir.file("M1.M71"));
    ASSERT_EQ(open("M1"), 0);
    ASSERT_EQ(index(1, 18), c.holder == 0 ? kOurPid : c.holder);
    if (std::string(c.end) == "STOPRN") {
      EXPECT_THROW(STOPRN(1), StopCalled);
    } else {
      EXPECT_THROW(processStop(1), StopCalled);
    }
    EXPECT_EQ(index(1, 18), c.expected);
    gIoUnit.openFlags = {};  // the stop closed every unit
  }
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

// The load cases of one run over the database of MODEL, as the writing road adds them.
class RunLoadCases : public DbOpenFixture {
 protected:
  void add(const std::string& name) {
    int32_t status = -9;
    LCADD(codes(name, 6), buffer, 1.5f, 0.0f, 2, 4, std::vector<int32_t>(20, 1001),
          std::vector<int32_t>(10, 2001), status);
    ASSERT_EQ(status, 0) << name;
  }
  struct Found {
    int32_t result = -9;
    int32_t position = -9;
  };
  static Found find(const std::string& name) {
    Found f;
    std::vector<int32_t> full(6, 0);
    LCFIND(codes(name, 6), kAnyLoadCaseNumber, full, f.result, f.position);
    return f;
  }
  static int32_t head() {
    int32_t page = 0;
    G103W8(page);
    return page;
  }
  // The model MODEL created with the load cases NAMES of an earlier run, closed.
  void model(const std::string& name, const std::vector<std::string>& names) {
    ASSERT_EQ(create(name), 0) << name;
    for (const std::string& n : names) add(n);
    DBCLOS();
  }
  std::vector<std::string> listed(const std::string& name, int32_t first) {
    return test::DiskList(dir.file(name + ".M71")).names(first);
  }
};

// A run's load cases wait for the close that ends its work on their database, and until
// it nothing of them is reachable in the file: the first keeps the list's end, the later
// ones are deleted, and the first one's page does not lead to the run's new pages. An
// open of another database in between (a pass, as a walk of an assembly's components
// makes) keeps them waiting and keeps the database locked; back in it, its writer finds
// them. The close lists them all with one write, the first one's page; a run struck
// before that write leaves nothing that a writer who knows only the list's format can
// reach, nor bring back through the free entry it takes: the run's first load case on a
// free entry of an old page, or on entry 1 of a new page behind a full one.
TEST_F(RunLoadCases, WaitAcrossPassesForTheCloseAndLeaveNothingReachableBeforeIt) {
  const std::vector<std::string> runs = {"RUN1", "RUN2", "RUN3"};
  struct Case {
    std::vector<std::string> before;
    bool closed;  // else struck before the commit's last write
  };
  const Case cases[] = {{{"OLD1"}, true},
                        {{"OLD1"}, false},
                        {{"OLD1", "OLD2"}, true},
                        {{"OLD1", "OLD2"}, false}};
  model("C", {"CASE1"});
  int32_t n = 0;
  for (const Case& c : cases) {
    const std::string name = "A" + std::to_string(++n);
    SCOPED_TRACE(name + (c.closed ? " closed" : " struck"));
    model(name, c.before);
    const std::string file = dir.file(name + ".M71");
    ASSERT_EQ(open(name), 0);
    const int32_t first = head();
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const std::string& r : runs) {
      add(r);
      places.push_back({CTLREC.page(kLoadCaseClass), CTLREC.entry(kLoadCaseClass)});
    }
    ASSERT_NE(places.back().first, places.front().first) << "the run goes on to a new page";
    EXPECT_EQ(listed(name, first), c.before) << "nothing of the run is listed";
    EXPECT_EQ(test::DiskList(file).word(places.front().first, 4), 0)
        << "the first one's page leads to no page of the run";

    // A pass through C, whose list has no load case of A's.
    ASSERT_EQ(open("C"), 0);
    EXPECT_FALSE(test::ForeignLock(file).held()) << "A stays locked";
    EXPECT_EQ(test::DiskList(file).word(1, 18), kOurPid);
    EXPECT_EQ(find("CASE1").result, kLoadCaseExact);
    const Found missing = find("RUN2");
    EXPECT_EQ(missing.result, kLoadCaseMissing);
    EXPECT_EQ(missing.position, 2) << "C's list ends at its own free entry";
    ASSERT_EQ(open(name), 0);
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const Found f = find(runs[k]);
      EXPECT_EQ(f.result, kLoadCaseExact) << runs[k];
      EXPECT_EQ(f.position, static_cast<int32_t>(c.before.size() + k + 1)) << runs[k];
    }
    EXPECT_EQ(listed(name, first), c.before) << "still nothing listed";

    std::vector<std::string> after = c.before;
    if (c.closed) {
      DBCLOS();
      after.insert(after.end(), runs.begin(), runs.end());
    } else {
      // The commit's writes before its last: the pages after the first one's, in use.
      for (const auto& [page, entry] : places) {
        if (page == places.front().first) continue;
        DbPage p(kIndexPageSize);
        PAGRD(kLoadCaseClass, page, p);
        p.word(4 + 48 * (entry - 1) + 1) = 1;
        PAGWR(kLoadCaseClass, page, p);
      }
      dropDatabase();
      abandonLoadCases();
      EXPECT_EQ(listed(name, first), c.before);
      ASSERT_TRUE(test::DiskList(file).add(first, "NEW"));
      after.push_back("NEW");
    }
    EXPECT_EQ(listed(name, first), after);
    EXPECT_TRUE(test::ForeignLock(file).held()) << "the lock is free";
    EXPECT_EQ(test::DiskList(file).word(1, 18), 0);
  }
}

// A run that does not come back to its database (it stopped in another one) lets go of
// the hold it kept: at the close of the other one the lock is free, its word cleared and
// the list as before the run.
TEST_F(RunLoadCases, AHoldNotTakenBackIsLetGoAtTheClose) {
  model("C", {});
  model("A", {"OLD1"});
  const std::string file = dir.file("A.M71");
  ASSERT_EQ(open("A"), 0);
  const int32_t first = head();
  add("RUN1");
  add("RUN2");
  ASSERT_EQ(open("C"), 0);
  EXPECT_FALSE(test::ForeignLock(file).held());
  abandonLoadCases();
  DBCLOS();
  EXPECT_TRUE(test::ForeignLock(file).held());
  EXPECT_EQ(test::DiskList(file).word(1, 18), 0);
  EXPECT_EQ(listed("A", first), std::vector<std::string>{"OLD1"});
  ASSERT_EQ(open("A"), 0);
  EXPECT_EQ(find("RUN1").result, kLoadCaseMissing) << "nothing kept of the run";
  add("RUN3");
  DBCLOS();
  EXPECT_EQ(listed("A", first), (std::vector<std::string>{"OLD1", "RUN3"}));
}

}  // namespace
}  // namespace kvr
