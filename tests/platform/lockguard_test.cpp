// SPDX-License-Identifier: MIT
// The judgement of one guard of the write lock: each row a case of what a take and the lock
// command's look find at a lock file, a mark or a breaker.
#include "platform/lockguard.h"

#include <gtest/gtest.h>

namespace kvr::io {
namespace {

TEST(JudgeGuard, EachCaseOfAGuardHasOneStep) {
  using enum GuardStep;
  using enum GuardRefusal;
  // Base facts for most rows. It differs from the bare {Found::Regular} row only in its last two
  // fields, and those turn a NamesNobody refusal into a line that names a holder. Left alone it is
  // refused as HolderUnknown.
  const GuardFacts line{Found::Regular, false, true};  // a line naming a holder
  // Takes the facts by value and changes only that copy, so line stays the same for every row
  // built from it.
  const auto with = [](GuardFacts f, auto&& change) {
    change(f);
    return f;
  };
  struct Case {
    const char* what;
    GuardFacts facts;
    GuardVerdict verdict;
  };
  // A verdict written with fewer fields leaves the rest at their defaults. The loop compares all
  // three fields, so {TakeOver} also asserts that copy is false, while {TakeOver, None, true}
  // expects a copy's takeover.
  const Case cases[] = {
      {"nothing stands", {}, {Take}},
      {"a symbolic link", {Found::Link}, {Refuse, NotALockFile}},
      {"a directory", {Found::Directory}, {Refuse, NotALockFile}},
      {"unreadable", {Found::Unreadable}, {Refuse, NotALockFile}},
      {"a line of nobody", {Found::Regular}, {Refuse, NamesNobody}},
      {"this process's own line", with(line, [](GuardFacts& f) { f.own = true; }), {Again}},
      {"this process's own line, carried by a copy of another file",
       with(line, [](GuardFacts& f) { f.own = f.namesOther = f.holderIsSelf = true;
                                      // Own alone gives Again. Adding namesOther, holderIsSelf and
                                      // a live holder turns it into a copy's takeover.
                                      f.life = Life::Alive; }),
       {TakeOver, None, true}},
      {"a holder of another host", line, {Refuse, HolderUnknown}},
      {"a holder gone", with(line, [](GuardFacts& f) { f.life = Life::Gone; }), {TakeOver}},
      {"a holder gone, not removable here",
       with(line, [](GuardFacts& f) { f.life = Life::Gone; f.mayRemove = false; }),
       {Refuse, CannotLift}},
      {"a live holder of this file", with(line, [](GuardFacts& f) { f.life = Life::Alive; }),
       {Busy}},
      {"a live holder of this file, not removable here: it is waited for, not lifted",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.mayRemove = false; }), {Busy}},
      {"a live holder of another file that has this one open",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.namesOther = true;
                                      f.open = OpenFiles::Open; }),
       {Busy}},
      {"a live holder of another file of this device, without this one open: a copy's",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.namesOther = f.sameDevice = true;
                                      // Only sameDevice separates this takeover from the
                                      // AnotherFile refusal two rows below, where the same live
                                      // holder of another file lacks it.
                                      f.open = OpenFiles::NotOpen; }),
       {TakeOver, None, true}},
      {"the same, not removable here",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.namesOther = f.sameDevice = true;
                                      // Clearing mayRemove turns a takeover into CannotLift. A
                                      // Busy verdict stays Busy, as the earlier live-holder row
                                      // shows.
                                      f.open = OpenFiles::NotOpen; f.mayRemove = false; }),
       {Refuse, CannotLift}},
      {"a live holder of a file of another device: maybe this one by another mount",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.namesOther = true;
                                      // The facts here are the same as the copy's row except that
                                      // sameDevice is unset.
                                      f.open = OpenFiles::NotOpen; }),
       {Refuse, AnotherFile}},
      {"a live holder of another file whose open files are unseen",
       with(line, [](GuardFacts& f) { f.life = Life::Alive; f.namesOther = f.sameDevice = true; }),
       {Refuse, AnotherFile}},
      {"a breaker of a live taker with this file open",
       with(line, [](GuardFacts& f) { f.breaker = true; f.life = Life::Alive;
                                      // For a breaker, unseen open files still mean Busy (next
                                      // row). A holder's line with unseen open files is refused as
                                      // AnotherFile instead.
                                      f.open = OpenFiles::Open; }),
       {Busy}},
      {"a breaker of a live process whose open files are unseen",
       with(line, [](GuardFacts& f) { f.breaker = true; f.life = Life::Alive; }), {Busy}},
      {"a breaker of a live process without this file open: a copy's, or a take's that ended",
       with(line, [](GuardFacts& f) { f.breaker = true; f.life = Life::Alive;
                                      // Only a breaker's process proven not to have the file open
                                      // is taken over.
                                      f.open = OpenFiles::NotOpen; }),
       {TakeOver}},
      {"a breaker of a holder gone", with(line, [](GuardFacts& f) { f.breaker = true;
                                                                    f.life = Life::Gone; }),
       {TakeOver}},
      {"a breaker of another host", with(line, [](GuardFacts& f) { f.breaker = true; }),
       {Refuse, HolderUnknown}},
  };
  // EXPECT rather than ASSERT lets every row run after a mismatch, and the streamed label names
  // the failing case.
  for (const Case& c : cases) {
    const GuardVerdict v = judgeGuard(c.facts);
    EXPECT_EQ(v.step, c.verdict.step) << c.what;
    EXPECT_EQ(v.refusal, c.verdict.refusal) << c.what;
    EXPECT_EQ(v.copy, c.verdict.copy) << c.what;
  }
}

}  // namespace
}  // namespace kvr::io
