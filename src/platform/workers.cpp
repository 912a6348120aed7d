// SPDX-License-Identifier: MIT
// The threads of Workers (workers.h). A run is published under the mutex with a new
// generation number; each thread takes task indices from one atomic counter until they
// run out, then reports itself idle. The calling thread waits for every thread to be
// idle before run() returns, whatever way task 0 left.

#include "platform/workers.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/guarded.h"

namespace kvr {
namespace {

std::atomic<int32_t> forcedCount{-1};
std::atomic<bool> startsFail{false};
std::atomic<bool> shareSmall{false};
std::atomic<int64_t> startedEver{0};

// The processors this process may run on.
int32_t processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(CPU_COUNT(&set), 1);
}

}  // namespace

bool startQuietThread(pthread_t& thread, void* (*run)(void*), void* arg) noexcept {
  if (startsFail.load()) return false;
  // A new thread inherits the mask of the thread that starts it: blocked here, the thread
  // starts blocked, and no signal can reach it before it could block them itself.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  if (pthread_sigmask(SIG_SETMASK, &all, &before) != 0) return false;
  pthread_t started;
  const bool ok = pthread_create(&started, nullptr, run, arg) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (ok) thread = started;
  return ok;
}

struct Workers::Shared {
  Mutex mutex;
  std::condition_variable start;  // a new generation or the end
  std::condition_variable idle;   // a thread ended its share of a run
  uint64_t generation KVR_GUARDED_BY(mutex) = 0;
  bool ending KVR_GUARDED_BY(mutex) = false;
  int32_t busy KVR_GUARDED_BY(mutex) = 0;  // threads not yet done with the current run
  // The run: written under the mutex before a new generation, which each thread reads
  // under it before it reads these; unchanged until every thread is idle again.
  TaskCall call = nullptr;
  void* task = nullptr;
  std::size_t count = 0;
  std::atomic<std::size_t> next{0};
  std::array<pthread_t, kMostThreads> ids{};
  // What each thread is started with: this and its number, 1..
  struct Start {
    Shared* shared;
    int32_t thread;
  };
  std::array<Start, kMostThreads> starts{};

  // Runs tasks of the current run on THREAD until none is left.
  void share(int32_t thread) noexcept {
    for (;;) {
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      call(task, i, thread);
    }
  }
};

namespace {

void* workerMain(void* argument) {
  const auto* start = static_cast<const Workers::Shared::Start*>(argument);
  Workers::Shared* s = start->shared;
  const int32_t thread = start->thread;
  uint64_t seen = 0;
  for (;;) {
    {
      MutexLock lock(s->mutex);
      while (!s->ending && s->generation == seen) lock.wait(s->start);
      if (s->ending) return nullptr;
      seen = s->generation;
    }
    s->share(thread);
    MutexLock lock(s->mutex);
    if (--s->busy == 0) s->idle.notify_all();
  }
}

}  // namespace

Workers::Workers(int32_t wanted) noexcept {
  const int32_t forced = forcedCount.load();
  const int32_t n = forced >= 0 ? std::min(forced, kMostThreads)
                                : std::min({wanted, processors() - 1, kMostThreads});
  if (n <= 0) return;
  shared_ = new (std::nothrow) Shared;
  if (shared_ == nullptr) return;
  for (int32_t k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    shared_->starts[i] = {shared_, k + 1};
    if (!startQuietThread(shared_->ids[i], workerMain, &shared_->starts[i])) break;
    ++started_;
  }
  startedEver += started_;
  if (started_ == 0) {
    delete shared_;
    shared_ = nullptr;
  }
}

Workers::~Workers() {
  if (shared_ == nullptr) return;
  {
    MutexLock lock(shared_->mutex);
    shared_->ending = true;
  }
  shared_->start.notify_all();
  for (int32_t k = 0; k < started_; ++k) pthread_join(shared_->ids[static_cast<std::size_t>(k)], nullptr);
  delete shared_;
}

void Workers::runTasks(std::size_t count, TaskCall call, void* task) {
  if (count == 0) return;
  if (shared_ == nullptr) {
    for (std::size_t i = 0; i < count; ++i) call(task, i, 0);
    return;
  }
  Shared& s = *shared_;
  {
    MutexLock lock(s.mutex);
    s.call = call;
    s.task = task;
    s.count = count;
    s.next.store(1, std::memory_order_relaxed);
    s.busy = started_;
    ++s.generation;
  }
  s.start.notify_all();
  // Waits for the threads however task 0 ends: the tasks use what the caller owns.
  struct Join {
    Shared& s;
    ~Join() {
      s.next.store(s.count, std::memory_order_relaxed);
      MutexLock lock(s.mutex);
      while (s.busy != 0) lock.wait(s.idle);
    }
  } join{s};
  call(task, 0, 0);
  s.share(0);
}

namespace hook {
void forceWorkers(int32_t n) { forcedCount = n; }
void failWorkerStarts(bool on) { startsFail = on; }
void shareSmallWork(bool on) { shareSmall = on; }
int64_t workersStarted() { return startedEver.load(); }
}  // namespace hook

bool shareSmallWork() { return shareSmall.load(); }

}  // namespace kvr
