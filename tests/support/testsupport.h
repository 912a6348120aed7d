// SPDX-License-Identifier: MIT
// Shared test fixtures: a temporary directory per test, file helpers, and the stop hook
// that turns a process stop into an exception the test can catch.
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kvr::test {

// The word that holds the real V.
inline int32_t bits(float v) { return std::bit_cast<int32_t>(v); }

// The words of A followed by those of B.
inline std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fresh directory under the temporary directory, made the current directory for the
// test's lifetime and removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::vector<std::string> readLines(const std::string& path);

// Makes unit 5 read TEXT, written to the file PATH, as if typed; the input ends after it.
// kvr::io::redirectStandardUnit(5, -1) gives unit 5 back its standard input.
void scriptStandardInput(const std::string& path, const std::string& text);

// Saves the named environment variables and puts them back (or removes them) at its end.
class SavedEnv {
 public:
  explicit SavedEnv(std::vector<std::string> names);
  ~SavedEnv();
  SavedEnv(const SavedEnv&) = delete;
  SavedEnv& operator=(const SavedEnv&) = delete;

 private:
  std::vector<std::string> names_;
  std::vector<std::pair<bool, std::string>> saved_;
};

// The write lock of another writer on the file PATH: a lock of an open file description of
// its own over the whole file, as a database open of another process takes it (it
// excludes this process's opens as it would another's). Held while the object lives;
// held() is false when the file cannot be opened or locked.
class ForeignLock {
 public:
  explicit ForeignLock(const std::string& path);
  ~ForeignLock();
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Thrown by the stop hook of StopTrap in place of ending the process.
struct StopCalled : std::runtime_error {
  StopCalled(int32_t s, bool a) : std::runtime_error("process stop"), status(s), abort(a) {}
  int32_t status;
  bool abort;
};

// While alive, processStop throws StopCalled instead of ending the process.
class StopTrap {
 public:
  StopTrap();
  ~StopTrap();
};

}  // namespace kvr::test
