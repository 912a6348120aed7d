// SPDX-License-Identifier: MIT
#include "platform/unitio.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/filelock.h"
#include "platform/stop.h"

namespace kvr::io {
namespace {

void beforeFork();
void inParentAfterFork();
void inChildAfterFork();

constexpr std::size_t kRegularFileBuffer = 64 * 1024;
// The bytes written to a file after which its write-back is started.
constexpr int64_t kWriteBackStartBytes = 8 * 1024 * 1024;

// A unit that the end of the process closes has no caller left to answer: what its
// file refused then (the rest of its buffer on a full disk) is said on standard error.
void reportCloseAtEnd(const std::string& name, int error) {
  std::fprintf(stderr, " *** Closing %s at the end of the run failed: %s\n",
               name.empty() ? "a unit" : name.c_str(), std::strerror(error != 0 ? error : EIO));
  std::fflush(stderr);
}

// One connected unit. Sequential connections go through a stdio stream (records are
// small and many); direct-access connections through pread/pwrite at 64-bit offsets.
struct Unit {
  std::string name;
  FILE* stream = nullptr;  // sequential
  int fd = -1;             // direct access
  Access access = Access::Sequential;
  Action action = Action::ReadWrite;
  Form form = Form::Formatted;
  int32_t recl = 0;
  bool scratch = false;   // its name is gone from the directory since the open
  bool regular = false;   // a regular file: one that can seek and be truncated
  bool shared = false;
  bool preconnected = false;
  bool lastWasRead = true;  // a write after a read or rewind first ends the file there
  bool openRecord = false;  // a non-advancing write left the record open
  int64_t appendStart = -1;  // the file's size when it was opened to append
  int64_t unstartedBytes = 0;  // bytes written since the file's write-back was last started
  uint64_t mark = 0;           // where the unit stands (unitMark)
  std::unique_ptr<char[]> buffer;  // the stream's buffer, for a regular file
  // Direct access read record after record: the records that follow come in one read.
  struct ReadAhead {
    bool on = false;  // allowReadAhead: no other process writes the file meanwhile
    std::unique_ptr<unsigned char[]> bytes;  // kReadAheadRecords records, taken once
    int64_t first = 0;       // the first record the window holds; 0 none
    std::size_t valid = 0;   // the bytes the read filled (short at the end of the file)
    uint64_t writes = 0;     // the direct writes of the process when it was read
    int64_t lastRead = 0;    // the record read last
  } ahead;

  Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  // A unit still open at the process end is flushed here, before its buffer goes.
  ~Unit() {
    if (stream != nullptr && !preconnected && std::fclose(stream) != 0) {
      reportCloseAtEnd(name, errno);
    }
  }
};

struct UnitTable {
  std::unordered_map<int32_t, std::unique_ptr<Unit>> units;
  // The unit found last: a dataset writes or reads record after record on one unit. Any
  // change to the table forgets it.
  int32_t lastNumber = 0;
  Unit* last = nullptr;
  Unit stdinUnit;
  Unit stdoutUnit;
  FILE* redirectedIn = nullptr;
  FILE* redirectedOut = nullptr;
  const std::string noName;  // the name of a unit not connected

  UnitTable() {
    // A child of fork without exec must not write its parent's lines again nor keep its
    // parent's lock: see inChildAfterFork.
    ::pthread_atfork(beforeFork, inParentAfterFork, inChildAfterFork);
    stdinUnit.stream = stdin;
    stdinUnit.action = Action::Read;
    stdinUnit.preconnected = true;
    stdoutUnit.stream = stdout;
    stdoutUnit.action = Action::Write;
    stdoutUnit.preconnected = true;
    stdoutUnit.lastWasRead = false;
  }
};

// The most characters a formatted read kept of one record, for the tests of the bound.
std::size_t& largestRecord() {
  static std::size_t n = 0;
  return n;
}

UnitTable& table() {
  static UnitTable t;
  return t;
}

// No call is half done at the fork, and no line of the library's own files is still in a
// buffer that both processes would write out.
void beforeFork() {
  lockCallsForFork();
  for (auto& [number, u] : table().units) {
    if (u->stream != nullptr && !u->preconnected && u->action != Action::Read) {
      std::fflush(u->stream);
    }
  }
}

void inParentAfterFork() { unlockCallsAfterFork(false); }

// The child keeps nothing of its parent's files that could outlive the parent: its copies
// of the lock descriptors and of the direct-access units' descriptors (which share the
// locked open file description) are closed without unlocking, since the lock is its
// parent's, and what a stream still holds is dropped, so that the child's exit writes
// none of the parent's lines.
void inChildAfterFork() {
  dropFileLockCopies();
  for (auto& [number, u] : table().units) {
    if (u->fd >= 0) {
      ::close(u->fd);
      u->fd = -1;
    }
    if (u->stream != nullptr && !u->preconnected) ::__fpurge(u->stream);
  }
  unlockCallsAfterFork(true);
}

// A mark no state of any unit had before.
void newMark(Unit& u) {
  static uint64_t marks = 0;
  u.mark = ++marks;
}

// The records a read ahead takes at once, and the direct writes and cuts of the whole
// process so far: a window read before the last of them is read again, whatever unit
// the file was written through.
constexpr int64_t kReadAheadRecords = 32;
std::atomic<uint64_t> gDirectWrites{0};
void noteDirectWrite() { gDirectWrites.fetch_add(1, std::memory_order_relaxed); }
// The bytes direct-access reads took from their files.
std::atomic<int64_t> gDirectReadBytes{0};
void noteDirectRead(ssize_t bytes) { gDirectReadBytes.fetch_add(bytes, std::memory_order_relaxed); }

// UNIT's connection, or null when it is not connected.
Unit* find(int32_t unit) {
  UnitTable& t = table();
  if (unit == kStdinUnit) return &t.stdinUnit;
  if (unit == kStdoutUnit) return &t.stdoutUnit;
  if (t.last != nullptr && t.lastNumber == unit) return t.last;
  auto it = t.units.find(unit);
  if (it == t.units.end()) return nullptr;
  t.lastNumber = unit;
  t.last = it->second.get();
  return t.last;
}

// A direct write of COUNT records from FIRST through U, record k's bytes at BYTES(k) (as
// the file receives them). The window of another unit, which may read the same file, is
// read again; U's own takes the records written that it holds, and is read again only
// where the write reaches records past the file's end as it was read.
template <class Bytes>
void noteDirectWrite(Unit& u, int64_t first, int64_t count, const Bytes& bytes) {
  auto& w = u.ahead;
  const uint64_t before = gDirectWrites.fetch_add(1, std::memory_order_relaxed);
  if (w.first == 0 || w.writes != before || u.recl <= 0) return;
  const auto recordBytes = static_cast<std::size_t>(u.recl) * 4;
  const int64_t whole = static_cast<int64_t>(w.valid / recordBytes);
  const int64_t from = std::max(first, w.first);
  const int64_t to = std::min(first + count, w.first + kReadAheadRecords);
  if (from < to && to > w.first + whole) {
    w.first = 0;
    return;
  }
  for (int64_t r = from; r < to; ++r) {
    std::memcpy(w.bytes.get() + static_cast<std::size_t>(r - w.first) * recordBytes,
                bytes(r - first), recordBytes);
  }
  w.writes = before + 1;
}

int32_t openErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kIosPermission;
    case ENOENT:
      return kIosFileNotFound;
    case EEXIST:
      return kIosFileExists;
    case ENOSPC:
      return kIosNoSpace;
    case ENOMEM:
      return kIosNoMemory;
    default:
      return kIosOpenError;
  }
}

