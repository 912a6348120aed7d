// SPDX-License-Identifier: MIT
// Record copies in and out of the in-memory store against the floor: memcpy of the same
// words. One million records of width 3, in pages of 10000 records; once as one call for
// all records, once record by record (as the named-array layer mostly calls).
#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <span>
#include <vector>

#include "modeldb/corsto.h"

namespace {

// Measures the store's record copies against memcpy of the same 12,000,000 bytes. Each store
// benchmark builds a BenchArray, which creates one array in file 50 and extends it to a million
// records of three words. It then copies the words from words() either in one call or one record
// per call. The get benchmarks put the words once first, so every get reads records already
// written. The status each store call sets is never checked, and every benchmark reports
// iterations times kBytes.
constexpr int32_t kFile = 50;
constexpr int32_t kWidth = 3;
constexpr int32_t kPerPage = 10000;
constexpr int32_t kRecords = 1000000;
// 1,000,000 × 3 × 4 = 12,000,000 bytes, kept 64-bit so that iterations × kBytes cannot overflow.
constexpr int64_t kBytes = int64_t{kRecords} * kWidth * 4;

// A store array holding kRecords addressable records, released at the end of the run.
class BenchArray {
 public:
  BenchArray() {
    int32_t stat = 0;
    kvr::CoreCreate(kFile, kWidth, kPerPage, array_, stat);
    kvr::CoreExtend(kFile, array_, 1, kRecords, stat);
  }
  // Frees file 50 when the benchmark ends, before the next benchmark creates its own array there.
  ~BenchArray() { kvr::CoreFreeFile(kFile); }
  int32_t number() const { return array_; }

 private:
  int32_t array_ = 0;
};

// Three million words holding 0, 1, 2, and so on: record r takes words 3(r - 1) to 3(r - 1) + 2,
// so record 2 holds 3, 4 and 5.
std::vector<int32_t> words() {
  std::vector<int32_t> w(static_cast<size_t>(kRecords) * kWidth);
  std::iota(w.begin(), w.end(), 0);
  return w;
}

void BM_CorePut(benchmark::State& state) {
  BenchArray a;
  const std::vector<int32_t> buf = words();
  int32_t stat = 0;
  for (auto _ : state) {
    kvr::CorePut(kFile, a.number(), 1, kRecords, -1, buf, {}, stat);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CorePut);

void BM_CoreGet(benchmark::State& state) {
  BenchArray a;
  std::vector<int32_t> buf = words();
  int32_t stat = 0;
  // This put is untimed and fills the records once, so that each timed get reads written words
  // back into buf.
  kvr::CorePut(kFile, a.number(), 1, kRecords, -1, buf, {}, stat);
  for (auto _ : state) {
    kvr::CoreGet(kFile, a.number(), 1, kRecords, -1, buf, {}, stat);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CoreGet);

void BM_CorePutRecordByRecord(benchmark::State& state) {
  BenchArray a;
  const std::vector<int32_t> buf = words();
  std::span<const int32_t> all(buf);
  int32_t stat = 0;
  for (auto _ : state) {
    for (int32_t r = 1; r <= kRecords; ++r) {
      // A view of record r's three words without copying them: r = 1 views words 0 to 2.
      const auto record = all.subspan(static_cast<size_t>(r - 1) * kWidth, kWidth);
      kvr::CorePut(kFile, a.number(), r, 1, -1, record, {}, stat);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CorePutRecordByRecord);

void BM_CoreGetRecordByRecord(benchmark::State& state) {
  BenchArray a;
  std::vector<int32_t> buf = words();
  std::span<int32_t> all(buf);
  int32_t stat = 0;
  kvr::CorePut(kFile, a.number(), 1, kRecords, -1, buf, {}, stat);
  for (auto _ : state) {
    for (int32_t r = 1; r <= kRecords; ++r) {
      const auto record = all.subspan(static_cast<size_t>(r - 1) * kWidth, kWidth);
      kvr::CoreGet(kFile, a.number(), r, 1, -1, record, {}, stat);
    }
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CoreGetRecordByRecord);

void BM_MemcpyFloor(benchmark::State& state) {
  const std::vector<int32_t> from = words();
  std::vector<int32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), static_cast<size_t>(kBytes));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemcpyFloor);

}  // namespace
