// SPDX-License-Identifier: MIT
#include "../runtime/msgfixture.h"
#include "cmdstub.h"
#include "modeldb/own/hooks.h"
#include "runtime/cmdstate.h"
#include "runtime/codtxt.h"
#include "runtime/msgarg.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/msgarg.h"

#include <gtest/gtest.h>


namespace kvr {
namespace {

using test::Lines;

// The composer writes M messages only while commands are echoed; with the echo on, each
// composer call leaves one line on the message unit.
class Posting : public test::MessageFixture {
 protected:
  // The base fixture's set-up runs first, and the echo is switched on after it, so every test in
  // this suite starts with commands echoed.
  void SetUp() override {
    MessageFixture::SetUp();
    gCommandEcho = 1;
  }
  // The command-state stub lives for the whole of each test; no test here uses it by name.
  test::CommandStateStub command_;
};

// With suppress set, MSGQIN(1500, 4) raises only the warning flag: no value is queued, no number
// is stored and slot 1 stays 0. A later MSGQ0(2500) raises the error flag the same way, and no
// line reaches the unit.
TEST_F(Posting, SuppressedPostingSetsOnlyTheFlags) {
  gMsgArg.suppress() = 1;
  MSGQIN(1500, 4);
  EXPECT_EQ(MSGARG.warningFlag(), 1);
  EXPECT_EQ(MSGARG.errorFlag(), 0);
  EXPECT_EQ(MSGARG.count(), 0);
  EXPECT_EQ(MSGARG.number(), 0);
  EXPECT_EQ(MSGARG.value(1), 0);
  MSGQ0(2500);
  EXPECT_EQ(MSGARG.errorFlag(), 1);
  EXPECT_TRUE(messages().empty());
}

// A negative number only queues its value: MSGQRL(-5, 7) stores 7.0 as a real in slot 1. The
// positive MSGQIN(13, 3) then adds 3 as an integer in slot 2, composes message 13 from both values
// and brings the count back to 0.
TEST_F(Posting, NegativeNumbersQueueValuesAndAPositiveOneComposes) {
  MSGQRL(-5, 7);
  EXPECT_EQ(MSGARG.count(), 1);
  EXPECT_TRUE(messages().empty());
  MSGQIN(13, 3);
  // 0x40E00000 is the single-precision bit pattern of 7.0, so the real is checked as its raw word.
  EXPECT_EQ(MSGARG.value(1), 0x40E00000);  // 7.0
  EXPECT_EQ(MSGARG.type(1), MsgArg::kReal);
  EXPECT_EQ(MSGARG.value(2), 3);
  EXPECT_EQ(MSGARG.type(2), MsgArg::kInteger);
  EXPECT_EQ(MSGARG.number(), 13);
  EXPECT_EQ(MSGARG.count(), 0);
  EXPECT_EQ(messages(), (Lines{" M0013:Next number for new node must be 7"}));
  // Number 13 leaves the warning flag at 0, whereas 1500 and 2500 raise it.
  EXPECT_EQ(MSGARG.warningFlag(), 0);
}

// Number 0 queues its value like a negative number and stores no number. MSGQ0 with 0 or -3 has no
// value to queue, so every word of the block stays as it was.
TEST_F(Posting, NumberZeroQueuesWithoutComposing) {
  MSGQIN(0, 9);
  EXPECT_EQ(MSGARG.count(), 1);
  EXPECT_EQ(MSGARG.number(), 0);
  // The whole block is copied so that the check covers every word, not only the count.
  MsgArg before = MSGARG;
  MSGQ0(0);
  MSGQ0(-3);
  EXPECT_EQ(MSGARG.words, before.words);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Posting, PostingWithoutValueComposesWithTheQueuedValues) {
  MSGQIN(-2500, 1);
  EXPECT_EQ(MSGARG.warningFlag(), 0);  // the signed number decides
  MSGQ0(2500);
  // Composing 2500 raises both flags; in the suppressed test 1500 raised only the warning.
  EXPECT_EQ(MSGARG.warningFlag(), 1);
  EXPECT_EQ(MSGARG.errorFlag(), 1);
  EXPECT_EQ(MSGARG.number(), 2500);
  EXPECT_EQ(MSGARG.count(), 0);     // composed: the queue is empty again
  EXPECT_TRUE(messages().empty());  // though 0500 lies beyond the catalogue
}

// Eleven negative postings fill the ten value slots with 1..10. The eleventh value is dropped
// rather than written past slot 10.
TEST_F(Posting, AnEleventhValueIsDropped) {
  for (int32_t k = 1; k <= 11; ++k) MSGQIN(-7, k);
  EXPECT_EQ(MSGARG.count(), 10);
  EXPECT_EQ(MSGARG.value(10), 10);
  EXPECT_EQ(MSGARG.warningFlag(), 0);  // word 30 is not a value slot
  MSGQIN(7, 12);
  EXPECT_EQ(MSGARG.count(), 0);
  EXPECT_EQ(messages(), (Lines{" M0007: Invalid input offset"}));
}

// Each accessor is pinned to one word of the block: error flag 1, count 2, suppress 4, number 7,
// value(1) word 8, type(10) word 27 and warning flag 30.
TEST_F(Posting, WordsFollowTheBlockOrder) {
  gMsgArg.errorFlag() = 11;
  gMsgArg.count() = 22;
  gMsgArg.suppress() = 44;
  gMsgArg.number() = 77;
  gMsgArg.value(1) = 81;
  gMsgArg.type(10) = 27;
  gMsgArg.warningFlag() = 30;
  EXPECT_EQ(MSGARG.word(1), 11);
  EXPECT_EQ(MSGARG.word(2), 22);
  EXPECT_EQ(MSGARG.word(4), 44);
  EXPECT_EQ(MSGARG.word(7), 77);
  EXPECT_EQ(MSGARG.word(8), 81);
  EXPECT_EQ(MSGARG.word(27), 27);
  EXPECT_EQ(MSGARG.word(30), 30);
}

// MSGQV4 with first argument 8 posts its four arguments as message 3000 with the error flag set,
// stores them as reals and calls the dump hook once.
TEST_F(Posting, FourValuesArePostedAsMessage3000) {
  // The counter is static so that the capture-free lambda stored in the hook can reach it. It is
  // reset because a static keeps its value from one run to the next.
  static int dumps = 0;
  dumps = 0;
  gMessageDatabaseHooks.dump = [] { ++dumps; };
  MSGQV4(8, 2, 3, 4);
  EXPECT_EQ(dumps, 1);
  EXPECT_EQ(MSGARG.number(), 3000);
  EXPECT_EQ(MSGARG.errorFlag(), 1);
  EXPECT_EQ(MSGARG.value(4), 0x40800000);  // 4.0
  EXPECT_EQ(MSGARG.count(), 0);
  EXPECT_EQ(messages(), (Lines{" F0000: 8 2 3 4 . Please report error."}));
  MSGQV4(17, 2, 3, 4);
  // A call with 17 as its first argument leaves the dump count at 1.
  EXPECT_EQ(dumps, 1);
}

}  // namespace
}  // namespace kvr