// Records on disk are little-endian words; on such a host they move without conversion.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

int32_t writeErrno(int e) { return e == ENOSPC ? kIosNoSpace : kIosWriteError; }

// Counts BYTES more written to U: every few megabytes the kernel is to be asked to start
// writing a file back (and not to wait for it), so that a force at its close finds little
// left to write. True when that is now, for a regular file: a scratch file is never forced
// and goes with its unit.
bool writeBackDue(Unit& u, int64_t bytes) {
  u.unstartedBytes += bytes;
  if (u.unstartedBytes < kWriteBackStartBytes) return false;
  u.unstartedBytes = 0;
  return u.regular && !u.scratch;
}

// Writes the COUNT parts at PARTS, TOTAL bytes together, to FD from OFFSET, going on after
// a short write from the first byte it left (the parts are moved on as written).
int32_t writeParts(int fd, iovec* parts, int count, off_t offset, std::size_t total) {
  std::size_t done = 0;
  int part = 0;
  while (done < total) {
    const ssize_t n = ::pwritev(fd, parts + part, count - part, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return writeErrno(errno);
    }
    if (n == 0) return kIosWriteError;
    done += static_cast<std::size_t>(n);
    auto left = static_cast<std::size_t>(n);
    while (part < count && left >= parts[part].iov_len) left -= parts[part++].iov_len;
    if (part < count && left > 0) {
      parts[part].iov_base = static_cast<char*>(parts[part].iov_base) + left;
      parts[part].iov_len -= left;
    }
  }
  return kIosOk;
}

void putLE32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t getLE32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Sequential units: a write after a read or a rewind makes the record written the last
// one of the file, as an end-file would. A pipe, a FIFO or a terminal cannot seek and has
// nothing to truncate: its records simply follow.
int32_t prepareSequentialWrite(Unit& u) {
  if (!u.lastWasRead) return kIosOk;
  u.lastWasRead = false;
  if (u.preconnected || !u.regular) return kIosOk;
  if (std::fseek(u.stream, 0, SEEK_CUR) != 0) return writeErrno(errno);
  struct stat st;
  if (::fstat(fileno(u.stream), &st) != 0) return writeErrno(errno);
  long pos = std::ftell(u.stream);
  if (pos < 0) return writeErrno(errno);
  if (pos < st.st_size && ftruncate(fileno(u.stream), pos) != 0) return writeErrno(errno);
  return kIosOk;
}

int32_t prepareSequentialRead(Unit& u) {
  if (u.lastWasRead) return kIosOk;
  u.lastWasRead = true;
  if (u.preconnected) return kIosOk;
  if (std::fflush(u.stream) != 0) return writeErrno(errno);
  if (u.regular && std::fseek(u.stream, 0, SEEK_CUR) != 0) return kIosReadError;
  return kIosOk;
}

// Every record call names the form and access it needs; a unit connected otherwise
// answers the wrong-form status, whatever stream or descriptor it holds.
int32_t checkWritable(const Unit* u, Form form, Access access) {
  if (u == nullptr) return kIosNotConnected;
  if (u->action == Action::Read) return kIosReadOnly;
  if (u->form != form || u->access != access) return kIosWrongForm;
  return kIosOk;
}

int32_t checkReadable(const Unit* u, Form form, Access access) {
  if (u == nullptr) return kIosNotConnected;
  if (u->action == Action::Write) return kIosReadError;
  if (u->form != form || u->access != access) return kIosWrongForm;
  return kIosOk;
}

