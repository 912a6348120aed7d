// SPDX-License-Identifier: MIT
// A mutex and its scoped lock that Clang's thread-safety analysis knows (-Wthread-safety,
// on in the Clang build): a field shared between threads is marked KVR_GUARDED_BY(its
// mutex), and the compiler refuses a read or write of it where the mutex is not held.
// Under GCC the marks are empty.
#pragma once

#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define KVR_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define KVR_THREAD_ATTRIBUTE(x)
#endif

#define KVR_CAPABILITY(x) KVR_THREAD_ATTRIBUTE(capability(x))
#define KVR_SCOPED_CAPABILITY KVR_THREAD_ATTRIBUTE(scoped_lockable)
#define KVR_GUARDED_BY(x) KVR_THREAD_ATTRIBUTE(guarded_by(x))
#define KVR_REQUIRES(...) KVR_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define KVR_ACQUIRE(...) KVR_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define KVR_RELEASE(...) KVR_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))

namespace kvr {

class KVR_CAPABILITY("mutex") Mutex {
 public:
  void lock() KVR_ACQUIRE() { mutex_.lock(); }
  void unlock() KVR_RELEASE() { mutex_.unlock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds MUTEX from its making to its end; wait() lets it go while it waits on a condition
// and holds it again before it returns, as std::condition_variable does.
class KVR_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) KVR_ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() KVR_RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void wait(std::condition_variable& condition) { condition.wait(lock_); }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace kvr
