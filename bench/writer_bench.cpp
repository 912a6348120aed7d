// SPDX-License-Identifier: MIT
// The writing road through its exports against the plain-I/O floor. A block of k x k x k
// nodes with its (k-1)^3 HE8 elements and one nodal results dataset of three values is
// sent as an analysis program sends it (page size 2040, two scratch temporary units, the
// model header on the unit of the nodes), with LUOPT 1 (the database; the display build
// at the stop included) and with LUOPT 2 (the neutral text file, NFORM 10). The floor
// writes the bytes of the files that run left, read once outside the timing, with fwrite.
//
// Both report bytes per second of those files. The writer also reports x_floor, its time
// over the floor's; the seconds of each phase of a run: model_s (the start, the nodes and
// the elements, each dataset processed), results_s (the results dataset, processed) and
// stop_s (dll_distp: with LUOPT 1 the display build and the closing of the database);
// the same by routine: diini2_s (dll_diini2 with dll_didbi), dicor_s, ditop_s and dinia_s
// (the records of the nodes, the elements and the results, each with its dataset's
// header), dilim_nodes_s, dilim_elements_s and dilim_results_s (dll_dilim of each);
// build_s, the stop without the forced writes; sync_s and syncs, the seconds and the
// number of the writes forced to the disk in a run (fdatasync of the two database files at
// the close, of the neutral file after its last line: paid once a run, whatever its size,
// and included in the run's time and its stop's); ns_per_node; and
// rss_x_bytes, the peak resident memory of the process during its runs over the bytes of
// the files. The peak is set back before the runs
// (which also sets back what getrusage and time(1) report); it includes what the process
// holds already, such as the named arrays an earlier LUOPT 1 run left, so read it from a
// run of one benchmark alone, of one run (a short --benchmark_min_time). rss_road_x_bytes is the same peak less what the process held
// when it was set back: the memory the runs themselves took, over the bytes of the files.
// Arguments: LUOPT, k.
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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "benchfiles.h"
#include "kvr7dbio.h"
#include "platform/unitio.h"

namespace {

constexpr int32_t kNeutralUnit = 22;
constexpr int32_t kDataUnit = 18;
constexpr int32_t kIndexUnit = 17;
constexpr int32_t kNone = 99;
constexpr int32_t kHe8 = 1;
constexpr size_t kFloorChunk = 8160;  // one database page of 2040 words

int32_t gTempUnits[2] = {31, 32};

using kvr::bench::InWorkDirectory;
using kvr::bench::pad;
using kvr::bench::peakResident;
using kvr::bench::resetPeakResident;

std::vector<std::string> outputFiles(int32_t luopt) {
  if (luopt == 1) return {"BLOCK.M71", "BLOCK.V71"};
  return {"block.neu"};
}

void removeOutput(int32_t luopt) {
  for (const std::string& name : outputFiles(luopt)) std::remove(name.c_str());
}

// Fills TEXT of LENGTH characters with S, blank-padded.
// One writing-road session. The first refusal is kept (routine and code) and every later
// step is skipped.
class Session {
 public:
  bool ok() const { return failedAt_.empty(); }
  std::string failure() const { return failedAt_ + " answered " + std::to_string(code_); }
  // The times of the phases of the last run, in seconds: the start with the model, the
  // results, the stop.
  double modelSeconds() const { return modelSeconds_; }
  double resultsSeconds() const { return resultsSeconds_; }
  double stopSeconds() const { return stopSeconds_; }
  // The bytes the stop's read and write calls moved.
  kvr::bench::IoBytes stopIo() const { return stopIo_; }
  // The bytes the record routines wrote (the temporary streams of the datasets).
  int64_t streamBytes() const { return streamBytes_; }
  // The processor seconds of the stop, in the library's code and in the system's.
  kvr::bench::CpuSeconds stopCpu() const { return stopCpu_; }
  // The same run by routine: dll_diini2 with dll_didbi; the records of the nodes
  // (dll_dicor), of the elements (dll_ditop) and of the results (dll_dirha, dll_dirhb,
  // dll_dinia), each dataset's header (dll_dihed2) with them; dll_dilim of each dataset.
  double startSeconds() const { return startSeconds_; }
  double nodeSeconds() const { return nodeSeconds_; }
  double elementSeconds() const { return elementSeconds_; }
  double resultRecordSeconds() const { return resultRecordSeconds_; }
  double processSeconds(int dataset) const { return processSeconds_[dataset]; }

