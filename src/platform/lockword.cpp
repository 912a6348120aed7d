// SPDX-License-Identifier: MIT
// The judgement of a writer's recorded process id, and the walk that gathers its facts.
#include "platform/lockword.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "platform/fsys.h"
#include "platform/lockfile.h"

namespace kvr::io {

WordVerdict judgeWord(const WordFacts& facts) {
  using enum WordJudgement;
  if (!facts.lockFile) return {facts.word == 0 ? Free : TakeOver, 0, WordDoubt::None};
  if (!facts.marksKept && facts.otherWriter > 0) return {Busy, facts.otherWriter, WordDoubt::None};
  for (const WordProcess& p : facts.named) {
    if (p.pid != facts.self && p.file == OpenFiles::Open && p.writing) {
      return {Busy, p.pid, WordDoubt::None};
    }
  }
  if (facts.word == 0) return {};
  if (facts.word < 0) return {TakeOver, 0, WordDoubt::None};
  if (!facts.firstNamespace) return {InDoubt, 0, WordDoubt::Container};
  if (!facts.everyProcessListed) return {InDoubt, 0, WordDoubt::Hidden};
  if (!facts.everyProcessSeen) return {InDoubt, 0, WordDoubt::IdsUnread};
  bool running = false;
  for (const WordProcess& p : facts.named) {
    if (p.pid == facts.self) continue;
    if (p.file == OpenFiles::Unseen && !p.startedAfter) {
      return {InDoubt, p.pid, WordDoubt::UnseenFiles};
    }
    running = true;
  }
  return {TakeOver, 0, WordDoubt::None, running};
}

namespace {

std::atomic<int64_t> gWalks{0};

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

// True when this process may read what /proc holds of every other (root).
bool mayTraceAny() {
  constexpr int kTraceAny = 19;  // CAP_SYS_PTRACE
  return hasCapability(kTraceAny);
}

}  // namespace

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

// What process PID has open of FILE: WRITING, whether one of its descriptors of the file
// is open for writing.
struct Opened {
  OpenFiles file = OpenFiles::NotOpen;
  bool writing = false;
  bool gone = false;  // ended meanwhile
};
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

}  // namespace

OpenFiles fileOpenIn(long pid, unsigned long long device, unsigned long long inode) {
  struct stat file {};
  file.st_dev = static_cast<dev_t>(device);
  file.st_ino = static_cast<ino_t>(inode);
  const Opened opened = openedBy(pid, file);
  return opened.gone ? OpenFiles::NotOpen : opened.file;
}

namespace {

// A name of /proc that is a process id.
long processOf(const char* name) {
  long value = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || value > std::numeric_limits<int32_t>::max() / 10) return 0;
    value = value * 10 + (*c - '0');
  }
  return value;
}

}  // namespace

namespace {

// The facts of the last walk, with what they were gathered for: an open that looks at a
// model's files before it opens them (whether another writer holds them) and the open that
// follows ask for the same facts within moments, and walk the processes once. The file's
// change time is no key: the writer's own mark, made and removed between the two, changes
// it; a write of another writer changes its modification time.
struct LastWalk {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::chrono::steady_clock::time_point at{};
  WordFacts facts;
  bool lookedUp = false;
  bool known = false;
};

// How long the facts of a walk serve the same word of the same file, unchanged since.
constexpr auto kWalkServes = std::chrono::seconds(1);

std::mutex gLastWalkLock;
LastWalk gLastWalk;

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

WordFacts walkFacts(const struct stat& file, const WriteClock& clock, int32_t word,
                    bool marksKept, bool lookedUp);

// The facts known before any walk: of this process, the word and the mark.
WordFacts ownFacts(int32_t word, bool marksKept) {
  WordFacts facts;
  facts.lockFile = true;
  facts.word = word;
  facts.self = static_cast<int32_t>(::getpid());
  facts.marksKept = marksKept;
  facts.firstNamespace = inFirstPidNamespace();
  return facts;
}

}  // namespace

WordFacts gatherWordFacts(int fd, int32_t word, bool marksKept, const LineTaken& taken) {
  const bool lookedUp = word > 0 && taken.pid == word && taken.ofTheMachine;
  struct stat file {};
  if (fd < 0 || ::fstat(fd, &file) != 0) {
    WordFacts facts = ownFacts(word, marksKept);
    if (!marksKept) facts.otherWriter = kOtherWriterUnseen;
    return facts;
  }
  const auto now = std::chrono::steady_clock::now();
  {
    const std::lock_guard<std::mutex> guard(gLastWalkLock);
    const LastWalk& last = gLastWalk;
    if (last.known && last.device == file.st_dev && last.inode == file.st_ino &&
        last.facts.word == word && last.facts.marksKept == marksKept &&
        last.lookedUp == lookedUp &&
        last.facts.self == static_cast<int32_t>(::getpid()) &&
        sameTime(last.modified, file.st_mtim) &&
        now - last.at < kWalkServes) {
      return last.facts;
    }
  }
  WordFacts facts = walkFacts(file, writeClockOf(fd), word, marksKept, lookedUp);
  const std::lock_guard<std::mutex> guard(gLastWalkLock);
  gLastWalk.known = false;
  gLastWalk.facts = facts;
  gLastWalk.device = file.st_dev;
  gLastWalk.inode = file.st_ino;
  gLastWalk.modified = file.st_mtim;
  gLastWalk.lookedUp = lookedUp;
  // From the walk's end: a walk slower than the time it serves still serves the next ask.
  gLastWalk.at = std::chrono::steady_clock::now();
  gLastWalk.known = true;
  return facts;
}

