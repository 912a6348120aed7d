// SPDX-License-Identifier: MIT
// What the benchmarks of the two roads share: a work directory of their own, the peak
// resident memory of the process, and the padding of text arguments.
#pragma once

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/unitio.h"

namespace kvr::bench {

// The directory the runs work in, made on first use under the temporary directory and
// removed at the end of the program.
class WorkDirectory {
 public:
  static const std::string& path() {
    static WorkDirectory dir;
    return dir.path_;
  }
  ~WorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  WorkDirectory() {
    std::string pattern = kvr::io::tempDirectory() + "/kvr_benchXXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  std::string path_;
};

// Works in the benchmark's directory while it lives.
class InWorkDirectory {
 public:
  InWorkDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(WorkDirectory::path());
  }
  ~InWorkDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// The peak resident memory of the process since the last reset, in bytes (0 unknown).
inline int64_t peakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

// The resident memory of the process now, in bytes (0 unknown).
inline int64_t resident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

// Sets the peak resident memory back to what the process holds now.
inline void resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The bytes the process's read and write system calls have moved so far (rchar and wchar
// of /proc/self/io): what a run's calls write and read, whether or not the disk is
// reached. Both 0 where the file cannot be read.
struct IoBytes {
  int64_t read = 0;
  int64_t written = 0;
};
inline IoBytes ioBytes() {
  std::ifstream io("/proc/self/io");
  IoBytes bytes;
  std::string line;
  while (std::getline(io, line)) {
    if (line.rfind("rchar:", 0) == 0) bytes.read = std::stoll(line.substr(6));
    if (line.rfind("wchar:", 0) == 0) bytes.written = std::stoll(line.substr(6));
  }
  return bytes;
}

// The processor seconds of the process so far, in its own code and in the system's.
struct CpuSeconds {
  double user = 0.0;
  double system = 0.0;
};
inline CpuSeconds cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Copies the file NAME of the work directory to the directory that KVR_BENCH_KEEP names,
// as TAG followed by its name, when it names one: the files of a run kept for their
// checksums, to compare two releases.
inline void keepFile(const std::string& name, const std::string& tag) {
  const char* keep = getenv("KVR_BENCH_KEEP");
  if (keep == nullptr || *keep == '\0') return;
  std::error_code ignored;
  std::filesystem::copy_file(name, std::string(keep) + "/" + tag + name,
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

// A text argument of an exported routine: S blank-padded (or cut) to the routine's length.
template <std::size_t N>
void pad(char (&text)[N], std::string_view s) {
  std::string padded(s);
  padded.resize(N, ' ');
  padded.copy(text, N);
}

}  // namespace kvr::bench