bool pathExists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// Opens NAME with FLAGS. With CREATE a missing file is made, and MADE tells whether this
// open made it: an existing file is opened first as it is, and only a file that O_EXCL made
// is this open's own (another process may make the name meanwhile: then it is opened as
// theirs). A name that is a link to a missing file is made through the link, as any
// create makes it, and is not counted as made: the link was there before.
int openFile(const std::string& name, int flags, bool create, bool& made) {
  made = false;
  if (!create) return ::open(name.c_str(), flags);
  for (int tries = 0; tries < 3; ++tries) {
    int fd = ::open(name.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      made = true;
      return fd;
    }
    if (errno != EEXIST) return fd;
  }
  return ::open(name.c_str(), flags | O_CREAT, 0666);
}

// What an open holds until its unit is in the table: the descriptor (until a stream or
// the unit takes it) and the file it made. An open that fails lets them go: the descriptor
// is closed and the file it made removed, while the name still leads to that file, so that
// a failed open leaves no file where there was none, and never removes one it found.
class PendingOpen {
 public:
  explicit PendingOpen(const std::string& name) : name_(name) {}
  PendingOpen(const PendingOpen&) = delete;
  PendingOpen& operator=(const PendingOpen&) = delete;
  ~PendingOpen() {
    if (fd_ >= 0) ::close(fd_);
    struct stat st;
    if (made_ && ::lstat(name_.c_str(), &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_) {
      ::unlink(name_.c_str());
    }
  }
  void hold(int fd) { fd_ = fd; }
  void made(const struct stat& st) {
    made_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  // The stream or the unit closes the descriptor from now on.
  void handOver() { fd_ = -1; }
  // The open is done: the file and the descriptor are the unit's.
  void keep() {
    fd_ = -1;
    made_ = false;
  }

 private:
  const std::string& name_;
  int fd_ = -1;
  bool made_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

int closeUnit(Unit& u, bool deleteFile) {
  int rc = 0;
  if (u.stream != nullptr) {
    if (u.openRecord) std::fputc('\n', u.stream);
    if (std::fclose(u.stream) != 0) rc = errno ? errno : EIO;
    u.stream = nullptr;
  }
  if (u.fd >= 0) {
    if (::close(u.fd) != 0) rc = errno;
    u.fd = -1;
  }
  // A scratch file's name went with its open; another file may carry it by now.
  if (deleteFile && !u.scratch && !u.name.empty()) {
    if (::unlink(u.name.c_str()) != 0 && rc == 0) rc = errno;
  }
  return rc;
}

// A file name that can be looked for: not empty, no NUL in it.
bool lookable(std::string_view name) {
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

// The length of NAME's directory part, its last "/" included (0 when it has none).
std::size_t directoryLength(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// A file name looked for ignoring case in a listing of its directory.
struct CaseMatch {
  std::string_view base;  // without its directory; the tail of a NUL-terminated text
  int matches = 0;        // the entries equal to it ignoring case
  std::string entry;      // the last of them
  std::size_t name = 0;   // its place among the names looked for together
};

// Lists the directory DIR (the working directory when empty) once and counts, for each of
// WANTED, the entries whose names equal its base ignoring case. False when DIR cannot be
// listed.
bool matchIgnoringCase(const std::string& dir, std::span<CaseMatch> wanted) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  while (const dirent* e = ::readdir(d)) {
    // Names equal ignoring case are of one length: most entries are passed by that.
    const std::size_t length = std::strlen(e->d_name);
    for (CaseMatch& w : wanted) {
      if (w.base.size() == length && strcasecmp(e->d_name, w.base.data()) == 0) {
        w.entry = e->d_name;
        ++w.matches;
      }
    }
  }
  ::closedir(d);
  return true;
}

}  // namespace

bool findExistingFile(std::string_view name, std::string& actual) {
  std::string exact(name);
  if (!lookable(exact)) return false;
  if (pathExists(exact)) {
    actual = exact;
    return true;
  }
  // Names differing only in case: the files of the original platform were found whatever
  // the case of the name asked; take a match ignoring case when it is the only one.
  const std::size_t split = directoryLength(exact);
  if (split == exact.size()) return false;
  CaseMatch want;
  want.base = std::string_view(exact).substr(split);
  const std::string dir = exact.substr(0, split);
  if (!matchIgnoringCase(dir, {&want, 1}) || want.matches != 1) return false;
  actual = dir + want.entry;
  return true;
}

void findExistingFiles(std::span<const std::string> names, std::span<bool> found) {
  std::vector<CaseMatch> missed;
  missed.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    found[k] = lookable(name) && pathExists(name);
    if (found[k] || !lookable(name)) continue;
    const std::size_t split = directoryLength(name);
    if (split == name.size()) continue;
    CaseMatch& want = missed.emplace_back();
    want.base = std::string_view(name).substr(split);
    want.name = k;
  }
  const auto directoryOf = [names](const CaseMatch& w) {
    return std::string_view(names[w.name]).substr(0, directoryLength(names[w.name]));
  };
  // The names of one directory brought side by side, that directory listed once for all.
  for (std::size_t first = 0; first < missed.size();) {
    const std::string_view dir = directoryOf(missed[first]);
    std::size_t end = first + 1;
    for (std::size_t k = end; k < missed.size(); ++k) {
      if (directoryOf(missed[k]) == dir) std::swap(missed[k], missed[end++]);
    }
    const std::span<CaseMatch> group(missed.data() + first, end - first);
    if (matchIgnoringCase(std::string(dir), group)) {
      for (const CaseMatch& w : group) found[w.name] = w.matches == 1;
    }
    first = end;
  }
}

std::string tempDirectory() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = (t != nullptr && *t != '\0') ? t : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

int32_t unitOpen(int32_t unit, const OpenSpec& want) {
  if (unit == kStdinUnit || unit == kStdoutUnit) return kIosOpenError;
  if (want.access == Access::Direct && want.recl <= 0) return kIosOpenError;
  // Direct-access records are words; text records have no fixed length here.
  if (want.access == Access::Direct && want.form == Form::Formatted) return kIosOpenError;
  unitClose(unit);

  auto u = std::make_unique<Unit>();
  u->access = want.access == Access::Append ? Access::Sequential : want.access;
  u->action = want.action;
  u->form = want.form;
  u->recl = want.access == Access::Direct ? want.recl : 0;
  u->shared = want.shared;

  int fd = -1;
  std::string name;
  PendingOpen pending(name);
  if (want.status == Status::Scratch) {
    name = tempDirectory() + "/kvrscratchXXXXXX";
    fd = ::mkstemp(name.data());
    if (fd < 0) return openErrno(errno);
    pending.hold(fd);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Removed from its directory at once: the descriptor keeps the file, and nothing is
    // left behind however the process ends. INQUIRE still answers with the name.
    ::unlink(name.c_str());
    u->scratch = true;
    u->regular = true;
    u->action = Action::ReadWrite;
  } else {
    if (want.file.empty() || want.file.find('\0') != std::string::npos) return kIosOpenError;
    name = want.file;
    if (want.status == Status::Old) {
      std::string actual;
      if (!findExistingFile(name, actual)) return kIosFileNotFound;
      name = actual;
    }
    int flags = O_CLOEXEC;
    switch (want.action) {
      case Action::Read: flags |= O_RDONLY; break;
      case Action::Write: flags |= O_WRONLY; break;
      case Action::ReadWrite: flags |= O_RDWR; break;
    }
    bool made = false;
    if (want.status == Status::New) {
      fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
      made = fd >= 0;
    } else {
      fd = openFile(name, flags, want.status == Status::Unknown && want.action != Action::Read,
                    made);
    }
    if (fd < 0) return openErrno(errno);
    pending.hold(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return kIosOpenError;
    // Memory that runs out from here on would otherwise leave an empty file behind.
    if (made) pending.made(st);
    u->regular = S_ISREG(st.st_mode);
  }
  u->name = name;

  if (u->access == Access::Direct) {
    u->fd = fd;
  } else {
    const char* mode = u->action == Action::Read ? "rb" : (u->action == Action::Write ? "wb" : "r+b");
    // fdopen with "w" does not truncate; the file keeps its records until a write ends it.
    u->stream = ::fdopen(fd, mode);
    if (u->stream == nullptr) return openErrno(errno);
    pending.handOver();
    // Records are small and many: a file larger than its buffer would otherwise cost a
    // system call every 4 KiB. Other streams (pipes, terminals) keep stdio's choice.
    if (u->regular) {
      u->buffer = std::make_unique<char[]>(kRegularFileBuffer);
      std::setvbuf(u->stream, u->buffer.get(), _IOFBF, kRegularFileBuffer);
    }
    bool append = want.access == Access::Append || want.position == Position::Append;
    if (append) {
      std::fseek(u->stream, 0, SEEK_END);
      u->lastWasRead = false;
      if (u->regular) u->appendStart = std::ftell(u->stream);
    }
  }
  newMark(*u);
  table().last = nullptr;
  table().units[unit] = std::move(u);
  pending.keep();
  return kIosOk;
}

int32_t unitClose(int32_t unit, bool deleteFile) {
  if (unit == kStdinUnit || unit == kStdoutUnit) return kIosOk;
  auto& units = table().units;
  auto it = units.find(unit);
  if (it == units.end()) return kIosOk;
  int rc = closeUnit(*it->second, deleteFile);
  table().last = nullptr;
  units.erase(it);
  if (rc == 0) return kIosOk;
  return rc == ENOSPC ? kIosNoSpace : kIosWriteError;
}

void closeAllUnits() {
  auto& units = table().units;
  for (auto& [number, u] : units) {
    if (const int rc = closeUnit(*u, false); rc != 0) reportCloseAtEnd(u->name, rc);
  }
  table().last = nullptr;
  units.clear();
  unitFlush(kStdoutUnit);
}

bool unitIsOpen(int32_t unit) { return find(unit) != nullptr; }

const std::string& unitFileName(int32_t unit) {
  const Unit* u = find(unit);
  return u == nullptr ? table().noName : u->name;
}

bool unitIsShared(int32_t unit) {
  const Unit* u = find(unit);
  return u != nullptr && u->shared;
}

uint64_t unitMark(int32_t unit) {
  const Unit* u = find(unit);
  return u == nullptr ? 0 : u->mark;
}

bool unitRereadable(int32_t unit) {
  const Unit* u = find(unit);
  return u != nullptr && !u->preconnected && u->regular && u->stream != nullptr &&
         u->form == Form::Unformatted && u->access == Access::Sequential &&
         u->action == Action::ReadWrite;
}

int32_t unitRecl(int32_t unit) {
  const Unit* u = find(unit);
  return u == nullptr ? 0 : u->recl;
}

int64_t unitRecords(int32_t unit) {
  const Unit* u = find(unit);
  if (u == nullptr || u->access != Access::Direct || u->recl <= 0) return 0;
  struct stat st;
  if (::fstat(u->fd, &st) != 0) return 0;
  const int64_t bytes = int64_t{u->recl} * 4;
  return (static_cast<int64_t>(st.st_size) + bytes - 1) / bytes;
}

FileIdentity unitIdentity(int32_t unit) {
  const Unit* u = find(unit);
  if (u == nullptr || u->preconnected) return {};
  const int fd = u->fd >= 0 ? u->fd : u->stream != nullptr ? ::fileno(u->stream) : -1;
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool fileExists(std::string_view name) {
  std::string actual;
  return findExistingFile(name, actual);
}

int32_t unitRewind(int32_t unit) {
  Unit* u = find(unit);
  if (u == nullptr) return kIosNotConnected;
  if (u->preconnected || u->stream == nullptr) return kIosOk;
  if (u->openRecord) {
    std::fputc('\n', u->stream);
    u->openRecord = false;
  }
  newMark(*u);
  if (std::fflush(u->stream) != 0) return writeErrno(errno);
  if (std::fseek(u->stream, 0, SEEK_SET) != 0) return kIosReadError;
  u->lastWasRead = true;
  return kIosOk;
}

int32_t unitFlush(int32_t unit) {
  Unit* u = find(unit);
  if (u == nullptr) return kIosNotConnected;
  if (u->stream != nullptr && u->action != Action::Read) {
    if (std::fflush(u->stream) != 0) return writeErrno(errno);
  }
  return kIosOk;
}

namespace {

// TEXT as a record (ADVANCE) or the open start of one; ENDED: TEXT is whole records, each
// with its line end already.
int32_t writeText(int32_t unit, std::string_view text, bool advance, bool ended = false) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Formatted, Access::Sequential)) return rc;
  if (int32_t rc = prepareSequentialWrite(*u)) return rc;
  errno = 0;
  if (u->preconnected) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), u->stream) != text.size()) {
      return writeErrno(errno);
    }
    if (advance && !ended && std::fputc('\n', u->stream) == EOF) return writeErrno(errno);
  } else {
    // A file unit's stream is the library's own, used from one thread at a time: its lock
    // is not taken per record.
    if (!text.empty() &&
        fwrite_unlocked(text.data(), 1, text.size(), u->stream) != text.size()) {
      return writeErrno(errno);
    }
    if (advance && !ended && putc_unlocked('\n', u->stream) == EOF) return writeErrno(errno);
    // A long file written record by record has its write-back started every few
    // megabytes, as a direct-access file has, so that a force at its end finds little
    // left to write.
    if (writeBackDue(*u, static_cast<int64_t>(text.size()))) {
      ::sync_file_range(fileno(u->stream), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  }
  u->openRecord = !advance;
  // Standard output is shared with the host and the terminal: keep it in order.
  if (u->preconnected || !advance) {
    if (std::fflush(u->stream) != 0) return writeErrno(errno);
  }
  return kIosOk;
}

}  // namespace

