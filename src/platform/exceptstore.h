// SPDX-License-Identifier: MIT
// The C++ runtime's record of the calling thread's exceptions, taken while memory is there.
//
// Every throw and every catch asks the C++ runtime for the thread's record of its
// exceptions (__cxa_get_globals), which lives in the runtime's thread storage. A host that
// started without the runtime (a program in C or Fortran that loads the library with
// dlopen, and the runtime with it) has that storage made by the loader, lazily, at the
// thread's first use, from the heap; when the heap has nothing left the loader ends the
// process ("cannot allocate memory for thread-local data: ABORT"). The first exception of
// a thread is most often std::bad_alloc, so that the first memory to run out on a thread
// would end its host instead of being answered.
//
// So the record is taken before it can be needed with memory short: for the thread that
// loads the library, as it loads (a host starts calling on that thread with no further
// chance to take it); for every other thread, by takeExceptionStore, the first thing of
// its first call of an export. Taking it allocates nothing in a host that started with
// the runtime, whose thread storage is made with each thread. What is left is the taking
// itself: the loader allocates the record there once and is not asked again, so that an
// allocation of it refused at the start of a thread's first call ends the host, even when
// memory would be there a moment later.
#pragma once

namespace kvr::os {

namespace detail {
// True once the calling thread's record is taken. In the static block of thread storage,
// as the thread's token is (procid.h): reading it makes nothing.
extern constinit thread_local bool tExceptionStoreTaken [[gnu::tls_model("initial-exec")]];
void takeExceptionStoreFirst();
}  // namespace detail

// Takes the C++ runtime's record of the calling thread's exceptions, once a thread: one
// test in line after the first call.
inline void takeExceptionStore() {
  if (!detail::tExceptionStoreTaken) detail::takeExceptionStoreFirst();
}

}  // namespace kvr::os
