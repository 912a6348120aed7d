// SPDX-License-Identifier: MIT
// A stop inside one of the writing road's exports, run as a host runs it, without the
// stop hook: the call answers, the run's state is put right, the road refuses until it is
// started again, and the model's files stay.

#include "dbinterface/roadstop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbinterface/own/diblocks.h"
#include "kvr7dbio.h"
#include "modeldb/reghed.h"
#include "runtime/iounit.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

class RoadStop : public test::SessionFixture {
 protected:
  // The model NAME with the square, its QU4 and load cases LC1 and LC2, closed.
  void modelWithTwoLoadCases(const std::string& name) {
    ASSERT_EQ(begin(kOutputBoth), 0);
    createSquare(name);
    displacements("LC1", kA);
    ASSERT_EQ(dilim(kA), 0);
    displacements("LC2", kA);
    ASSERT_EQ(dilim(kA), 0);
    ASSERT_EQ(distp(), 0);
  }

  // The page of the load-case chain's head in the index file NAME: word 8 of the model
  // record, which stands on the page of class 103.
  int32_t loadCasePage(const std::string& name) {
    for (int32_t p = 2; p <= 20; ++p) {
      if (diskWord(name, 100, p, 3) == 103) return diskWord(name, 100, p, 4 + 8);
    }
    return 0;
  }

  // From here the test is a host's process: no stop hook, as a normal build has none.
  static void hostsProcess() { setStopHook(nullptr); }

  // The export calls of a host, each answering its IERR.
  static int32_t hostDilim(int32_t k) {
    int32_t ierr = -1, unit = su(k);
    dll_dilim(&ierr, &unit);
    return ierr;
  }
  static int32_t hostHeader(int32_t key, int32_t opcode, const std::string& name, int32_t k) {
    FixedText hname(20, name), htitle(20, "Title"), htext(10, "");
    int32_t ierr = -1, unit = su(k), hnumbr = 1, hflag = 0;
    float hvalue = 0.0f;
    dll_dihed2(&key, &opcode, hname.text().data(), &hvalue, &hnumbr, htitle.text().data(), &hflag,
               htext.text().data(), &ierr, &unit);
    return ierr;
  }
  static int32_t hostDicor(int32_t k) {
    int32_t node = 5, isys = 0, ierr = -1, unit = su(k);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    dll_dicor(&node, &x, &y, &z, &isys, &ierr, &unit);
    return ierr;
  }
  static int32_t hostDierr(int32_t level) {
    int32_t ierr = -1;
    dll_dierr(&level, &ierr, nullptr);
    return ierr;
  }
  static int32_t hostDidbi() {
    int32_t arg1 = 0, opened = 0, arg5 = 0, ierr = -1;
    char text6[6], text79[79];
    dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
    return ierr;
  }
  static int32_t hostDistp() {
    int32_t ierr = -1;
    dll_distp(&ierr);
    return ierr;
  }
};

