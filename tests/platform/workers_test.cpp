// SPDX-License-Identifier: MIT
#include "platform/workers.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kvr {
namespace {

// The threads of this process.
std::size_t taskCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The threads of this process once those that have ended are gone from its list: a joined
// thread has ended, but the system may list it a moment longer. Waits at most 2 s.
std::size_t taskCountSettled(std::size_t expected) {
  for (int i = 0; i < 2000 && taskCount() != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return taskCount();
}

class WorkersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    hook::forceWorkers(-1);
    hook::failWorkerStarts(false);
  }
};

// Every task runs once, task 0 on the calling thread before it takes any other, each on a
// thread of the object's; no thread is left once the object is gone.
TEST_F(WorkersTest, EveryTaskOnceAndNoThreadAfterwards) {
  // Threads an earlier test joined are gone from the list by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::size_t before = taskCount();
  for (const int32_t n : {0, 1, 2, 3, 8}) {
    SCOPED_TRACE(n);
    hook::forceWorkers(n);
    {
      Workers workers(3);
      EXPECT_EQ(workers.threads(), n);
      EXPECT_EQ(taskCount(), before + static_cast<std::size_t>(n));
      for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{50}, std::size_t{1000}}) {
        std::vector<std::atomic<int>> runs(count);
        std::vector<int32_t> thread(count, -1);
        std::atomic<int> callingBeforeZero{0};
        std::atomic<bool> zeroDone{false};
        auto task = [&](std::size_t i, int32_t t) {
          if (t == 0 && i != 0 && !zeroDone) ++callingBeforeZero;
          if (i == 0) zeroDone = true;
          ++runs[i];
          thread[i] = t;
        };
        workers.run(count, task);
        for (std::size_t i = 0; i < count; ++i) {
          ASSERT_EQ(runs[i].load(), 1) << i;
          ASSERT_GE(thread[i], 0);
          ASSERT_LE(thread[i], n);
        }
        EXPECT_EQ(thread[0], 0) << "task 0 is the calling thread's";
        EXPECT_EQ(callingBeforeZero.load(), 0);
        if (n == 0) {
          for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(thread[i], 0);
        }
      }
    }
    EXPECT_EQ(taskCountSettled(before), before) << "joined when the object goes";
  }
}

// The threads start with every signal blocked; the calling thread keeps its own mask.
TEST_F(WorkersTest, WorkersBlockEverySignal) {
  hook::forceWorkers(2);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  Workers workers(2);
  ASSERT_EQ(workers.threads(), 2);
  std::atomic<int> unblocked{0};
  std::atomic<int> onWorkers{0};
  auto task = [&](std::size_t i, int32_t t) {
    if (t == 0) {
      // Task 0 holds the calling thread until a worker has taken a task (5 s at most).
      for (int wait = 0; i == 0 && wait < 5000 && onWorkers == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return;
    }
    ++onWorkers;
    sigset_t set;
    pthread_sigmask(SIG_SETMASK, nullptr, &set);
    for (const int sig : {SIGINT, SIGTERM, SIGUSR1, SIGALRM, SIGCHLD, SIGPIPE}) {
      if (sigismember(&set, sig) == 0) ++unblocked;
    }
  };
  workers.run(64, task);
  EXPECT_GT(onWorkers.load(), 0);
  EXPECT_EQ(unblocked.load(), 0);
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (const int sig : {SIGINT, SIGTERM, SIGUSR1}) {
    EXPECT_EQ(sigismember(&after, sig), sigismember(&mine, sig)) << sig;
  }
}

// Where no thread starts, the calling thread runs the tasks in order.
TEST_F(WorkersTest, NoThreadStartsAndTheCallingThreadRunsAll) {
  hook::forceWorkers(3);
  hook::failWorkerStarts();
  const int64_t started = hook::workersStarted();
  Workers workers(3);
  EXPECT_EQ(workers.threads(), 0);
  EXPECT_EQ(hook::workersStarted(), started);
  std::vector<std::size_t> order;
  auto task = [&](std::size_t i, int32_t t) {
    EXPECT_EQ(t, 0);
    order.push_back(i);
  };
  workers.run(5, task);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

// Task 0 leaving by an exception (a stop unwinding): run() waits for the tasks running on
// the workers, hands out no more, and passes the exception on.
TEST_F(WorkersTest, TaskZeroLeavingWaitsForTheOthers) {
  hook::forceWorkers(3);
  Workers workers(3);
  ASSERT_EQ(workers.threads(), 3);
  std::atomic<int> running{0};
  std::atomic<int> started{0};
  auto task = [&](std::size_t i, int32_t) {
    if (i == 0) {
      // Once the workers are busy (5 s at most).
      for (int wait = 0; wait < 5000 && started.load() < 3; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      throw std::runtime_error("stop");
    }
    ++running;
    ++started;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    --running;
  };
  EXPECT_THROW(workers.run(1000, task), std::runtime_error);
  EXPECT_EQ(running.load(), 0) << "no task still running";
  EXPECT_LT(started.load(), 999) << "the rest not handed out";
  // The object still works.
  std::atomic<int> done{0};
  auto again = [&](std::size_t, int32_t) { ++done; };
  workers.run(10, again);
  EXPECT_EQ(done.load(), 10);
}

}  // namespace
}  // namespace kvr