int32_t writeRecord(int32_t unit, std::string_view text) { return writeText(unit, text, true); }

int32_t writeRecords(int32_t unit, std::string_view lines) {
  return writeText(unit, lines, true, true);
}

int32_t writeNonAdvancing(int32_t unit, std::string_view text) {
  return writeText(unit, text, false);
}

int32_t readRecord(int32_t unit, std::string& record) {
  return readRecord(unit, record, std::string::npos);
}

int32_t readRecord(int32_t unit, std::string& record, std::size_t bound) {
  Unit* u = find(unit);
  if (int32_t rc = checkReadable(u, Form::Formatted, Access::Sequential)) return rc;
  if (int32_t rc = prepareSequentialRead(*u)) return rc;
  if (u->preconnected) std::fflush(table().stdoutUnit.stream);
  u->openRecord = false;
  record.clear();
  bool any = false;
  bool cut = false;  // characters past the bound were skipped
  for (;;) {
    int c = std::getc(u->stream);
    if (c == EOF) {
      if (std::ferror(u->stream)) {
        std::clearerr(u->stream);
        return kIosReadError;
      }
      std::clearerr(u->stream);  // a terminal may give more input later
      if (!any) return kIosEnd;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (record.size() < bound) {
      record.push_back(static_cast<char>(c));
    } else {
      cut = true;
    }
  }
  if (!cut && !record.empty() && record.back() == '\r') record.pop_back();
  largestRecord() = std::max(largestRecord(), record.size());
  return kIosOk;
}

int32_t readRecord(int32_t unit, char* text, int32_t length) {
  std::string record;
  int32_t rc = readRecord(unit, record, static_cast<std::size_t>(std::max(length, 0)));
  if (rc != kIosOk || length <= 0) return rc;
  size_t n = std::min(record.size(), static_cast<size_t>(length));
  std::memcpy(text, record.data(), n);
  std::memset(text + n, ' ', static_cast<size_t>(length) - n);
  return kIosOk;
}

std::size_t largestRecordRead() { return largestRecord(); }
void resetLargestRecordRead() { largestRecord() = 0; }

int32_t writeUnformatted(int32_t unit, std::span<const int32_t> words) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Unformatted, Access::Sequential)) return rc;
  newMark(*u);
  if (int32_t rc = prepareSequentialWrite(*u)) return rc;
  uint64_t bytes = static_cast<uint64_t>(words.size()) * 4;
  if (bytes > 0x7fffffffu) return kIosWriteError;
  unsigned char marker[4];
  putLE32(marker, static_cast<uint32_t>(bytes));
  errno = 0;
  if (std::fwrite(marker, 1, 4, u->stream) != 4) return writeErrno(errno);
  if constexpr (kLittleEndian) {
    if (!words.empty() && std::fwrite(words.data(), 4, words.size(), u->stream) != words.size()) {
      return writeErrno(errno);
    }
  } else {
    for (int32_t w : words) {
      unsigned char b[4];
      putLE32(b, static_cast<uint32_t>(w));
      if (std::fwrite(b, 1, 4, u->stream) != 4) return writeErrno(errno);
    }
  }
  if (std::fwrite(marker, 1, 4, u->stream) != 4) return writeErrno(errno);
  return kIosOk;
}

