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

// The memory of a run. The large buffers of the writing road (the records of the
// temporary streams, the pages held and gathered for their writes, the display build's
// arrays) come from memory that the run maps once and reuses: a block given back serves
// the next block taken, whatever took either, and nothing goes back to the system before
// the run ends (releaseRunMemory). The memory is mapped in units of kRunUnitBytes, each on
// a boundary of its size, which the system may back by one large page: a unit then costs
// one fault when first written, not one per system page. A block of several units is
// made of units given back (moved to lie one after the other, their memory kept) and, for
// the rest, of units mapped new.
inline constexpr std::size_t kRunUnitBytes = std::size_t{2} << 20;
// A block of at least BYTES (whole units, on a unit boundary). Its bytes are what the
// units held when they were given back, zero where they were never written: the taker
// sets every byte it reads. nullptr for BYTES 0 and where no memory can be had. One
// allocation request for the hook, whether the units are new or reused.
void* takeRunMemory(std::size_t bytes);
// Gives back BLOCK of BYTES, as takeRunMemory answered it for BYTES: its units serve the
// next blocks taken. BLOCK nullptr is ignored.
void giveRunMemory(void* block, std::size_t bytes) noexcept;
// The run has ended: every unit given back goes to the system. Units still taken stay,
// and go at the next release after they are given back.
void releaseRunMemory() noexcept;
struct RunMemoryStatistics {
  int64_t mappedBytes = 0;     // mapped now, taken or given back
  int64_t takenBytes = 0;      // taken now
  int64_t peakTakenBytes = 0;  // the most taken at once since the last release of all
  int64_t newBytes = 0;        // mapped new since then: what the run has not reused
};
RunMemoryStatistics runMemoryStatistics();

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
// While ON, every block of the run's memory taken is first filled with bytes 0xA5, as
// memory that held other words: a taker that reads a byte it did not set shows.
void scribbleRunMemory(bool on = true);
// No failures planned, recording off, recorded sizes forgotten, no scribbling.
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
