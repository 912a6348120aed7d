// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <vector>

#include "platform/guarded.h"
#include "platform/lasting.h"

namespace kvr::mem {
namespace {

// The hook's state. The library runs on its host's one thread, so no locking.
struct HookState {
  int64_t requests = 0;        // allocation requests made since the last reset
  std::set<int64_t> planned;   // request numbers that are to fail
  bool failAll = false;
  bool record = false;
  bool scribble = false;
  std::vector<std::size_t> sizes;
};

// In storage of its own: made on the first request, which must not itself allocate.
HookState& state() {
  return lasting<HookState>([] { return HookState(); });
}

// BLOCK, a request's answer: a request of SIZE bytes that got none is counted.
void* counted(void* block, std::size_t size) {
  if (block == nullptr && size != 0) detail::gShortfalls.fetch_add(1, std::memory_order_relaxed);
  return block;
}

// Counts one request of SIZE bytes and answers whether it must fail.
bool requestFails(std::size_t size) {
  HookState& s = state();
  ++s.requests;
  if (s.record) s.sizes.push_back(size);
  if (s.failAll) return true;
  if (s.planned.empty()) return false;
  return s.planned.erase(s.requests) > 0;
}

}  // namespace

void* allocate(std::size_t size) {
  if (requestFails(size)) return counted(nullptr, size);
  return counted(std::malloc(size), size);
}

void* allocateZeroed(std::size_t count, std::size_t size) {
  bool overflows = size != 0 && count > std::numeric_limits<std::size_t>::max() / size;
  std::size_t total = overflows ? std::numeric_limits<std::size_t>::max() : count * size;
  if (requestFails(total) || overflows) return counted(nullptr, total);
  return counted(std::calloc(count, size), total);
}

void* reallocate(void* block, std::size_t size) {
  if (requestFails(size)) return counted(nullptr, size);
  return counted(std::realloc(block, size), size);
}

void release(void* block) { std::free(block); }

namespace detail {
// The requests that got no memory (shortfalls): read in line by every call of an export.
std::atomic<int64_t> gShortfalls{0};
}  // namespace detail

void noteShortfall() { detail::gShortfalls.fetch_add(1, std::memory_order_relaxed); }

void* allocateMapped(std::size_t size) {
  if (requestFails(size) || size == 0) return counted(nullptr, size);
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return counted(block == MAP_FAILED ? nullptr : block, size);
}

void releaseMapped(void* block, std::size_t size) {
  if (block != nullptr) ::munmap(block, size);
}

// ---- The memory of a run
namespace {

struct RunMemory {
  Mutex lock;
  std::vector<char*> idle KVR_GUARDED_BY(lock);  // units given back, the last given at the back
  int64_t mapped KVR_GUARDED_BY(lock) = 0;
  int64_t taken KVR_GUARDED_BY(lock) = 0;
  int64_t peak KVR_GUARDED_BY(lock) = 0;
  int64_t mappedNew KVR_GUARDED_BY(lock) = 0;
};

// Lasting: a run may end at the process end, after the statics.
RunMemory& runMemory() {
  return lasting<RunMemory>([] { return RunMemory(); });
}

constexpr std::size_t kUnit = kRunUnitBytes;

// UNITS units of new memory, one after the other from a unit boundary; nullptr when the
// system has none. Large pages are asked for: each unit may then be one.
char* mapUnits(std::size_t units) {
  const std::size_t bytes = units * kUnit;
  void* raw = ::mmap(nullptr, bytes + kUnit, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t from = (at + kUnit - 1) / kUnit * kUnit;
  // The slack before the boundary and after the block goes back at once.
  if (from > at) ::munmap(raw, from - at);
  if (at + kUnit > from) ::munmap(reinterpret_cast<void*>(from + bytes), at + kUnit - from);
  auto* block = reinterpret_cast<char*>(from);
#ifdef MADV_HUGEPAGE
  ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

}  // namespace

void* takeRunMemory(std::size_t bytes) {
  if (requestFails(bytes) || bytes == 0) return counted(nullptr, bytes);
  const std::size_t units = bytes / kUnit + (bytes % kUnit != 0 ? 1 : 0);
  RunMemory& m = runMemory();
  const MutexLock guard(m.lock);
  char* block = nullptr;
  if (units == 1 && !m.idle.empty()) {
    block = m.idle.back();
    m.idle.pop_back();
  } else {
    block = mapUnits(units);
    if (block == nullptr) return counted(nullptr, bytes);
    m.mapped += static_cast<int64_t>(units * kUnit);
    // The units given back take the places of new ones, which were never written: the
    // system holds no memory for them, and none is held once they are replaced.
    std::size_t reused = 0;
    while (reused < units && !m.idle.empty()) {
      char* const unit = m.idle.back();
      void* const moved = ::mremap(unit, kUnit, kUnit, MREMAP_MAYMOVE | MREMAP_FIXED,
                                   block + reused * kUnit);
      if (moved == MAP_FAILED) break;
      m.idle.pop_back();
      m.mapped -= static_cast<int64_t>(kUnit);
      ++reused;
    }
    m.mappedNew += static_cast<int64_t>((units - reused) * kUnit);
  }
  m.taken += static_cast<int64_t>(units * kUnit);
  m.peak = std::max(m.peak, m.taken);
  if (state().scribble) std::memset(block, 0xa5, units * kUnit);
  return block;
}

void giveRunMemory(void* block, std::size_t bytes) noexcept {
  if (block == nullptr || bytes == 0) return;
  const std::size_t units = bytes / kUnit + (bytes % kUnit != 0 ? 1 : 0);
  RunMemory& m = runMemory();
  const MutexLock guard(m.lock);
  m.taken -= static_cast<int64_t>(units * kUnit);
  for (std::size_t u = 0; u < units; ++u) {
    char* const unit = static_cast<char*>(block) + u * kUnit;
    try {
      m.idle.push_back(unit);
    } catch (const std::bad_alloc&) {
      // No memory to list it for reuse: the unit goes to the system now.
      ::munmap(unit, kUnit);
      m.mapped -= static_cast<int64_t>(kUnit);
    }
  }
}

void releaseRunMemory() noexcept {
  RunMemory& m = runMemory();
  const MutexLock guard(m.lock);
  // Neighbouring units in one call.
  std::sort(m.idle.begin(), m.idle.end());
  std::size_t i = 0;
  while (i < m.idle.size()) {
    std::size_t j = i + 1;
    while (j < m.idle.size() && m.idle[j] == m.idle[j - 1] + kUnit) ++j;
    ::munmap(m.idle[i], (j - i) * kUnit);
    i = j;
  }
  m.mapped -= static_cast<int64_t>(m.idle.size() * kUnit);
  m.idle.clear();
  m.idle.shrink_to_fit();
  m.peak = m.taken;
  m.mappedNew = 0;
}

RunMemoryStatistics runMemoryStatistics() {
  RunMemory& m = runMemory();
  const MutexLock guard(m.lock);
  return {m.mapped, m.taken, m.peak, m.mappedNew};
}

void populate(void* block, std::size_t size) {
  // Known to the kernel from 5.14 on; an older one refuses it, and nothing happens.
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  const long page = ::sysconf(_SC_PAGESIZE);
  if (block == nullptr || page <= 0) return;
  const auto step = static_cast<std::uintptr_t>(page);
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + step - 1) / step * step;
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) / step * step;
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

namespace hook {

void failNth(int64_t n) {
  if (n >= 1) state().planned.insert(state().requests + n);
}

void failAll(bool on) { state().failAll = on; }

void recordSizes(bool on) { state().record = on; }

void scribbleRunMemory(bool on) { state().scribble = on; }

const std::vector<std::size_t>& sizesAsked() { return state().sizes; }

void reset() {
  HookState& s = state();
  s.requests = 0;
  s.planned.clear();
  s.failAll = false;
  s.record = false;
  s.scribble = false;
  s.sizes.clear();
}

}  // namespace hook

ScopedHook::ScopedHook() {
  hook::reset();
  hook::recordSizes(true);
}

ScopedHook::~ScopedHook() { hook::reset(); }

}  // namespace kvr::mem
