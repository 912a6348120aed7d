// SPDX-License-Identifier: MIT
// A writing run's hold on its databases: the write lock its open takes and every end
// gives back, the lock another open holds or took over, the close that commits, and the
// pass that keeps a database's load cases and lock while the run opens others.
#include "modeldb/dbhold.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "closeddbfixture.h"
#include "damageddbfixture.h"
#include "disklist.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "modeldb/lcfind.h"
#include "platform/stop.h"
#include "runtime/console.h"

namespace kvr {
namespace {

using test::DamagedDbFixture;
using test::DbOpenFixture;
using test::StopCalled;

using DbOpen = test::ClosedDbFixture;
using DamagedDb = DamagedDbFixture;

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

// Every write of the index file while the run holds the lock first reads word 18 from the
// file: where another writer's id stands there the write is not made and the run stops
// with 272, its line naming that writer; where the run's own id stands, a write of page 1
// carries it, whatever the words in memory hold.
TEST_F(DbOpen, AnIndexWriteAfterATakeoverWritesNothingAndStops) {
  createClosed();
  for (const int32_t page : {1, 2}) {
    SCOPED_TRACE(page);
    ASSERT_EQ(open("M1"), 0);
    ASSERT_EQ(index(1, 18), kOurPid);
    IndexPage words{};
    ASSERT_EQ(readIndexPageOnce(kIndexHeaderClass, page, words), 0);
    // The run's own id stands: the write goes, page 1 carrying that id.
    IndexPage stale = words;
    if (page == 1) stale[17] = 0;
    PAGWR(kIndexHeaderClass, page, stale);
    EXPECT_EQ(index(1, 18), kOurPid);
    setIndex(1, 18, kOtherPid);
    const int32_t before = index(page, 5);
    IndexPage changed = words;
    changed[4] = before + 1;
    setStopHook(nullptr);
    {
      GuestCall guest;
      EXPECT_THROW(PAGWR(kIndexHeaderClass, page, changed), GuestStop);
      EXPECT_EQ(stopCause().code, 272);
      EXPECT_NE(stopCause().line.find("PAGWR: the write lock"), std::string::npos);
      EXPECT_NE(stopCause().line.find("taken over by process " + std::to_string(kOtherPid)),
                std::string::npos);
    }
    EXPECT_EQ(index(page, 5), before) << "nothing written";
    EXPECT_EQ(index(1, 18), kOtherPid) << "the other writer's word stands";
    dropDatabase();
    EXPECT_EQ(index(1, 18), kOtherPid);
    setIndex(1, 18, 0);
  }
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

// Word 18 holding no process id answers, as it stands, as another process's lock: never
// as this process's own (-1 negated would be 1) and never negated past the integer range.
TEST_F(DamagedDb, ALockWordBelowZeroIsAnotherProcesssLock) {
  struct Case {
    int32_t holder;
    int32_t answer;
  };
  const Case cases[] = {
      {INT_MIN, INT_MIN},
      {-1, -1},
      {-kOurPid, -kOurPid},
      {kOtherPid, -kOtherPid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("holder " + std::to_string(c.holder));
    damaged({{1, 18, c.holder}});
    // Held by another open: a word under a free lock would be taken over.
    test::ForeignLock writer(dir.file("M1.M71"));
    ASSERT_TRUE(writer.held());
    ASSERT_EQ(open("M1"), 0);
    EXPECT_EQ(lock(), c.answer);
    LOCKCL(1);
    DBCLOS();
    EXPECT_EQ(index(1, 18), c.holder);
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