namespace {

// The own id of process PID, listed in /proc open on PROC, for a walk
// from the machine's first PID namespace: a process of that namespace (as its namespace's
// link tells, where this process may read it: root) has no other id than PID, and its
// status is not read; any other's is (processOwnId). LINKS false where this process may
// not read other users' links: then the status alone.
long ownIdInWalk(int proc, long pid, bool links) {
  if (!links) return processOwnId(pid);
  std::array<char, 64> path{};
  std::snprintf(path.data(), path.size(), "%ld/ns/pid", pid);
  std::array<char, 64> link{};
  const ssize_t n = ::readlinkat(proc, path.data(), link.data(), link.size() - 1);
  if (n > 0 && std::string_view(link.data(), static_cast<size_t>(n)) == kFirstPidNamespaceName) {
    return pid;
  }
  return processOwnId(pid);
}

// What a process whose own id is the word (PID) has of FILE: one that has ended and is not
// yet reaped, and a thread of the kernel, hold no file; of any other, its descriptors.
WordProcess namedProcess(long pid, const struct stat& file, const WriteClock& clock,
                         bool& gone) {
  const ProcessStat stat = processStat(pid);
  WordProcess named{static_cast<int32_t>(pid),
                    startedAfterTicks(stat.startTicks, file.st_mtim, clock), OpenFiles::NotOpen};
  gone = false;
  if (stat.read && (stat.state == 'Z' || stat.kernelThread)) return named;
  const Opened opened = openedBy(pid, file);
  gone = opened.gone;
  named.file = opened.file;
  named.writing = opened.writing;
  return named;
}

// The process whose id is WORD, where a line taken over named it as the word's writer in
// the machine's first PID namespace, into FACTS: kill() tells whether a process has the id
// whatever /proc shows; one that /proc does not show (hidepid) is one whose files are
// unseen; one whose own id is another (a container's) wrote no word of this id.
void lookUpWord(const struct stat& file, const WriteClock& clock, int32_t word,
                WordFacts& facts) {
  facts.everyProcessListed = facts.firstNamespace;
  facts.everyProcessSeen = facts.firstNamespace;
  const auto runs = [word] { return ::kill(static_cast<pid_t>(word), 0) == 0 || errno == EPERM; };
  if (!facts.firstNamespace || word == facts.self || !runs()) return;
  const long own = processOwnId(word);
  if (own == 0 || (own > 0 && own != word)) return;
  bool gone = false;
  WordProcess process = namedProcess(word, file, clock, gone);
  if (gone || own < 0) {
    if (!runs()) return;
    process.file = OpenFiles::Unseen;
    process.writing = false;
  }
  facts.named.push_back(process);
}

WordFacts walkFacts(const struct stat& file, const WriteClock& clock, int32_t word,
                    bool marksKept, bool lookedUp) {
  WordFacts facts = ownFacts(word, marksKept);
  if (lookedUp) lookUpWord(file, clock, word, facts);
  const bool idsWanted = word > 0 && !lookedUp;
  const bool writersWanted = !marksKept;
  if (!idsWanted && !writersWanted) return facts;
  gWalks.fetch_add(1, std::memory_order_relaxed);
  // Asked before the listing: a process started meanwhile holds no word written before.
  const bool listed = facts.firstNamespace && procListsEveryProcess();
  const bool links = facts.firstNamespace && mayTraceAny();
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    if (writersWanted) facts.otherWriter = kOtherWriterUnseen;
    return facts;
  }
  bool idsRead = true;
  bool filesSeen = true;
  try {
    while (const dirent* entry = ::readdir(processes)) {
      const long pid = processOf(entry->d_name);
      if (pid <= 0 || pid == facts.self) continue;
      bool named = false;
      if (idsWanted) {
        const long id = ownIdInWalk(::dirfd(processes), pid, links);
        if (id == 0) continue;  // ended meanwhile
        if (id < 0) idsRead = false;
        named = id == word;
      }
      if (!named && (!writersWanted || facts.otherWriter > 0)) continue;
      if (named) {
        bool gone = false;
        const WordProcess process = namedProcess(pid, file, clock, gone);
        if (gone) continue;
        facts.named.push_back(process);
        if (writersWanted && facts.otherWriter <= 0 && process.writing) {
          facts.otherWriter = process.pid;
        } else if (writersWanted && process.file == OpenFiles::Unseen) {
          filesSeen = false;
        }
        continue;
      }
      const Opened opened = openedBy(pid, file);
      if (opened.gone) continue;
      if (opened.writing) {
        facts.otherWriter = static_cast<int32_t>(pid);
      } else if (opened.file == OpenFiles::Unseen) {
        filesSeen = false;
      }
    }
  } catch (...) {
    ::closedir(processes);
    throw;
  }
  ::closedir(processes);
  if (!lookedUp) {
    facts.everyProcessListed = listed;
    facts.everyProcessSeen = listed && idsRead;
  }
  if (writersWanted && facts.otherWriter == kNoOtherWriter &&
      (!filesSeen || !listed)) {
    facts.otherWriter = kOtherWriterUnseen;
  }
  return facts;
}

}  // namespace

int64_t processWalks() { return gWalks.load(std::memory_order_relaxed); }

}  // namespace kvr::io