// An append whose load-case chain leads to a page of another class: the processing
// answers 298 and names the page; the database is closed with its lock released, every
// unit blocked, the arrays released; the record routines, headers, processing and clean-up
// answer 298 without a further line; DISTP answers it, ends the session and keeps the files.
TEST_F(RoadStop, AnIndexErrorInAnAppendAnswersAndStopsTheRoad) {
  modelWithTwoLoadCases("chain");
  const int32_t page = loadCasePage("CHAIN.M71");
  ASSERT_GT(page, 0);
  setDiskWord("CHAIN.M71", 100, page, 3, 0);

  ASSERT_EQ(begin(kOutputBoth), 0);
  ASSERT_EQ(header(1, 2, "chain", kA), 0);
  displacements("LC3", kA);
  hostsProcess();
  EXPECT_EQ(hostDilim(kA), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(messages().back(), " DI298 : IDXERR: page " + std::to_string(page) +
                                   " of the chain of class 104 holds class 0 (index file "
                                   "CHAIN.M71)");
  EXPECT_EQ(IOUNIT.openFlag(7), 0);
  EXPECT_EQ(IOUNIT.openFlag(8), 0);
  EXPECT_EQ(diskWord("CHAIN.M71", 100, 1, 18), 0) << "the lock is released";
  EXPECT_EQ(REGHED.mode, 0);
  EXPECT_EQ(allFlags(), flagsAt(2));
  EXPECT_EQ(gDistat.databaseOpen, 0);

  const size_t lines = messages().size();
  EXPECT_EQ(hostHeader(100, 1, "LC4", kB), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(hostDicor(kB), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(hostDilim(kA), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(hostDierr(2), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(hostDidbi(), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(messages().size(), lines) << "the refusals write nothing";
  for (const std::string& line : stdoutLines()) {
    EXPECT_EQ(line.find("Abort/Retry"), std::string::npos) << "no dialogue: " << line;
  }

  EXPECT_EQ(hostDistp(), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(gDistat.initialised, 0);
  EXPECT_EQ(gDistat.stopCode, 0);
  EXPECT_EQ(neutralLines().back(), " 9999");
  EXPECT_TRUE(exists("CHAIN.M71"));
  EXPECT_TRUE(exists("CHAIN.V71"));
  EXPECT_EQ(hostDistp(), 28) << "the session has ended";
}

// After a stop the road starts again with DIINI, without a DISTP in between, and the new
// run writes its model.
TEST_F(RoadStop, DiiniStartsTheRoadAgainAfterAStop) {
  modelWithTwoLoadCases("chain");
  setDiskWord("CHAIN.M71", 100, loadCasePage("CHAIN.M71"), 3, 0);
  ASSERT_EQ(begin(kOutputDatabase), 0);
  ASSERT_EQ(header(1, 2, "chain", kA), 0);
  displacements("LC3", kA);
  hostsProcess();
  ASSERT_EQ(hostDilim(kA), KVR_IERR_RUN_STOPPED);

  EXPECT_EQ(begin(kOutputDatabase), 0) << "not 11: the stopped run is over";
  EXPECT_EQ(gDistat.stopCode, 0);
  EXPECT_EQ(allFlags(), flagsAt(0));
  createSquare("fresh");
  displacements("LC1", kA);
  EXPECT_EQ(dilim(kA), 0);
  EXPECT_EQ(hostDistp(), 0);
  EXPECT_TRUE(exists("FRESH.M71"));
}

// A stop noted by no routine still answers the road's code, with a line that shows the
// stop's status.
TEST_F(RoadStop, AStopWithoutACauseIsShownWithItsStatus) {
  ASSERT_EQ(begin(kOutputDatabase), 0);
  hostsProcess();
  GuestCall guest;
  EXPECT_EQ(writingRoadStop(GuestStop{3, false}), KVR_IERR_RUN_STOPPED);
  EXPECT_EQ(messages().back(), " DI298 :       : RUN STOPPED WITH STATUS 3");
  int32_t ierr = -1;
  EXPECT_TRUE(refusedAfterStop(ierr));
  EXPECT_EQ(ierr, KVR_IERR_RUN_STOPPED);
}

// Memory that ran out where no routine noted a cause: the code's error line under the
// routine of the export called, its value the cause. The end of the stopped run meeting
// the shortage again (its DISTP, the host's end) writes no second line and answers the
// first stop's code.
TEST_F(RoadStop, MemoryThatRanOutIsTheCodesLineUnderTheRoutineCalledOnce) {
  ASSERT_EQ(begin(kOutputDatabase), 0);
  hostsProcess();
  {
    GuestCall guest;
    noteStopCause(0, std::string(kOutOfMemoryCause));
    EXPECT_EQ(writingRoadStop(GuestStop{1, false, "dll_dihed2"}), KVR_IERR_RUN_STOPPED);
  }
  EXPECT_EQ(messages().back(),
            " DI298 : DIHED2: RUN STOPPED BY A FAILURE. D.I. MUST BE RESTARTED   : (OUT OF MEMORY       )");
  const std::size_t lines = messages().size();
  {
    GuestCall guest;
    noteStopCause(0, std::string(kOutOfMemoryCause));
    EXPECT_EQ(stoppedRoadStop(GuestStop{1, false, "dll_distp"}), KVR_IERR_RUN_STOPPED);
  }
  EXPECT_EQ(messages().size(), lines);
  EXPECT_EQ(gDistat.stopCode, KVR_IERR_RUN_STOPPED);
}

}  // namespace
}  // namespace kvr
