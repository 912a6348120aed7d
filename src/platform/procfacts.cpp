// SPDX-License-Identifier: MIT
// What the write lock reads of /proc, and of this process's own standing.
#include "platform/procfacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "platform/fsys.h"

namespace kvr::io {

ProcessStat processStat(long pid) {
  ProcessStat found;
  std::array<char, 64> path{};
  std::snprintf(path.data(), path.size(), "/proc/%ld/stat", pid);
  std::array<char, 1024> text{};
  const int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return found;
  ssize_t got = 0;
  do {
    got = ::read(fd, text.data(), text.size() - 1);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return found;
  text[static_cast<size_t>(got)] = '\0';
  // The command's name, in parentheses, may hold blanks and parentheses: the fields count
  // from the last closing one.
  const char* close = std::strrchr(text.data(), ')');
  if (close == nullptr || close[1] != ' ' || close[2] == '\0') return found;
  const char* field = close + 2;
  constexpr unsigned long kKernelThread = 0x00200000;  // PF_KTHREAD of the flags
  found.state = *field;
  for (int k = 3; k <= 22 && *field != '\0'; ++k) {
    if (k == 9) found.kernelThread = (std::strtoul(field, nullptr, 10) & kKernelThread) != 0;
    if (k == 22) {
      found.startTicks = std::atoll(field);
      found.read = true;
    }
    field = std::strchr(field, ' ');
    if (field == nullptr) break;
    ++field;
  }
  return found;
}

long long processStartTicks(long pid) { return processStat(pid).startTicks; }

char processState(long pid) { return processStat(pid).state; }

bool processRuns(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  return processState(pid) != 'Z';
}

namespace {

long long nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// True for the file systems of this machine's own disks and memory, whose files' times
// its kernel sets.
bool stampedHere(int fd) {
  struct statfs fs {};
  if (fd < 0 || ::fstatfs(fd, &fs) != 0) return false;
  constexpr unsigned long kHere[] = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0x01021994,  // tmpfs
      0x794C7630,  // overlay
      0xF2F52010,  // f2fs
      0x2FC12FC1,  // zfs
  };
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kHere), std::end(kHere), type) != std::end(kHere);
}

}  // namespace

WriteClock writeClockOf(int fd) {
  WriteClock clock;
  timespec real{};
  timespec booted{};
  if (::clock_gettime(CLOCK_REALTIME, &real) == 0 &&
      ::clock_gettime(CLOCK_BOOTTIME, &booted) == 0) {
    clock.bootNanoseconds = nanoseconds(real) - nanoseconds(booted);
  }
  timespec tick{};
  clock.graceNanoseconds = stampedHere(fd) && ::clock_getres(CLOCK_REALTIME_COARSE, &tick) == 0
                               ? nanoseconds(tick)
                               : kServerClockGrace;
  return clock;
}

bool startedAfter(long pid, const timespec& written, const WriteClock& clock) {
  return startedAfterTicks(processStartTicks(pid), written, clock);
}