int32_t readUnformatted(int32_t unit, std::span<int32_t> words, int32_t& count) {
  Unit* u = find(unit);
  if (int32_t rc = checkReadable(u, Form::Unformatted, Access::Sequential)) return rc;
  newMark(*u);
  if (int32_t rc = prepareSequentialRead(*u)) return rc;
  unsigned char marker[4];
  size_t got = std::fread(marker, 1, 4, u->stream);
  if (got == 0 && std::feof(u->stream)) {
    std::clearerr(u->stream);
    return kIosEnd;
  }
  if (got != 4) return kIosReadError;
  uint32_t bytes = getLE32(marker);
  uint32_t n = bytes / 4;
  count = static_cast<int32_t>(n);
  uint32_t kept = std::min<uint32_t>(n, static_cast<uint32_t>(words.size()));
  if constexpr (kLittleEndian) {
    if (kept > 0 && std::fread(words.data(), 4, kept, u->stream) != kept) return kIosReadError;
  } else {
    for (uint32_t k = 0; k < kept; ++k) {
      unsigned char b[4];
      if (std::fread(b, 1, 4, u->stream) != 4) return kIosReadError;
      words[k] = static_cast<int32_t>(getLE32(b));
    }
  }
  if (n > kept && std::fseek(u->stream, static_cast<long>(n - kept) * 4, SEEK_CUR) != 0) {
    return kIosReadError;
  }
  if (bytes % 4 != 0 && std::fseek(u->stream, bytes % 4, SEEK_CUR) != 0) return kIosReadError;
  unsigned char tail[4];
  if (std::fread(tail, 1, 4, u->stream) != 4 || getLE32(tail) != bytes) return kIosReadError;
  return kIosOk;
}

