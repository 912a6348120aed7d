// SPDX-License-Identifier: MIT
// The writing road as a host runs it, one run in a new process, against the plain-I/O
// floor. Each run of the road is the one-shot host roadrun (roadrun.c: it calls only the
// exported routines) started in the benchmark's work directory: a block of k x k x k nodes
// with its (k-1)^3 HE8 elements and one nodal results dataset of three values, sent as an
// analysis program sends it (page size 2040, two scratch temporary units, the model header
// on the unit of the nodes), with LUOPT 1 (the database; the display build at the stop
// included) and with LUOPT 2 (the neutral text file, NFORM 10). So a run pays for the
// memory it takes as a host's one run of a model does: nothing is left to it by an earlier
// one. The floor writes the bytes of the files a run left, read once outside the timing,
// with fwrite.
//
// The time of a run is the road's, from the host's first unit opened to its last closed.
// Both report bytes per second of the files. The writer also reports, per run: minflt and
// majflt, the page faults of its process; rss_mb, its process's peak resident memory, and
// rss_x_bytes, that over the bytes of the files; cpu_s, its processor seconds (the
// library's threads included); x_floor, its time over the floor's (up to k = 100: the
// floor reads the files into memory); the seconds of each phase: model_s (the start, the
// nodes and the elements, each dataset processed), results_s (the results dataset,
// processed) and stop_s (dll_distp: with LUOPT 1 the display build and the closing of the
// database, its forced writes included); the same by routine: diini2_s (dll_diini2 with
// dll_didbi), dicor_s, ditop_s and dinia_s (the records of the nodes, the elements and the
// results, each with its dataset's header), dilim_nodes_s, dilim_elements_s and
// dilim_results_s (dll_dilim of each); stop_user_s and stop_sys_s, the stop's processor
// seconds; ns_per_node; written_x_bytes and read_x_bytes, the bytes the run's read and
// write calls moved over those of the files; streams_mb, what the record routines wrote
// (the temporary streams); stop_written_mb and stop_read_mb, the stop's; file_mb.
// Arguments: LUOPT, k. At k = 200 a run writes about 3 GB of files, under the temporary
// directory (TMPDIR).
//
// With the netCDF library at hand (KVR_BENCH_NETCDF), BM_WriteBlockNetcdf writes the same
// arrays of the block (node ids and coordinates, element ids, types, attributes and
// nodes, the three result components) as a netCDF-4 file and forces it to the disk, as a
// yardstick for the database road. Argument: k.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "roadprocess.h"

namespace {

constexpr size_t kFloorChunk = 8160;  // one database page of 2040 words
// The floor reads the files into memory: past this it is not measured.
constexpr int64_t kMostFloorBytes = int64_t{1} << 30;

using kvr::bench::InWorkDirectory;
using kvr::bench::RoadRun;

std::vector<std::string> outputFiles(int32_t luopt) {
  if (luopt == 1) return {"BLOCK.M71", "BLOCK.V71"};
  return {"block.neu"};
}

void removeOutput(int32_t luopt) {
  for (const std::string& name : outputFiles(luopt)) std::remove(name.c_str());
}

// One run of the road in a new process, writing the files of LUOPT and k.
RoadRun writeRun(int32_t luopt, int k) {
  return kvr::bench::runRoad({"write", std::to_string(luopt), std::to_string(k)});
}

int64_t fileBytes(int32_t luopt) {
  int64_t bytes = 0;
  for (const std::string& name : outputFiles(luopt)) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(name, failed);
    if (!failed) bytes += static_cast<int64_t>(size);
  }
  return bytes;
}

