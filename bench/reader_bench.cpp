// SPDX-License-Identifier: MIT
// The reading road through its exports against one read() of the model file. A block of
// k x k x k HE8 elements on (k + 1)^3 nodes (tests/support/blockmodel.h) is saved as a
// model file by the library's own database dump, in a child process, so that none of
// its memory stays with the process measured. Then:
//  - BM_OpenBlock: dll_ustrt2 on the file, the store of the previous run given back first
//    (untimed), so that each run takes its memory afresh. Bytes per second of the file; x_read, its
//    fastest run over the fastest of five floors (the file opened, read whole with read()
//    into memory freshly mapped for it, closed: the model's words land in memory the
//    process did not hold, as the store's do); rss_x_file, the peak resident memory of the
//    process during its runs over the file's bytes (read it from a run of this benchmark
//    alone: the peak includes what the process holds already, held_x_file the part it held
//    before the first run, over the file's bytes). The host's work array is
//    taken but never touched, as the library never writes it.
//  - BM_ReadFloor: that floor alone.
//  - BM_QueryBlock: dll_unode over every node and dll_uelem over every element.
//    open_peak_x_file, the growth of the peak resident memory during one opening in a
//    child process of its own (the store of the previous run given back first) over the
//    file's bytes: what the opening itself takes, free of what the process held before.
//  - BM_FaceSearch: dll_ufacg2 on the bottom face (k^2 elements, (k + 1)^2 nodes) of the
//    block, whose carrier, the body, holds all k^3 elements. ns_per_face_element, the time
//    of one search over the face's elements; cpu_ns_per_face_element, the same in the
//    thread's CPU time; first_search_ms, the first search of the session, which makes the
//    index of the elements at each node that the later ones use (untimed in the runs).
//  - BM_FaceSearchSlab: the same on a slab of k x k x 1 elements, whose carrier grows with
//    its face (faces of 1,681, 6,561 and 25,921 nodes).
//  - BM_FaceCallsSlab: on the slab, a host's own dll_uefac2 calls after the search, one for
//    each element it listed (mode 0 for the first), over the face's node list the search
//    left in the work array: each call compares that list whole. ns_per_call.
// Argument: k.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "blockmodel.h"
#include "kvr7dbio.h"
#include "modeldb/corsto.h"

namespace {

using kvr::bench::InWorkDirectory;
using kvr::test::BlockModel;

constexpr int32_t kFaceWork = 80000;
constexpr int32_t kFaceSearchStart = 40000;  // the node list dll_ufacg2 leaves, from word 40001

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The model file of the block of K (LAYERS 0: k layers), written once by a child process;
// empty when it could not be written.
std::string modelFile(int k, int layers = 0) {
  static std::map<std::pair<int, int>, std::string> known;
  if (auto found = known.find({k, layers}); found != known.end()) return found->second;
  const std::string stem = kvr::bench::WorkDirectory::path() + "/block" + std::to_string(k) + "x" +
                           std::to_string(layers);
  std::string file;
  const pid_t child = fork();
  if (child == 0) {
    const bool written = !kvr::test::writeBlockModel(stem, k, layers).empty();
    _exit(written ? 0 : 1);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    file = stem + ".DMP";
  }
  return known.emplace(std::make_pair(k, layers), file).first->second;
}

// The CPU time of the calling thread, in seconds: on a shared machine it moves less with
// the load than the wall time does.
double threadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A word of /proc/self/status in bytes (0 unknown): "VmRSS:" or "VmHWM:".
int64_t statusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size())) * 1024;
  }
  return 0;
}

