// SPDX-License-Identifier: MIT
// Workers: a few threads for one piece of work inside one call of the library.
//
// A Workers object starts its threads when it is made and joins them all when it goes, so
// no thread of the library outlives the call that made it (a host may fork, end, or be
// killed between calls). Each thread starts with every signal blocked: the host's
// handlers run on its own threads only. A thread runs only the tasks it is handed and
// touches nothing else: no allocation (the caller sizes everything before), no stop, no
// message, no exception.
//
// run(count, task) hands tasks 0..count-1 out: task 0 always to the calling thread, first,
// and the others to whichever thread is free, the calling thread taking its share once
// task 0 is done; it returns when every task has ended, also when task 0 leaves by a stop
// (the workers' tasks are then given out no more and those running are waited for). A
// task learns which thread runs it (0: the calling thread, 1..threads()), so that each
// thread can keep its own work area. Where no thread could be started (the system refused,
// one processor, a test's setting) threads() is 0 and the calling thread runs every task
// in order.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace kvr {

// Starts RUN(ARG) on a new joinable thread of the library's own whose signal mask blocks
// every signal: the host's handlers run on its own threads only. The calling thread's
// mask is blocked for the start alone and is as before when this returns. False when no
// thread can be had (the system refused, or a test's failWorkerStarts); THREAD is then
// untouched and the caller does the work itself. Workers start their threads with it.
bool startQuietThread(pthread_t& thread, void* (*run)(void*), void* arg) noexcept;

class Workers {
 public:
  // Threads beside the calling thread: at most WANTED and at most the processors this
  // process may run on less one (or as many as a test forces).
  explicit Workers(int32_t wanted) noexcept;
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int32_t threads() const { return started_; }

  // TASK(index, thread) for index 0..COUNT-1 (see above).
  template <class Task>
  void run(std::size_t count, Task& task) {
    runTasks(count, [](void* t, std::size_t index, int32_t thread) {
      (*static_cast<Task*>(t))(index, thread);
    }, &task);
  }

  struct Shared;
  static constexpr int32_t kMostThreads = 16;

 private:
  using TaskCall = void (*)(void*, std::size_t, int32_t);
  void runTasks(std::size_t count, TaskCall call, void* task);

  Shared* shared_ = nullptr;
  int32_t started_ = 0;
};

// The threads the build's steps ask for beside the calling thread.
inline constexpr int32_t kBuildWorkers = 3;

// Test hooks, process-wide, off by default; the library never sets them.
namespace hook {
// N threads (at most kMostThreads) for every Workers from now on, whatever it wants and
// the processors; negative: as the library chooses.
void forceWorkers(int32_t n);
// While ON, every thread the library tries to start (startQuietThread) fails to start.
void failWorkerStarts(bool on = true);
// While ON, work that would be left to the calling thread for being small is shared all
// the same, in pieces as small as a caller can make them (callers ask shareSmallWork()).
void shareSmallWork(bool on = true);
// The threads started since the process began.
int64_t workersStarted();
}  // namespace hook

// Whether a caller should share work as small as it has: only when a test says so.
bool shareSmallWork();

}  // namespace kvr