  void run(int k, int32_t luopt) {
    open(gTempUnits[0], "");
    open(gTempUnits[1], "");
    if (luopt != 1) open(kNeutralUnit, "block.neu");
    const auto since = [](std::chrono::steady_clock::time_point from) {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    const auto modelStart = std::chrono::steady_clock::now();
    start(luopt);
    startSeconds_ = since(modelStart);
    nodes(k);
    elements(k);
    modelSeconds_ = since(modelStart);
    const auto resultsStart = std::chrono::steady_clock::now();
    displacements(k);
    resultsSeconds_ = since(resultsStart);
    // The stop also ends a session that failed part way, so the next one can start.
    // Every dataset is processed by then: with LUOPT 1 the stop's time is the display
    // build's, with the closing of the database.
    int32_t ierr = -1;
    const kvr::bench::IoBytes ioBefore = kvr::bench::ioBytes();
    const kvr::bench::CpuSeconds cpuBefore = kvr::bench::cpuSeconds();
    const auto stopStart = std::chrono::steady_clock::now();
    dll_distp(&ierr);
    stopSeconds_ = since(stopStart);
    const kvr::bench::CpuSeconds cpuAfter = kvr::bench::cpuSeconds();
    const kvr::bench::IoBytes ioAfter = kvr::bench::ioBytes();
    stopIo_ = {ioAfter.read - ioBefore.read, ioAfter.written - ioBefore.written};
    stopCpu_ = {cpuAfter.user - cpuBefore.user, cpuAfter.system - cpuBefore.system};
    check(ierr, "dll_distp");
    if (luopt != 1) close(kNeutralUnit);
    close(gTempUnits[0]);
    close(gTempUnits[1]);
  }

  // An append of load case LOAD2 to the block model of K written before, on the database
  // road.
  void append(int k) {
    open(gTempUnits[0], "");
    open(gTempUnits[1], "");
    start(1);
    header(1, "BLOCK", gTempUnits[0], 2);
    displacements(k, "LOAD2");
    int32_t ierr = -1;
    const auto stopStart = std::chrono::steady_clock::now();
    dll_distp(&ierr);
    stopSeconds_ = since(stopStart);
    check(ierr, "dll_distp");
    close(gTempUnits[0]);
    close(gTempUnits[1]);
  }

 private:
  static double since(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  }

  void check(int32_t code, const char* routine) {
    if (code == 0 || !ok()) return;
    failedAt_ = routine;
    code_ = code;
  }

  void open(int32_t unit, const char* name) {
    char fname[KVR_OPNTLDBF_FNAME_LENGTH];
    pad(fname, name);
    const bool scratch = name[0] == '\0';
    int32_t imode = scratch ? 0 : 2, istat = scratch ? 2 : 1, iform = scratch ? 1 : 2;
    int32_t iacces = 1, irecl = 0, iostat = -1;
    if (ok()) dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
    check(iostat, "dll_opntldbf");
  }

  void close(int32_t unit) {
    int32_t iostat = -1;
    dll_clstldbf(&unit, &iostat);
    check(iostat, "dll_clstldbf");
  }

  void start(int32_t luopt) {
    int32_t ludb8 = kDataUnit, ludb7 = kIndexUnit, luneu = kNeutralUnit, itfnum = 2, ikeep = 0;
    int32_t nform = 10, lumsg1 = kNone, lumsg2 = kNone, ipgsiz = 2040, ierr = -1;
    if (ok()) {
      dll_diini2(&luopt, &ludb8, &ludb7, &luneu, gTempUnits, &itfnum, &ikeep, &nform, &lumsg1,
                 &lumsg2, &ipgsiz, &ierr);
    }
    check(ierr, "dll_diini2");
    int32_t arg1 = 0, opened = 0, arg5 = 0;
    char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
    pad(text6, "");
    pad(text79, "");
    if (ok()) dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
    check(ierr, "dll_didbi");
  }

  void header(int32_t key, const char* name, int32_t unit, int32_t iopcod = 1) {
    char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
    char htext[KVR_DIHED2_HTEXT_LENGTH];
    pad(hname, name);
    pad(htitle, "");
    pad(htext, "");
    int32_t hnumbr = 0, hflag = 0, ierr = -1;
    float hvalue = 0.0f;
    if (ok()) {
      dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
    }
    check(ierr, "dll_dihed2");
  }

  // Processes the dataset on UNIT, the DATASET'th of the run (0 nodes, 1 elements, 2
  // results), timed apart.
  void process(int32_t unit, int dataset) {
    int32_t ierr = -1;
    const auto t0 = std::chrono::steady_clock::now();
    if (ok()) dll_dilim(&ierr, &unit);
    processSeconds_[dataset] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    check(ierr, "dll_dilim");
  }

  static double secondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  }