int64_t fileBytes(const std::string& file) {
  struct stat st{};
  return ::stat(file.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// One read() of the whole file into memory mapped for it, as the pages of a model the
// process did not hold before; false when it failed.
bool readWhole(const std::string& file, int64_t bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const auto length = static_cast<size_t>(bytes);
  void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  char* buffer = static_cast<char*>(memory);
  int64_t done = 0;
  while (done < bytes) {
    const ssize_t r = ::read(fd, buffer + done, static_cast<size_t>(bytes - done));
    if (r <= 0) break;
    done += r;
  }
  ::close(fd);
  benchmark::DoNotOptimize(buffer);
  ::munmap(memory, length);
  return done == bytes;
}

// The fastest of five floors of the file of K, measured once.
double floorSeconds(int k, const std::string& file) {
  static std::map<int, double> known;
  if (auto found = known.find(k); found != known.end()) return found->second;
  double best = std::numeric_limits<double>::max();
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    readWhole(file, fileBytes(file));
    best = std::min(best, seconds(t0));
  }
  return known.emplace(k, best).first->second;
}

// Opens FILE, a block of K (LAYERS 0: k layers), as a host does; answers the status of
// dll_ustrt2.
int32_t openModel(const std::string& file, int k, int layers = 0) {
  char name[KVR_USTRT2_NAME_LENGTH];
  std::string padded(file);
  padded.resize(KVR_USTRT2_NAME_LENGTH, ' ');
  padded.copy(name, KVR_USTRT2_NAME_LENGTH);
  int32_t size = static_cast<int32_t>(2 * BlockModel::nodes(k, layers == 0 ? k : layers));
  // Taken, not touched: the library only checks its size.
  std::unique_ptr<int32_t[]> work(new int32_t[static_cast<size_t>(size)]);
  int32_t status = -1;
  dll_ustrt2(name, work.get(), &size, &status);
  return status;
}

// Gives back the store of the session open (untimed): each opening starts as a host's
// first does, with none of its memory held by the process.
void releaseSession() {
  kvr::CoreFreeFile(-1);
  malloc_trim(0);
}

// The model file of the benchmark's block, or the benchmark skipped.
std::string fileOrSkip(benchmark::State& state, int k, int layers = 0) {
  std::string file = modelFile(k, layers);
  if (file.empty()) state.SkipWithError("the block model could not be written");
  return file;
}

// The growth of the peak resident memory during one opening of FILE (a block of K), in a
// child process of its own: the peak set back to what the child holds, then dll_ustrt2.
// 0 when it could not be measured.
int64_t openingPeak(const std::string& file, int k) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return 0;
  releaseSession();
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    kvr::bench::resetPeakResident();
    const int64_t before = statusBytes("VmRSS:");
    int64_t grown = 0;
    if (openModel(file, k) == 0) grown = statusBytes("VmHWM:") - before;
    const bool sent = ::write(pipeEnds[1], &grown, sizeof(grown)) == static_cast<ssize_t>(sizeof(grown));
    _exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  int64_t grown = 0;
  if (child < 0 || ::read(pipeEnds[0], &grown, sizeof(grown)) != static_cast<ssize_t>(sizeof(grown))) {
    grown = 0;
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return grown;
}

void BM_OpenBlock(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  InWorkDirectory here;
  const std::string file = fileOrSkip(state, k);
  if (file.empty()) return;
  const int64_t bytes = fileBytes(file);
  const double floor = floorSeconds(k, file);
  releaseSession();
  kvr::bench::resetPeakResident();
  const int64_t before = kvr::bench::peakResident();
  double fastest = std::numeric_limits<double>::max();
  for (auto _ : state) {
    releaseSession();
    auto t0 = std::chrono::steady_clock::now();
    const int32_t status = openModel(file, k);
    const double took = seconds(t0);
    state.SetIterationTime(took);
    fastest = std::min(fastest, took);
    if (status != 0) {
      state.SkipWithError(("dll_ustrt2 answered " + std::to_string(status)).c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["x_read"] = fastest / floor;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["fastest_ms"] = fastest * 1e3;
  state.counters["rss_x_file"] =
      static_cast<double>(kvr::bench::peakResident()) / static_cast<double>(bytes);
  state.counters["held_x_file"] = static_cast<double>(before) / static_cast<double>(bytes);
  state.counters["open_peak_x_file"] =
      static_cast<double>(openingPeak(file, k)) / static_cast<double>(bytes);
}

void BM_ReadFloor(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  InWorkDirectory here;
  const std::string file = fileOrSkip(state, k);
  if (file.empty()) return;
  const int64_t bytes = fileBytes(file);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (!readWhole(file, bytes)) {
      state.SkipWithError("the model file could not be read");
      break;
    }
    state.SetIterationTime(seconds(t0));
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_QueryBlock(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  InWorkDirectory here;
  const std::string file = fileOrSkip(state, k);
  if (file.empty()) return;
  if (openModel(file, k) != 0) {
    state.SkipWithError("dll_ustrt2 failed");
    return;
  }
  const auto nodes = static_cast<int32_t>(BlockModel::nodes(k));
  const auto elements = static_cast<int32_t>(BlockModel::elements(k));
  int64_t failures = 0;
  double total = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    float xyz[3];
    int32_t status = 0;
    for (int32_t n = 1; n <= nodes; ++n) {
      dll_unode(&n, xyz, &status);
      failures += status != 0;
    }
    int32_t corners[20];
    int32_t count = 0;
    for (int32_t e = 1; e <= elements; ++e) {
      dll_uelem(&e, corners, &count, &status);
      failures += status != 0;
    }
    const double took = seconds(t0);
    state.SetIterationTime(took);
    total += took;
  }
  if (failures != 0) state.SkipWithError("a node or element query failed");
  state.counters["ns_per_entity"] = total / static_cast<double>(state.iterations()) /
                                    static_cast<double>(nodes + elements) * 1e9;
}

// dll_ufacg2 on the bottom face of the block of K (LAYERS 0: k layers).
void faceSearch(benchmark::State& state, int k, int layers) {
  InWorkDirectory here;
  const std::string file = fileOrSkip(state, k, layers);
  if (file.empty()) return;
  if (openModel(file, k, layers) != 0) {
    state.SkipWithError("dll_ustrt2 failed");
    return;
  }
  std::vector<int32_t> work(kFaceWork);
  // The first search of the session, untimed in the runs: it makes the elements' index.
  const auto search = [&] {
    int32_t kind = 3, number = BlockModel::kBottom, rkind = 0, rnumber = 0;
    int32_t carrierKind = 0, carrier = 0, faceNodeCount = 0, face = 0, orientation = 0;
    int32_t elementCount = 0, size = kFaceWork, status = -1;
    int32_t faceNodes[16];
    dll_ufacg2(&kind, &number, &rkind, &rnumber, &carrierKind, &carrier, &faceNodeCount,
               faceNodes, &face, &orientation, &elementCount, work.data(), &size, &status);
  };
  const auto first = std::chrono::steady_clock::now();
  search();
  state.counters["first_search_ms"] = seconds(first) * 1e3;
  double total = 0.0;
  double cpu = 0.0;
  for (auto _ : state) {
    int32_t kind = 3, number = BlockModel::kBottom, rkind = 0, rnumber = 0;
    int32_t carrierKind = 0, carrier = 0, faceNodeCount = 0, face = 0, orientation = 0;
    int32_t elementCount = 0, size = kFaceWork, status = -1;
    int32_t faceNodes[16];
    auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = threadSeconds();
    dll_ufacg2(&kind, &number, &rkind, &rnumber, &carrierKind, &carrier, &faceNodeCount,
               faceNodes, &face, &orientation, &elementCount, work.data(), &size, &status);
    cpu += threadSeconds() - cpu0;
    const double took = seconds(t0);
    state.SetIterationTime(took);
    total += took;
    if (status != 0 || elementCount != k * k) {
      state.SkipWithError(("dll_ufacg2 answered " + std::to_string(status) + " with " +
                           std::to_string(elementCount) + " elements")
                              .c_str());
      break;
    }
  }
  state.counters["face_nodes"] = static_cast<double>((k + 1) * (k + 1));
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double faceElements = static_cast<double>(k) * k;
  state.counters["ns_per_face_element"] = total / runs / faceElements * 1e9;
  state.counters["cpu_ns_per_face_element"] = cpu / runs / faceElements * 1e9;
}

// The calls of dll_uefac2 a host makes over the elements of the bottom face of the slab
// of K, on the node list dll_ufacg2 left in the work array.
void BM_FaceCallsSlab(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  InWorkDirectory here;
  const std::string file = fileOrSkip(state, k, 1);
  if (file.empty()) return;
  if (openModel(file, k, 1) != 0) {
    state.SkipWithError("dll_ustrt2 failed");
    return;
  }
  std::vector<int32_t> work(kFaceWork);
  int32_t kind = 3, number = BlockModel::kBottom, rkind = 0, rnumber = 0;
  int32_t carrierKind = 0, carrier = 0, faceNodeCount = 0, face = 0, orientation = 0;
  int32_t elementCount = 0, size = kFaceWork, status = -1;
  int32_t faceNodes[16];
  dll_ufacg2(&kind, &number, &rkind, &rnumber, &carrierKind, &carrier, &faceNodeCount, faceNodes,
             &face, &orientation, &elementCount, work.data(), &size, &status);
  const int32_t nodes = (k + 1) * (k + 1);
  if (status != 0 || elementCount != k * k) {
    state.SkipWithError("dll_ufacg2 failed");
    return;
  }
  const std::vector<int32_t> elements(work.begin(), work.begin() + elementCount);
  double total = 0.0;
  int64_t calls = 0;
  for (auto _ : state) {
    int failures = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int32_t e = 0; e < elementCount; ++e) {
      int32_t mode = e == 0 ? 0 : 1, element = elements[static_cast<size_t>(e)], shape = 13;
      int32_t target = 4, count = nodes, start = kFaceSearchStart, faceCount = 0, st = -1;
      int32_t faces[6];
      dll_uefac2(&mode, &element, &shape, &kind, &number, &rkind, &rnumber, &target, &count,
                 work.data(), &size, &start, faces, &faceCount, &st);
      failures += st != 0 ? 1 : 0;
    }
    const double took = seconds(t0);
    state.SetIterationTime(took);
    total += took;
    calls += elementCount;
    if (failures != 0) {
      state.SkipWithError("a call of dll_uefac2 failed");
      break;
    }
  }
  state.counters["face_nodes"] = static_cast<double>(nodes);
  state.counters["ns_per_call"] = calls > 0 ? total / static_cast<double>(calls) * 1e9 : 0.0;
}

void BM_FaceSearch(benchmark::State& state) { faceSearch(state, static_cast<int>(state.range(0)), 0); }

void BM_FaceSearchSlab(benchmark::State& state) {
  faceSearch(state, static_cast<int>(state.range(0)), 1);
}

void blockSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("k")->Arg(10)->Arg(22)->Arg(47)->Arg(100);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_OpenBlock)->Apply(blockSizes);
BENCHMARK(BM_ReadFloor)->Apply(blockSizes);
BENCHMARK(BM_QueryBlock)->Apply(blockSizes);
// Blocks whose face grows 4x and whose model grows 8x from one size to the next.
BENCHMARK(BM_FaceSearch)
    ->ArgName("k")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Slabs of one layer: the carrier's elements grow with the face, as the face itself.
BENCHMARK(BM_FaceSearchSlab)
    ->ArgName("k")
    ->Arg(10)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_FaceCallsSlab)
    ->ArgName("k")
    ->Arg(10)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
