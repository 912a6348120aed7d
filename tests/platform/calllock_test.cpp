// SPDX-License-Identifier: MIT
// The lock of the calls (serialiseCall): one thread inside at a time, the thread inside
// may take it again, a fork waits for the call inside to end, and the child's lock is free.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/stop.h"
#include "platform/unitio.h"

namespace kvr {
namespace {

using namespace std::chrono_literals;

// The fork handlers that take the lock are set with the unit table.
void makeUnitTable() { io::unitIsOpen(io::kStdoutUnit); }

// A thread of its own that takes LOCK (the lock of the calls unless told) and gives it
// back at once.
class Contender {
 public:
  explicit Contender(CallLock& lock = gCallLock)
      : thread_([this, &lock] {
          lock.lock();
          taken_ = true;
          lock.unlock();
        }) {}
  ~Contender() { thread_.join(); }
  Contender(const Contender&) = delete;
  Contender& operator=(const Contender&) = delete;

  // Whether it has taken the lock within WITHIN.
  bool in(std::chrono::milliseconds within) const {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!taken_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    return taken_;
  }

 private:
  std::atomic<bool> taken_{false};
  std::thread thread_;
};

TEST(CallLock, ThreadsReleasedTogetherAreInsideOneAtATime) {
  // Each round a thread takes the lock, then again inside (an export that calls another),
  // and counts without an atomic: a second thread inside shows as an overlap or a count
  // lost. Some rounds go to sleep inside, so that the others must wait for the lock. Each
  // trial has a lock of its own: the first thread in has it biased to itself, and the
  // others come upon it at once.
  constexpr int kThreads = 8;
  constexpr int kRounds = 5000;
  constexpr int kTrials = 8;
  for (int trial = 0; trial < kTrials; ++trial) {
    CallLock lock;
    std::barrier start(kThreads);
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    long count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int r = 0; r < kRounds; ++r) {
          lock.lock();
          if (inside.fetch_add(1) != 0) ++overlaps;
          lock.lock();
          ++count;
          if ((r + t) % 1024 == 0) std::this_thread::sleep_for(100us);
          lock.unlock();
          if (inside.load() != 1) ++overlaps;
          inside.fetch_sub(1);
          lock.unlock();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0) << "trial " << trial;
    EXPECT_EQ(count, static_cast<long>(kThreads) * kRounds) << "trial " << trial;
  }
}

TEST(CallLock, AThreadThatComesUponTheFirstOnesLockWaitsForItsCallToEnd) {
  // The first thread's lock (biased to it): taken deep, another thread waits for its
  // outermost release; the first then waits for the other's in its turn.
  CallLock lock;
  lock.lock();
  lock.unlock();
  lock.lock();
  lock.lock();
  {
    Contender other(lock);
    EXPECT_FALSE(other.in(100ms));
    lock.unlock();
    EXPECT_FALSE(other.in(50ms));
    lock.unlock();
    EXPECT_TRUE(other.in(5000ms));
  }
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    lock.lock();
    holding = true;
    while (!release) std::this_thread::sleep_for(1ms);
    lock.unlock();
  });
  while (!holding) std::this_thread::sleep_for(1ms);
  // This thread, the first, must now wait for the other's release.
  std::thread releaser([&] {
    std::this_thread::sleep_for(100ms);
    release = true;
  });
  lock.lock();
  EXPECT_TRUE(release.load()) << "the first thread went in while another held the lock";
  lock.unlock();
  releaser.join();
  holder.join();
}

TEST(CallLock, TheThreadInsideHoldsItUntilItsOutermostRelease) {
  // The table: how deep the lock is taken, how many releases come before another thread
  // tries, and whether that thread gets in.
  struct Case {
    int depth;
    int released;
    bool otherGetsIn;
  };
  const Case cases[] = {{1, 0, false}, {1, 1, true}, {3, 0, false}, {3, 2, false}, {3, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", released " << c.released);
    for (int d = 0; d < c.depth; ++d) gCallLock.lock();
    for (int d = 0; d < c.released; ++d) gCallLock.unlock();
    Contender other;
    EXPECT_EQ(other.in(c.otherGetsIn ? 2000ms : 50ms), c.otherGetsIn);
    for (int d = c.released; d < c.depth; ++d) gCallLock.unlock();
    EXPECT_TRUE(other.in(2000ms));
  }
}

TEST(CallLock, AForkWaitsForTheCallInsideAndTheChildStartsFree) {
  makeUnitTable();
  std::atomic<bool> holding{false};
  std::atomic<bool> ended{false};
  std::thread caller([&] {
    const auto guard = serialiseCall();
    holding = true;
    std::this_thread::sleep_for(200ms);
    ended = true;
  });
  while (!holding) std::this_thread::sleep_for(1ms);
  const pid_t child = fork();
  if (child == 0) {
    // The call had ended before the fork; the thread that held the lock is not here,
    // and the lock is free to this process's own threads.
    alarm(10);
    const bool free = Contender().in(5000ms);
    _exit(ended.load() && free ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(ended.load()) << "the fork did not wait for the call inside";
  caller.join();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Contender().in(2000ms));
}

TEST(CallLock, AForkInsideACallLeavesTheParentHoldingAndTheChildFree) {
  makeUnitTable();
  // The call that forks: the lock taken twice, as by an export that called another.
  gCallLock.lock();
  gCallLock.lock();
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    // Free to another thread of the child while the call is still open in it; the call's
    // end there gives back nothing it does not hold, not even another thread's hold.
    bool ok = Contender().in(5000ms);
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
      const auto guard = serialiseCall();
      holding = true;
      while (!release) std::this_thread::sleep_for(1ms);
    });
    while (!holding) std::this_thread::sleep_for(1ms);
    gCallLock.unlock();
    gCallLock.unlock();
    {
      Contender other;
      ok = ok && !other.in(50ms);
      release = true;
      ok = ok && other.in(5000ms);
    }
    holder.join();
    _exit(ok ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  {
    // The parent still holds it, as deep as before the fork.
    Contender other;
    EXPECT_FALSE(other.in(50ms));
    gCallLock.unlock();
    EXPECT_FALSE(other.in(50ms));
    gCallLock.unlock();
    EXPECT_TRUE(other.in(2000ms));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kvr