  static int32_t nodeAt(int k, int i, int j, int l) { return 1 + i + k * (j + k * l); }

  void nodes(int k) {
    int32_t unit = gTempUnits[0], isys = 0, ierr = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t streamFrom = kvr::bench::ioBytes().written;
    header(1, "BLOCK", unit);
    header(2, "", unit);
    for (int l = 0; l < k && ok(); ++l) {
      for (int j = 0; j < k; ++j) {
        for (int i = 0; i < k; ++i) {
          int32_t node = nodeAt(k, i, j, l);
          float x = static_cast<float>(i), y = static_cast<float>(j), z = static_cast<float>(l);
          dll_dicor(&node, &x, &y, &z, &isys, &ierr, &unit);
          check(ierr, "dll_dicor");
        }
      }
    }
    nodeSeconds_ = secondsSince(t0);
    streamBytes_ += kvr::bench::ioBytes().written - streamFrom;
    process(unit, 0);
  }

  void elements(int k) {
    int32_t unit = gTempUnits[1], itype = kHe8, ieatt = 1, isys = 0, ierr = 0, elem = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t streamFrom = kvr::bench::ioBytes().written;
    header(3, "", unit);
    for (int l = 0; l + 1 < k && ok(); ++l) {
      for (int j = 0; j + 1 < k; ++j) {
        for (int i = 0; i + 1 < k; ++i) {
          int32_t nodes[8] = {nodeAt(k, i, j, l),         nodeAt(k, i + 1, j, l),
                              nodeAt(k, i + 1, j + 1, l), nodeAt(k, i, j + 1, l),
                              nodeAt(k, i, j, l + 1),     nodeAt(k, i + 1, j, l + 1),
                              nodeAt(k, i + 1, j + 1, l + 1), nodeAt(k, i, j + 1, l + 1)};
          ++elem;
          dll_ditop(&elem, &itype, &ieatt, &ieatt, nodes, &isys, &ierr, &unit);
          check(ierr, "dll_ditop");
        }
      }
    }
    elementSeconds_ = secondsSince(t0);
    streamBytes_ += kvr::bench::ioBytes().written - streamFrom;
    process(unit, 1);
  }

  void displacements(int k, const char* loadCase = "LOAD1") {
    int32_t unit = gTempUnits[0], ierr = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t streamFrom = kvr::bench::ioBytes().written;
    header(100, loadCase, unit);
    char attnam[KVR_DIRHA_ATTNAM_LENGTH];
    pad(attnam, "DISPL");
    int32_t ncomps = 3, irtype = 1, numvar = 0;
    if (ok()) dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
    check(ierr, "dll_dirha");
    const char* names[3] = {"DX", "DY", "DZ"};
    for (int32_t c = 1; c <= 3 && ok(); ++c) {
      char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
      char compn2[KVR_DIRHB_COMPN2_LENGTH];
      pad(compnm, names[c - 1]);
      pad(ncalc, "");
      pad(compn2, "");
      int32_t inmenu = 1, ctype = 2, index1 = c, index2 = 0, iexist = 0;
      dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr, &unit);
      check(ierr, "dll_dirhb");
    }
    const int32_t count = k * k * k;
    for (int32_t node = 1; node <= count && ok(); ++node) {
      float values[3] = {0.001f * static_cast<float>(node % k), 0.0f,
                         loadCase[4] == '1' ? -0.002f : 0.003f};
      int32_t numres = 3;
      dll_dinia(&node, values, &numres, &ierr, &unit);
      check(ierr, "dll_dinia");
    }
    resultRecordSeconds_ = secondsSince(t0);
    streamBytes_ += kvr::bench::ioBytes().written - streamFrom;
    process(unit, 2);
  }

  std::string failedAt_;
  int32_t code_ = 0;
  double modelSeconds_ = 0.0;
  double resultsSeconds_ = 0.0;
  double stopSeconds_ = 0.0;
  double startSeconds_ = 0.0;
  double nodeSeconds_ = 0.0;
  double elementSeconds_ = 0.0;
  double resultRecordSeconds_ = 0.0;
  std::array<double, 3> processSeconds_{};
  kvr::bench::IoBytes stopIo_;
  kvr::bench::CpuSeconds stopCpu_;
  int64_t streamBytes_ = 0;
};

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