int32_t writeDirect(int32_t unit, int64_t record, std::span<const int32_t> words) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Unformatted, Access::Direct)) return rc;
  if (record < 1) return kIosBadRecord;
  size_t recl = static_cast<size_t>(u->recl);
  const unsigned char* bytes;
  std::unique_ptr<unsigned char[]> buf;
  if (kLittleEndian && words.size() >= recl) {
    bytes = reinterpret_cast<const unsigned char*>(words.data());
  } else {
    buf.reset(new unsigned char[recl * 4]());
    size_t n = std::min(words.size(), recl);
    for (size_t k = 0; k < n; ++k) putLE32(&buf[k * 4], static_cast<uint32_t>(words[k]));
    bytes = buf.get();
  }
  off_t offset = static_cast<off_t>(record - 1) * static_cast<off_t>(recl) * 4;
  noteDirectWrite(*u, record, 1, [bytes](int64_t) { return bytes; });
  size_t done = 0;
  while (done < recl * 4) {
    ssize_t w = ::pwrite(u->fd, bytes + done, recl * 4 - done, offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // What the file holds now is not known: the window is read again.
      u->ahead.first = 0;
      return w < 0 ? writeErrno(errno) : kIosWriteError;
    }
    done += static_cast<size_t>(w);
  }
  if (writeBackDue(*u, static_cast<int64_t>(done))) {
    ::sync_file_range(u->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  return kIosOk;
}

// The system's limit of parts of one gathered write (UIO_MAXIOV).
constexpr std::size_t kMostRecords = 1024;

int32_t writeDirectRecords(int32_t unit, int64_t first,
                           std::span<const std::span<const int32_t>> records) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Unformatted, Access::Direct)) return rc;
  if (first < 1) return kIosBadRecord;
  const auto recl = static_cast<size_t>(u->recl);
  const bool whole = std::all_of(records.begin(), records.end(),
                                 [recl](std::span<const int32_t> r) { return r.size() >= recl; });
  if (!kLittleEndian || !whole || recl == 0) {
    for (size_t k = 0; k < records.size(); ++k) {
      if (int32_t rc = writeDirect(unit, first + static_cast<int64_t>(k), records[k])) return rc;
    }
    return kIosOk;
  }
  const size_t bytes = recl * 4;
  noteDirectWrite(*u, first, static_cast<int64_t>(records.size()), [records](int64_t k) {
    return reinterpret_cast<const unsigned char*>(records[static_cast<std::size_t>(k)].data());
  });
  // On the stack: a write at the close needs no memory.
  std::array<iovec, kMostRecords> parts;
  size_t at = 0;
  while (at < records.size()) {
    const size_t n = std::min(records.size() - at, kMostRecords);
    for (size_t k = 0; k < n; ++k) {
      // The words are only read: pwritev takes them through a non-const pointer.
      parts[k].iov_base = const_cast<int32_t*>(records[at + k].data());
      parts[k].iov_len = bytes;
    }
    const off_t offset = static_cast<off_t>(first - 1 + static_cast<int64_t>(at)) *
                         static_cast<off_t>(bytes);
    const size_t total = n * bytes;
    if (const int32_t rc = writeParts(u->fd, parts.data(), static_cast<int>(n), offset, total)) {
      u->ahead.first = 0;
      return rc;
    }
    at += n;
    if (writeBackDue(*u, static_cast<int64_t>(total))) {
      ::sync_file_range(u->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  }
  return kIosOk;
}

namespace {

// Record RECORD of U from its read-ahead window: kIosOk when the window holds it (read
// now when the record follows PREVIOUS, the one read before it, and the window does not
// hold it yet), kIosBadRecord when the record is to be read alone (the reads are not in
// order), or the status of a failing read.
int32_t readAhead(Unit& u, int64_t record, int64_t previous) {
  auto& w = u.ahead;
  const uint64_t writes = gDirectWrites.load(std::memory_order_relaxed);
  if (w.first != 0 && w.writes == writes && record >= w.first &&
      record < w.first + kReadAheadRecords) {
    return kIosOk;
  }
  if (!w.on || record != previous + 1 || u.recl <= 0) return kIosBadRecord;
  const auto size = static_cast<size_t>(kReadAheadRecords) * static_cast<size_t>(u.recl) * 4;
  if (!w.bytes) w.bytes.reset(new (std::nothrow) unsigned char[size]);
  if (!w.bytes) return kIosBadRecord;
  w.first = 0;
  const off_t offset = static_cast<off_t>(record - 1) * static_cast<off_t>(u.recl) * 4;
  size_t done = 0;
  while (done < size) {
    const ssize_t r = ::pread(u.fd, w.bytes.get() + done, size - done,
                              offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return kIosReadError;
    }
    if (r == 0) break;
    noteDirectRead(r);
    done += static_cast<size_t>(r);
  }
  if (done == 0) return kIosEnd;
  w.first = record;
  w.valid = done;
  w.writes = writes;
  return kIosOk;
}

}  // namespace

void allowReadAhead(int32_t unit) {
  if (Unit* u = find(unit); u != nullptr && u->fd >= 0) u->ahead.on = true;
}

int32_t readDirect(int32_t unit, int64_t record, std::span<int32_t> words) {
  Unit* u = find(unit);
  if (int32_t rc = checkReadable(u, Form::Unformatted, Access::Direct)) return rc;
  if (record < 1) return kIosBadRecord;
  // The words the read does not fill are zero; they are cleared after it, not before.
  unsigned char* all = reinterpret_cast<unsigned char*>(words.data());
  const auto zeroFrom = [&](size_t byte) {
    std::fill(all + byte, all + words.size() * 4, static_cast<unsigned char>(0));
  };
  size_t n = std::min(words.size(), static_cast<size_t>(u->recl));
  off_t offset = static_cast<off_t>(record - 1) * static_cast<off_t>(u->recl) * 4;
  // A record that begins at or past the end of the file is the end of file. The read
  // itself tells: it answers no byte there, and only an empty record needs the size.
  if (n == 0) {
    zeroFrom(0);
    struct stat st;
    if (::fstat(u->fd, &st) != 0) return kIosReadError;
    return offset >= st.st_size ? kIosEnd : kIosOk;
  }
  const int64_t previous = std::exchange(u->ahead.lastRead, record);
  if (kLittleEndian) {
    if (const int32_t rc = readAhead(*u, record, previous); rc != kIosBadRecord) {
      if (rc != kIosOk) {
        zeroFrom(0);
        return rc;
      }
      const auto& w = u->ahead;
      const auto from = static_cast<size_t>(record - w.first) * static_cast<size_t>(u->recl) * 4;
      if (from >= w.valid) {
        zeroFrom(0);
        return kIosEnd;
      }
      const size_t done = std::min(n * 4, w.valid - from);
      std::memcpy(all, w.bytes.get() + from, done);
      zeroFrom(done);
      return kIosOk;
    }
  }
  std::unique_ptr<unsigned char[]> buf;
  unsigned char* bytes = all;
  if (!kLittleEndian) {
    buf.reset(new unsigned char[n * 4]());
    bytes = buf.get();
  }
  size_t done = 0;
  while (done < n * 4) {
    ssize_t r = ::pread(u->fd, bytes + done, n * 4 - done, offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      zeroFrom(0);
      return kIosReadError;
    }
    if (r == 0) {
      if (done == 0) {
        zeroFrom(0);
        return kIosEnd;
      }
      break;  // the record runs past the end: the rest stays zero
    }
    noteDirectRead(r);
    done += static_cast<size_t>(r);
  }
  if (!kLittleEndian) {
    for (size_t k = 0; k < n; ++k) words[k] = static_cast<int32_t>(getLE32(&buf[k * 4]));
    done = n * 4;
  }
  zeroFrom(done);
  return kIosOk;
}

int32_t readDirectWords(int32_t unit, int64_t first, std::span<int32_t> words) {
  Unit* u = find(unit);
  if (int32_t rc = checkReadable(u, Form::Unformatted, Access::Direct)) return rc;
  if (first < 1) return kIosBadRecord;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(words.data());
  const size_t total = words.size() * 4;
  const off_t offset = static_cast<off_t>(first - 1) * 4;
  size_t done = 0;
  while (done < total) {
    const ssize_t r = ::pread(u->fd, bytes + done, total - done, offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      std::fill(bytes, bytes + total, static_cast<unsigned char>(0));
      return kIosReadError;
    }
    if (r == 0) break;
    noteDirectRead(r);
    done += static_cast<size_t>(r);
  }
  std::fill(bytes + done, bytes + total, static_cast<unsigned char>(0));
  if constexpr (!kLittleEndian) {
    for (size_t k = 0; k < words.size(); ++k) words[k] = static_cast<int32_t>(getLE32(&bytes[k * 4]));
  }
  return done == total ? kIosOk : kIosEnd;
}

int32_t writeDirectWords(int32_t unit, int64_t first, std::span<const int32_t> words) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Unformatted, Access::Direct)) return rc;
  constexpr std::size_t kMostWords = 16;
  if (first < 1 || words.size() > kMostWords) return kIosBadRecord;
  std::array<unsigned char, kMostWords * 4> bytes{};
  for (std::size_t k = 0; k < words.size(); ++k) {
    putLE32(&bytes[k * 4], static_cast<uint32_t>(words[k]));
  }
  const std::size_t total = words.size() * 4;
  const off_t offset = static_cast<off_t>(first - 1) * 4;
  // Any window read ahead is read again.
  noteDirectWrite();
  std::size_t done = 0;
  while (done < total) {
    const ssize_t w = ::pwrite(u->fd, bytes.data() + done, total - done,
                               offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? writeErrno(errno) : kIosWriteError;
    done += static_cast<std::size_t>(w);
  }
  return kIosOk;
}

