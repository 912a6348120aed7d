// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <limits>
#include <set>

namespace kvr::mem {
namespace {

// The hook's state. The library runs on its host's one thread, so no locking.
struct HookState {
  int64_t requests = 0;        // allocation requests made since the last reset
  std::set<int64_t> planned;   // request numbers that are to fail
  bool failAll = false;
  bool record = false;
  std::vector<std::size_t> sizes;
};

// In storage of its own: made on the first request, which must not itself allocate.
HookState& state() {
  alignas(HookState) static unsigned char storage[sizeof(HookState)];
  static HookState* const s = new (storage) HookState;
  return *s;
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

void discardMapped(void* block, std::size_t size) {
  if (block != nullptr && size > 0) ::madvise(block, size, MADV_DONTNEED);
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

const std::vector<std::size_t>& sizesAsked() { return state().sizes; }

void reset() {
  HookState& s = state();
  s.requests = 0;
  s.planned.clear();
  s.failAll = false;
  s.record = false;
  s.sizes.clear();
}

}  // namespace hook

ScopedHook::ScopedHook() {
  hook::reset();
  hook::recordSizes(true);
}

ScopedHook::~ScopedHook() { hook::reset(); }

}  // namespace kvr::mem