// Runs the writer once, leaving the files of LUOPT and k; answers its failure, or "".
std::string leaveOutput(int32_t luopt, int k) {
  removeOutput(luopt);
  Session session;
  session.run(k, luopt);
  const std::string tag = "k" + std::to_string(k) + "_";
  for (const std::string& name : outputFiles(luopt)) kvr::bench::keepFile(name, tag);
  return session.ok() ? std::string() : session.failure();
}

struct FloorOf {
  int64_t bytes = 0;
  double seconds = 0.0;  // the mean of a few floor writes
};

// The bytes of the files of LUOPT and k and the floor's time for them, measured once: a
// run of the writer leaves the files, the floor writes them three times (the mean kept,
// as the writer's time is its mean).
const FloorOf* floorOf(int32_t luopt, int k, std::string& failure) {
  static std::map<std::pair<int32_t, int>, FloorOf> known;
  auto found = known.find({luopt, k});
  if (found != known.end()) return &found->second;
  failure = leaveOutput(luopt, k);
  if (!failure.empty()) return nullptr;
  const std::vector<std::vector<char>> contents = readOutput(luopt);
  FloorOf floor;
  floor.bytes = byteCount(contents);
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    removeFloor(contents);
    auto t0 = std::chrono::steady_clock::now();
    writeFloor(contents);
    floor.seconds += seconds(t0) / kRounds;
  }
  removeFloor(contents);
  return &known.emplace(std::make_pair(luopt, k), floor).first->second;
}

void BM_WriteBlock(benchmark::State& state) {
  const auto luopt = static_cast<int32_t>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  InWorkDirectory here;
  // The runs come before the floor's (which reads the files into memory): the first
  // benchmark of a process runs in a fresh one.
  resetPeakResident();
  const int64_t residentBefore = kvr::bench::resident();
  double total = 0.0;
  double models = 0.0;
  double results = 0.0;
  double stops = 0.0;
  // By routine, in the order of the counters below.
  std::array<double, 7> routines{};
  const kvr::io::SyncStatistics syncsBefore = kvr::io::syncStatistics();
  int64_t writtenBytes = 0;
  int64_t readBytes = 0;
  int64_t stopWritten = 0;
  int64_t stopRead = 0;
  double stopUser = 0.0;
  double stopSystem = 0.0;
  int64_t streams = 0;
  for (auto _ : state) {
    // A create over the files of the previous run would be refused; their removal is
    // not timed, nor is the floor's.
    removeOutput(luopt);
    Session session;
    const kvr::bench::IoBytes ioBefore = kvr::bench::ioBytes();
    auto t0 = std::chrono::steady_clock::now();
    session.run(k, luopt);
    const double took = seconds(t0);
    const kvr::bench::IoBytes ioAfter = kvr::bench::ioBytes();
    writtenBytes += ioAfter.written - ioBefore.written;
    readBytes += ioAfter.read - ioBefore.read;
    stopWritten += session.stopIo().written;
    stopRead += session.stopIo().read;
    stopUser += session.stopCpu().user;
    streams += session.streamBytes();
    stopSystem += session.stopCpu().system;
    state.SetIterationTime(took);
    total += took;
    models += session.modelSeconds();
    results += session.resultsSeconds();
    stops += session.stopSeconds();
    const std::array<double, 7> times{session.startSeconds(),      session.nodeSeconds(),
                                      session.processSeconds(0),   session.elementSeconds(),
                                      session.processSeconds(1),   session.resultRecordSeconds(),
                                      session.processSeconds(2)};
    for (std::size_t r = 0; r < times.size(); ++r) routines[r] += times[r];
    if (!session.ok()) {
      state.SkipWithError(session.failure().c_str());
      break;
    }
  }
  const int64_t peak = peakResident();
  std::string failure;
  const FloorOf* floor = state.error_occurred() ? nullptr : floorOf(luopt, k, failure);
  if (floor == nullptr) {
    if (!state.error_occurred()) state.SkipWithError(failure.c_str());
    return;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * floor->bytes);
  state.counters["x_floor"] = total / runs / floor->seconds;
  state.counters["model_s"] = models / runs;
  state.counters["results_s"] = results / runs;
  state.counters["stop_s"] = stops / runs;
  const char* const routineCounters[] = {"diini2_s", "dicor_s",  "dilim_nodes_s", "ditop_s",
                                         "dilim_elements_s", "dinia_s", "dilim_results_s"};
  for (std::size_t r = 0; r < routines.size(); ++r) {
    state.counters[routineCounters[r]] = routines[r] / runs;
  }
  const kvr::io::SyncStatistics syncsAfter = kvr::io::syncStatistics();
  const double syncs = (syncsAfter.seconds - syncsBefore.seconds) / runs;
  state.counters["sync_s"] = syncs;
  state.counters["build_s"] = stops / runs - syncs;
  state.counters["syncs"] = static_cast<double>(syncsAfter.count - syncsBefore.count) / runs;
  state.counters["ns_per_node"] = total / runs / (static_cast<double>(k) * k * k) * 1e9;
  // The bytes the run's read and write calls moved (the temporary streams included), per
  // run, and those of its stop, over the bytes of the files the run leaves.
  const auto fileBytes = static_cast<double>(floor->bytes);
  state.counters["written_x_bytes"] = static_cast<double>(writtenBytes) / runs / fileBytes;
  state.counters["read_x_bytes"] = static_cast<double>(readBytes) / runs / fileBytes;
  state.counters["stop_written_mb"] = static_cast<double>(stopWritten) / runs / 1e6;
  state.counters["stop_read_mb"] = static_cast<double>(stopRead) / runs / 1e6;
  state.counters["file_mb"] = fileBytes / 1e6;
  state.counters["stop_user_s"] = stopUser / runs;
  // What the run's calls wrote besides the streams, over the bytes of the files.
  state.counters["streams_mb"] = static_cast<double>(streams) / runs / 1e6;
  state.counters["written_less_streams_x_bytes"] =
      static_cast<double>(writtenBytes - streams) / runs / fileBytes;
  state.counters["stop_sys_s"] = stopSystem / runs;
  state.counters["rss_x_bytes"] = static_cast<double>(peak) / static_cast<double>(floor->bytes);
  state.counters["rss_road_x_bytes"] =
      static_cast<double>(peak - residentBefore) / static_cast<double>(floor->bytes);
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
  for (auto _ : state) {
    removeFloor(contents);
    auto t0 = std::chrono::steady_clock::now();
    writeFloor(contents);
    state.SetIterationTime(seconds(t0));
  }
  removeFloor(contents);
  state.SetBytesProcessed(state.iterations() * byteCount(contents));
}