namespace {

// The descriptor behind a connected unit: its own for direct access, its stream's for a
// sequential one; -1 for none.
int descriptorOf(const Unit& u) {
  if (u.fd >= 0) return u.fd;
  return u.stream != nullptr ? fileno(u.stream) : -1;
}

SyncStatistics& syncCounts() {
  static SyncStatistics counts;
  return counts;
}

}  // namespace

int32_t readBytes(int32_t unit, int64_t offset, std::span<char> bytes, std::size_t& got) {
  got = 0;
  Unit* u = find(unit);
  if (u == nullptr) return kIosNotConnected;
  if (!u->regular || offset < 0) return kIosReadError;
  if (u->stream != nullptr && !u->preconnected && std::fflush(u->stream) != 0) {
    return writeErrno(errno);
  }
  return readFileBytes(descriptorOf(*u), offset, bytes, got);
}

int32_t readFileBytes(int fd, int64_t offset, std::span<char> bytes, std::size_t& got) {
  got = 0;
  if (fd < 0 || offset < 0) return kIosReadError;
  while (got < bytes.size()) {
    const ssize_t r = ::pread(fd, bytes.data() + got, bytes.size() - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return kIosReadError;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return kIosOk;
}

int64_t appendStart(int32_t unit) {
  const Unit* u = find(unit);
  return u == nullptr ? -1 : u->appendStart;
}

int32_t cutFile(int32_t unit, int64_t size) {
  Unit* u = find(unit);
  if (u == nullptr) return kIosNotConnected;
  if (u->stream == nullptr || u->preconnected || !u->regular || size < 0) return kIosWrongForm;
  newMark(*u);
  if (u->openRecord) {
    std::fputc('\n', u->stream);
    u->openRecord = false;
  }
  if (std::fflush(u->stream) != 0) return writeErrno(errno);
  struct stat st;
  if (::fstat(fileno(u->stream), &st) != 0) return writeErrno(errno);
  if (size < st.st_size && ::ftruncate(fileno(u->stream), static_cast<off_t>(size)) != 0) {
    return writeErrno(errno);
  }
  if (std::fseek(u->stream, 0, SEEK_END) != 0) return kIosWriteError;
  u->lastWasRead = false;
  if (u->appendStart > size) u->appendStart = size;
  return kIosOk;
}

int32_t cutDirectFile(int32_t unit, int64_t records) {
  Unit* u = find(unit);
  if (int32_t rc = checkWritable(u, Form::Unformatted, Access::Direct)) return rc;
  if (u->fd < 0 || u->recl <= 0 || records < 0) return kIosWrongForm;
  struct stat st;
  if (::fstat(u->fd, &st) != 0) return writeErrno(errno);
  const int64_t size = records * int64_t{u->recl} * 4;
  if (size >= static_cast<int64_t>(st.st_size)) return kIosOk;
  newMark(*u);
  noteDirectWrite();
  if (::ftruncate(u->fd, static_cast<off_t>(size)) != 0) return writeErrno(errno);
  return kIosOk;
}

int32_t unitSync(int32_t unit) {
  Unit* u = find(unit);
  if (u == nullptr) return kIosNotConnected;
  if (u->stream != nullptr && u->action != Action::Read && std::fflush(u->stream) != 0) {
    return writeErrno(errno);
  }
  if (u->preconnected || !u->regular) return kIosOk;
  const auto start = std::chrono::steady_clock::now();
  const int rc = ::fdatasync(descriptorOf(*u));
  SyncStatistics& counts = syncCounts();
  ++counts.count;
  counts.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return rc == 0 ? kIosOk : writeErrno(errno);
}

SyncStatistics syncStatistics() { return syncCounts(); }

int64_t directReadBytes() { return gDirectReadBytes.load(std::memory_order_relaxed); }

int directDescriptor(int32_t unit) {
  const Unit* u = find(unit);
  return u != nullptr && u->access == Access::Direct ? u->fd : -1;
}

void redirectStandardUnit(int32_t unit, int fd) {
  UnitTable& t = table();
  if (unit == kStdinUnit) {
    if (t.redirectedIn != nullptr) std::fclose(t.redirectedIn);
    t.redirectedIn = fd >= 0 ? ::fdopen(::dup(fd), "rb") : nullptr;
    t.stdinUnit.stream = t.redirectedIn != nullptr ? t.redirectedIn : stdin;
  } else if (unit == kStdoutUnit) {
    if (t.redirectedOut != nullptr) std::fclose(t.redirectedOut);
    t.redirectedOut = fd >= 0 ? ::fdopen(::dup(fd), "wb") : nullptr;
    t.stdoutUnit.stream = t.redirectedOut != nullptr ? t.redirectedOut : stdout;
  }
}

}  // namespace kvr::io