bool startedAfterTicks(long long ticks, const timespec& written, const WriteClock& clock) {
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (ticks < 0 || perSecond <= 0 || clock.bootNanoseconds < 0) return false;
  const long long started =
      clock.bootNanoseconds + ticks / perSecond * 1'000'000'000 +
      ticks % perSecond * (1'000'000'000 / perSecond);
  return started > nanoseconds(written) + clock.graceNanoseconds;
}

bool processGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

namespace {

// The machine's first PID namespace: its inode number is fixed, and /proc/PID/ns/pid
// names it so.
constexpr unsigned long long kFirstPidNamespace = 0xEFFFFFFCu;
static_assert(std::string_view(kFirstPidNamespaceName) == "pid:[4026531836]");

}  // namespace

unsigned long long pidNamespaceNumber() {
  struct stat st {};
  return ::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

bool inFirstPidNamespace() { return pidNamespaceNumber() == kFirstPidNamespace; }

namespace {

// The file at PATH read into BUFFER (at most its size, less one byte for a NUL ending
// it): the bytes read, or -1 with errno set.
ssize_t readSmall(const char* path, char* buffer, size_t size) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  size_t got = 0;
  while (got + 1 < size) {
    const ssize_t n = ::read(fd, buffer + got, size - 1 - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  buffer[got] = '\0';
  return static_cast<ssize_t>(got);
}

}  // namespace

long processOwnId(long pid, int* depth) {
  if (depth != nullptr) *depth = 1;
  std::array<char, 64> path{};
  std::array<char, 4096> text{};
  std::snprintf(path.data(), path.size(), "/proc/%ld/status", pid);
  if (readSmall(path.data(), text.data(), text.size()) < 0) {
    return errno == ENOENT || errno == ESRCH ? 0 : -1;
  }
  const char* line = std::strstr(text.data(), "\nNSpid:");
  // A kernel without PID namespaces has no such line: the one id is the process's own.
  if (line == nullptr) return pid;
  line += std::strlen("\nNSpid:");
  long last = -1;
  int fields = 0;
  while (*line != '\n' && *line != '\0') {
    char* end = nullptr;
    const long id = std::strtol(line, &end, 10);
    if (end == line) break;
    last = id;
    ++fields;
    line = end;
  }
  if (depth != nullptr) *depth = fields;
  return last;
}

namespace {

// The options of the file system mounted at /proc, as this process's mount table gives
// them (the last mount there is the one seen); empty when none is found.
std::string procMountOptions() {
  std::string options;
  for (const os::Mount& mount : os::mountTable()) {
    if (mount.point == "/proc" && mount.type == "proc") {
      options = mount.options.empty() ? std::string(",") : mount.options;
    }
  }
  return options;
}

// True when this process's effective capabilities hold CAPABILITY (the CapEff line of its
// status).
bool hasCapability(int capability) {
  std::array<char, 4096> text{};
  if (readSmall("/proc/self/status", text.data(), text.size()) <= 0) return false;
  const char* line = std::strstr(text.data(), "\nCapEff:");
  if (line == nullptr) return false;
  const unsigned long long set = std::strtoull(line + std::strlen("\nCapEff:"), nullptr, 16);
  return ((set >> capability) & 1u) != 0;
}

}  // namespace

bool mayTraceAny() {
  constexpr int kTraceAny = 19;  // CAP_SYS_PTRACE
  return hasCapability(kTraceAny);
}

bool procListsEveryProcess() {
  std::array<char, 32> self{};
  const ssize_t n = ::readlink("/proc/self", self.data(), self.size() - 1);
  if (n <= 0 || std::string(self.data(), static_cast<size_t>(n)) != std::to_string(::getpid())) {
    return false;
  }
  const std::string options = procMountOptions();
  if (options.empty()) return false;
  bool hides = false;
  long long group = -1;
  std::string_view rest = options;
  while (!rest.empty()) {
    const std::string_view::size_type comma = rest.find(',');
    const std::string_view option = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (option.substr(0, 8) == "hidepid=") {
      const std::string_view value = option.substr(8);
      hides = value != "0" && value != "off";
    } else if (option.substr(0, 4) == "gid=") {
      group = std::atoll(std::string(option.substr(4)).c_str());
    }
  }
  if (!hides) return true;
  if (group >= 0) {
    if (::getegid() == static_cast<gid_t>(group)) return true;
    std::array<gid_t, 256> groups{};
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int k = 0; k < count; ++k) {
      if (groups[static_cast<size_t>(k)] == static_cast<gid_t>(group)) return true;
    }
  }
  // A process that may trace every other sees them all (root).
  return mayTraceAny();
}

namespace {

// True when descriptor NAME of process PID is open for writing (its flags in
// /proc/PID/fdinfo); one whose flags cannot be read counts as writing.
bool openForWriting(long pid, const char* name) {
  std::array<char, 512> text{};
  const std::string path = "/proc/" + std::to_string(pid) + "/fdinfo/" + name;
  if (readSmall(path.c_str(), text.data(), text.size()) < 0) return true;
  const char* flags = std::strstr(text.data(), "flags:");
  if (flags == nullptr) return true;
  const long value = std::strtol(flags + std::strlen("flags:"), nullptr, 8);
  return (value & O_ACCMODE) != O_RDONLY;
}

}  // namespace

Opened openedBy(long pid, const struct stat& file) {
  Opened found;
  std::array<char, 64> path{};
  std::snprintf(path.data(), path.size(), "/proc/%ld/fd", pid);
  DIR* open = ::opendir(path.data());
  if (open == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    found.gone = errno == ENOENT || errno == ESRCH;
    found.file = OpenFiles::Unseen;
    return found;
  }
  while (const dirent* entry = ::readdir(open)) {
    if (entry->d_name[0] == '.') continue;
    struct stat st {};
    if (::fstatat(::dirfd(open), entry->d_name, &st, 0) == 0 && st.st_dev == file.st_dev &&
        st.st_ino == file.st_ino) {
      found.file = OpenFiles::Open;
      if (openForWriting(pid, entry->d_name)) {
        found.writing = true;
        break;
      }
    }
  }
  ::closedir(open);
  return found;
}

OpenFiles fileOpenIn(long pid, unsigned long long device, unsigned long long inode) {
  struct stat file {};
  file.st_dev = static_cast<dev_t>(device);
  file.st_ino = static_cast<ino_t>(inode);
  const Opened opened = openedBy(pid, file);
  return opened.gone ? OpenFiles::NotOpen : opened.file;
}

}  // namespace kvr::io