std::vector<std::vector<char>> readOutput(int32_t luopt) {
  std::vector<std::vector<char>> contents;
  for (const std::string& name : outputFiles(luopt)) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(name, failed);
    std::vector<char>& bytes = contents.emplace_back(failed ? 0 : size);
    std::ifstream in(name, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return contents;
}

int64_t byteCount(const std::vector<std::vector<char>>& contents) {
  int64_t bytes = 0;
  for (const auto& file : contents) bytes += static_cast<int64_t>(file.size());
  return bytes;
}

std::string floorFile(size_t f) { return "floor" + std::to_string(f) + ".dat"; }

// The floor's work: every file created and written with fwrite, a page at a time. The
// files of an earlier write are removed first, outside the timing, as the writer's are.
void removeFloor(const std::vector<std::vector<char>>& contents) {
  for (size_t f = 0; f < contents.size(); ++f) std::remove(floorFile(f).c_str());
}

void writeFloor(const std::vector<std::vector<char>>& contents) {
  for (size_t f = 0; f < contents.size(); ++f) {
    FILE* out = std::fopen(floorFile(f).c_str(), "wb");
    const std::vector<char>& bytes = contents[f];
    for (size_t at = 0; at < bytes.size(); at += kFloorChunk) {
      std::fwrite(bytes.data() + at, 1, std::min(kFloorChunk, bytes.size() - at), out);
    }
    std::fclose(out);
  }
}

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Keeps the files of a run (KVR_BENCH_KEEP), named with TAG.
void keepOutput(int32_t luopt, const std::string& tag) {
  for (const std::string& name : outputFiles(luopt)) kvr::bench::keepFile(name, tag);
}

// Runs the writer once, leaving the files of LUOPT and k; answers its failure, or "".
std::string leaveOutput(int32_t luopt, int k) {
  removeOutput(luopt);
  const RoadRun run = writeRun(luopt, k);
  keepOutput(luopt, "k" + std::to_string(k) + "_");
  return run.failure;
}

// The floor's time for the files of a run in the work directory: it writes them three
// times, the mean kept. 0 past kMostFloorBytes.
double floorSeconds(int32_t luopt) {
  if (fileBytes(luopt) > kMostFloorBytes) return 0.0;
  const std::vector<std::vector<char>> contents = readOutput(luopt);
  constexpr int kRounds = 3;
  double total = 0.0;
  for (int round = 0; round < kRounds; ++round) {
    removeFloor(contents);
    auto t0 = std::chrono::steady_clock::now();
    writeFloor(contents);
    total += seconds(t0);
  }
  removeFloor(contents);
  return total / kRounds;
}

// The figures of a process's run that are summed over the runs, with the counter each
// mean goes to (times in seconds, bytes in MB).
struct Figure {
  const char* run;
  const char* counter;
  double scale;
};
constexpr Figure kWriteFigures[] = {
    {"minflt", "minflt", 1.0},          {"majflt", "majflt", 1.0},
    {"stop_s", "stop_s", 1.0},          {"diini2_s", "diini2_s", 1.0},
    {"dicor_s", "dicor_s", 1.0},        {"dilim_nodes_s", "dilim_nodes_s", 1.0},
    {"ditop_s", "ditop_s", 1.0},        {"dilim_elements_s", "dilim_elements_s", 1.0},
    {"dinia_s", "dinia_s", 1.0},        {"dilim_results_s", "dilim_results_s", 1.0},
    {"stop_user_s", "stop_user_s", 1.0}, {"stop_sys_s", "stop_sys_s", 1.0},
    {"stream_bytes", "streams_mb", 1e-6}, {"stop_written_bytes", "stop_written_mb", 1e-6},
    {"stop_read_bytes", "stop_read_mb", 1e-6}};
constexpr Figure kAppendFigures[] = {
    {"minflt", "minflt", 1.0},           {"majflt", "majflt", 1.0},
    {"stop_s", "stop_s", 1.0},           {"dinia_s", "dinia_s", 1.0},
    {"dilim_results_s", "dilim_results_s", 1.0}, {"diech_s", "diech_s", 1.0},
    {"dilim_elres_s", "dilim_elres_s", 1.0}, {"written_bytes", "written_mb", 1e-6},
    {"read_bytes", "read_mb", 1e-6}};

// Sums of a benchmark's runs: the figures of FIGURES, the peak memory (the largest of
// the runs) and the processor seconds.
template <std::size_t N>
struct Sums {
  explicit Sums(const Figure (&figures)[N]) : figures_(figures) {}
  void add(const RoadRun& run) {
    for (std::size_t f = 0; f < N; ++f) sums_[f] += run[figures_[f].run];
    peakKb_ = std::max(peakKb_, run["maxrss_kb"]);
    cpu_ += run["user_s"] + run["sys_s"];
  }
  // The means over RUNS, and the peak, as counters of STATE; FILEBYTES the bytes the
  // peak is set against (0: none).
  void report(benchmark::State& state, double runs, double fileBytes) const {
    for (std::size_t f = 0; f < N; ++f) {
      state.counters[figures_[f].counter] = sums_[f] / runs * figures_[f].scale;
    }
    state.counters["rss_mb"] = peakKb_ * 1024.0 / 1e6;
    if (fileBytes > 0) state.counters["rss_x_bytes"] = peakKb_ * 1024.0 / fileBytes;
    state.counters["cpu_s"] = cpu_ / runs;
  }
  double sum(const char* run) const {
    for (std::size_t f = 0; f < N; ++f) {
      if (std::string(figures_[f].run) == run) return sums_[f];
    }
    return 0.0;
  }

 private:
  const Figure (&figures_)[N];
  std::array<double, N> sums_{};
  double peakKb_ = 0.0;
  double cpu_ = 0.0;
};

void BM_WriteBlock(benchmark::State& state) {
  const auto luopt = static_cast<int32_t>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  InWorkDirectory here;
  Sums sums(kWriteFigures);
  double total = 0.0;
  double written = 0.0;
  double read = 0.0;
  for (auto _ : state) {
    // A create over the files of the previous run would be refused; their removal is
    // not timed, nor is the start of the process.
    removeOutput(luopt);
    const RoadRun run = writeRun(luopt, k);
    if (!run.failure.empty()) {
      state.SkipWithError(run.failure.c_str());
      break;
    }
    state.SetIterationTime(run["road_s"]);
    total += run["road_s"];
    written += run["written_bytes"];
    read += run["read_bytes"];
    sums.add(run);
  }
  if (state.error_occurred()) return;
  keepOutput(luopt, "k" + std::to_string(k) + "_");
  const auto bytes = static_cast<double>(fileBytes(luopt));
  const double floor = floorSeconds(luopt);
  removeOutput(luopt);
  const auto runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  sums.report(state, runs, bytes);
  if (floor > 0.0) state.counters["x_floor"] = total / runs / floor;
  state.counters["model_s"] = (sums.sum("diini2_s") + sums.sum("dicor_s") +
                               sums.sum("dilim_nodes_s") + sums.sum("ditop_s") +
                               sums.sum("dilim_elements_s")) / runs;
  state.counters["results_s"] = (sums.sum("dinia_s") + sums.sum("dilim_results_s")) / runs;
  state.counters["ns_per_node"] = total / runs / (static_cast<double>(k) * k * k) * 1e9;
  state.counters["written_x_bytes"] = written / runs / bytes;
  state.counters["read_x_bytes"] = read / runs / bytes;
  state.counters["file_mb"] = bytes / 1e6;
}

void BM_WriteBlockFloor(benchmark::State& state) {
  const auto luopt = static_cast<int32_t>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  InWorkDirectory here;
  const std::string failure = leaveOutput(luopt, k);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::vector<std::vector<char>> contents = readOutput(luopt);
  removeOutput(luopt);
  for (auto _ : state) {
    removeFloor(contents);
    auto t0 = std::chrono::steady_clock::now();
    writeFloor(contents);
    state.SetIterationTime(seconds(t0));
  }
  removeFloor(contents);
  state.SetBytesProcessed(state.iterations() * byteCount(contents));
}

// The files of other names that a crowded work directory holds, made once and removed
// at the end: "other00001.dat" and on.
class OtherFiles {
 public:
  explicit OtherFiles(int count) : count_(count) {
    for (int n = 1; n <= count_; ++n) {
      const int fd = ::open(name(n).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  ~OtherFiles() {
    for (int n = 1; n <= count_; ++n) std::remove(name(n).c_str());
  }
  OtherFiles(const OtherFiles&) = delete;
  OtherFiles& operator=(const OtherFiles&) = delete;

 private:
  static std::string name(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "other%05d.dat", n);
    return text;
  }
  int count_;
};

// An append of one load case (LOAD2: the three displacement components at every node and
// three stress components at every element) to the block model of k written with LOAD1,
// on the database road, each run in a new process, in a work directory that holds OTHERS
// files of other names besides the model's. The model is written once; each run appends
// to a copy of its two files, made outside the timing and forced to the disk. Reports the
// run's page faults, its peak memory, the seconds of its steps (dinia_s and diech_s the
// records of the nodal and the element results, dilim_results_s and dilim_elres_s their
// processing, stop_s), the bytes its read and write calls moved (per run, in MB) and the
// bytes it added to the files.
void appendBlock(benchmark::State& state, int k, int others) {
  InWorkDirectory here;
  const OtherFiles crowd(others);
  const std::string failure = leaveOutput(1, k);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::vector<std::string> files = outputFiles(1);
  const auto copyAll = [&files](const std::string& from, const std::string& to) {
    for (const std::string& name : files) {
      std::filesystem::copy_file(from + name, to + name,
                                 std::filesystem::copy_options::overwrite_existing);
      // The copy's own bytes reach the disk outside the timing too: the append's force
      // would otherwise wait for the whole copied model, not for what the append wrote.
      const int fd = ::open((to + name).c_str(), O_RDONLY);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
    }
  };
  copyAll("", "created_");
  const int64_t createdBytes = fileBytes(1);
  int64_t appendedBytes = 0;
  Sums sums(kAppendFigures);
  bool kept = false;
  for (auto _ : state) {
    copyAll("created_", "");
    const RoadRun run = kvr::bench::runRoad({"append", std::to_string(k)});
    if (!run.failure.empty()) {
      state.SkipWithError(run.failure.c_str());
      break;
    }
    state.SetIterationTime(run["road_s"]);
    sums.add(run);
    appendedBytes = fileBytes(1) - createdBytes;
    if (!kept) {
      keepOutput(1, "append_k" + std::to_string(k) +
                        (others > 0 ? "_others" + std::to_string(others) : "") + "_");
      kept = true;
    }
  }
  const auto runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  sums.report(state, runs, 0.0);
  state.counters["appended_mb"] = static_cast<double>(appendedBytes) / 1e6;
  for (const std::string& name : files) std::remove(("created_" + name).c_str());
  removeOutput(1);
}

// The append in a work directory of its model alone. Argument: k.
void BM_AppendBlock(benchmark::State& state) {
  appendBlock(state, static_cast<int>(state.range(0)), 0);
}

// The append in a full work directory: every model-header call looks for the model's files
// of the older formats there, each by its name and then ignoring case. Arguments: k, the
// files of other names.
void BM_AppendBlockCrowded(benchmark::State& state) {
  appendBlock(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

BENCHMARK(BM_AppendBlock)->ArgName("k")->Arg(10)->Arg(50)->Arg(100)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendBlockCrowded)->ArgNames({"k", "others"})->Args({10, 20000})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// k = 200 writes about 3 GB a run (the database; the neutral file 1.7 GB): run it alone.
void blockSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"luopt", "k"})->ArgsProduct({{1, 2}, {10, 20, 22, 50, 100, 200}});
  b->Unit(benchmark::kMillisecond);
}

// The floor's files are read into memory: up to k = 100.
void floorSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"luopt", "k"})->ArgsProduct({{1, 2}, {10, 20, 22, 50, 100}});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteBlock)->Apply(blockSizes)->UseManualTime();
BENCHMARK(BM_WriteBlockFloor)->Apply(floorSizes)->UseManualTime();

}  // namespace
