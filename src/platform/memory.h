// SPDX-License-Identifier: MIT
// Memory: the heap routines every allocation of the library goes through, so that tests
// can make an allocation fail and see what sizes were asked for.
//
// allocate, allocateZeroed, reallocate and release behave as malloc, calloc, realloc and
// free. Each call of the first three is one "allocation request" for the test hook; a
// request that the hook fails answers nullptr without touching the heap (reallocate then
// leaves BLOCK as it was, as realloc does on failure).
//
// The hook is process-wide and off by default. It is meant for tests only: the library
// never sets it.
#pragma once

#include <atomic>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvr::mem {

void* allocate(std::size_t size);
// COUNT x SIZE zero-filled bytes; a product that overflows fails.
void* allocateZeroed(std::size_t count, std::size_t size);
// BLOCK nullptr allocates. A size of 0 is passed on to realloc unchanged.
void* reallocate(void* block, std::size_t size);
void release(void* block);

// SIZE zero bytes mapped straight from the system, for a large block of which only parts
// may ever be written: none of its bytes is touched, nor held in memory, before it is
// written. One allocation request for the hook; SIZE 0 answers nullptr. Given back only
// through releaseMapped, with the same SIZE (BLOCK nullptr is ignored).
void* allocateMapped(std::size_t size);
void releaseMapped(void* block, std::size_t size);
// Gives the SIZE bytes from BLOCK, a part of a block of allocateMapped on whole system
// pages, back to the system while keeping them mapped: they read as zero bytes again and
// cost no memory until written. No request for the hook.
void discardMapped(void* block, std::size_t size);

// Has the system map now, for writing, the whole system pages among the SIZE bytes from
// BLOCK (memory of this process's own allocations), leaving every byte as it is: a later
// first write there takes no fault. Safe beside threads that write the same bytes; does
// nothing where the system cannot. No request for the hook.
void populate(void* block, std::size_t size);

// The requests that got no memory since the process began (those the test hook failed
// among them): a caller that compares the count before and after a piece of work learns
// whether memory ran short in it, whatever the routine that met the shortage answered.
namespace detail {
extern std::atomic<int64_t> gShortfalls;
}  // namespace detail
inline int64_t shortfalls() { return detail::gShortfalls.load(std::memory_order_relaxed); }
// Counts a shortfall met outside these routines (an allocation of the language's own
// that failed). Allocates nothing.
void noteShortfall();

// Test hook.
namespace hook {

// Makes the Nth allocation request from now fail (1 = the next one). Several may be
// planned; each fails once.
void failNth(int64_t n);
// While ON, every allocation request fails.
void failAll(bool on = true);
// While ON, the size of every request (failed or not) is recorded; allocateZeroed
// records COUNT x SIZE (the largest size_t when that overflows).
void recordSizes(bool on = true);
// The sizes recorded since recording began, oldest first.
const std::vector<std::size_t>& sizesAsked();
// No failures planned, recording off, recorded sizes forgotten.
void reset();

}  // namespace hook

// Resets the hook and records sizes while it lives; resets it again when it ends. The
// usual way for a test to use the hook.
class ScopedHook {
 public:
  ScopedHook();
  ~ScopedHook();
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

  void failNth(int64_t n) { hook::failNth(n); }
  void failAll(bool on = true) { hook::failAll(on); }
  const std::vector<std::size_t>& sizesAsked() const { return hook::sizesAsked(); }
};

}  // namespace kvr::mem