// An append of one load case (LOAD2, the three components at every node) to the block
// model of k written with LOAD1, on the database road. The model is written once; each run
// appends to a copy of its two files, made outside the timing. Reports the stop's seconds,
// the bytes the run's read and write calls moved (per run, in MB) and the bytes the run
// added to the files. Argument: k.
void BM_AppendBlock(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  InWorkDirectory here;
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
  const int64_t createdBytes = byteCount(readOutput(1));
  int64_t appendedBytes = 0;
  double stops = 0.0;
  double records = 0.0;
  double processing = 0.0;
  int64_t written = 0;
  int64_t read = 0;
  bool kept = false;
  for (auto _ : state) {
    copyAll("created_", "");
    Session session;
    const kvr::bench::IoBytes before = kvr::bench::ioBytes();
    auto t0 = std::chrono::steady_clock::now();
    session.append(k);
    state.SetIterationTime(seconds(t0));
    const kvr::bench::IoBytes after = kvr::bench::ioBytes();
    written += after.written - before.written;
    read += after.read - before.read;
    stops += session.stopSeconds();
    records += session.resultRecordSeconds();
    processing += session.processSeconds(2);
    if (!session.ok()) {
      state.SkipWithError(session.failure().c_str());
      break;
    }
    appendedBytes = byteCount(readOutput(1)) - createdBytes;
    if (!kept) {
      for (const std::string& name : files) {
        kvr::bench::keepFile(name, "append_k" + std::to_string(k) + "_");
      }
      kept = true;
    }
  }
  const auto runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["stop_s"] = stops / runs;
  state.counters["dinia_s"] = records / runs;
  state.counters["dilim_results_s"] = processing / runs;
  state.counters["written_mb"] = static_cast<double>(written) / runs / 1e6;
  state.counters["read_mb"] = static_cast<double>(read) / runs / 1e6;
  state.counters["appended_mb"] = static_cast<double>(appendedBytes) / 1e6;
  for (const std::string& name : files) std::remove(("created_" + name).c_str());
  removeOutput(1);
}

BENCHMARK(BM_AppendBlock)->ArgName("k")->Arg(10)->Arg(50)->Arg(100)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void blockSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"luopt", "k"})->ArgsProduct({{1, 2}, {10, 20, 22, 50, 100}});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WriteBlock)->Apply(blockSizes)->UseManualTime();
BENCHMARK(BM_WriteBlockFloor)->Apply(blockSizes)->UseManualTime();

}  // namespace
