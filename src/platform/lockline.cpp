// SPDX-License-Identifier: MIT
// The line of a lock file's or a mark's holder: who it names, how it is read, made and
// removed, and whether its holder still runs.
#include "platform/lockline.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dirlist.h"
#include "platform/lockfile.h"
#include "platform/procfacts.h"

namespace kvr::io::lockline {
namespace {

std::string thisHost() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

// One word without blanks, or "-" when it cannot be had.
std::string word(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return "-";
  return text;
}

std::string bootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return word(id);
}

std::string pidNamespace() {
  std::array<char, 128> link{};
  const ssize_t n = ::readlink("/proc/self/ns/pid", link.data(), link.size() - 1);
  return word(n > 0 ? std::string(link.data(), static_cast<size_t>(n)) : std::string());
}

}  // namespace

Identity self(int fd) {
  Identity me;
  me.pid = static_cast<long>(::getpid());
  me.host = thisHost();
  me.start = processStartTicks(me.pid);
  me.boot = bootId();
  me.pidns = pidNamespace();
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    me.guards = true;
    me.device = static_cast<unsigned long long>(st.st_dev);
    me.inode = static_cast<unsigned long long>(st.st_ino);
  }
  return me;
}

std::string fileWord(const Identity& who) {
  return std::to_string(who.device) + ":" + std::to_string(who.inode);
}

std::string holderText(const Identity& me) {
  return std::to_string(me.pid) + " " + me.host + " " + std::to_string(me.start) + " " + me.boot +
         " " + me.pidns + "\n";
}

bool known(const std::string& part) { return !part.empty() && part != "-"; }

namespace {

// A word of digits alone, with a sign when SIGNED, within the range of a long long.
bool number(const std::string& w, bool isSigned, long long& value) {
  const size_t from = isSigned && !w.empty() && w[0] == '-' ? 1 : 0;
  if (w.size() <= from || w.size() - from > 18) return false;
  for (size_t k = from; k < w.size(); ++k) {
    if (w[k] < '0' || w[k] > '9') return false;
  }
  value = std::atoll(w.c_str());
  return true;
}

// "dev:ino", two decimal numbers, into DEVICE and INODE.
bool fileNumbers(const std::string& w, unsigned long long& device, unsigned long long& inode) {
  const std::string::size_type colon = w.find(':');
  long long d = 0;
  long long i = 0;
  if (colon == std::string::npos || !number(w.substr(0, colon), false, d) ||
      !number(w.substr(colon + 1), false, i)) {
    return false;
  }
  device = static_cast<unsigned long long>(d);
  inode = static_cast<unsigned long long>(i);
  return true;
}

// Reads the line of a lock file, "pid host start boot pidns" ("pid host start" in the files
// of older releases; "pid host start boot pidns dev:ino", the last word the device and
// inode of the file it guards, in those of the release before this one) ended by a newline
// and nothing after it, into H; the pid a positive process id. Anything else names no
// holder, and H.unread says what it holds.
void parseHolder(Holder& h, bool whole) {
  const std::string& text = h.text;
  const std::string::size_type end = text.find('\n');
  if (text.empty()) {
    h.unread = "it is empty";
    return;
  }
  if (!whole || (end != std::string::npos && end + 1 != text.size())) {
    h.unread = "it holds more than one short line";
    return;
  }
  if (end == std::string::npos) {
    h.unread = "its line is not ended";
    return;
  }
  std::vector<std::string> words;
  std::string w;
  for (size_t k = 0; k < end; ++k) {
    const char c = text[k];
    if (c == ' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else if (c >= '!' && c <= '~') {
      w += c;
    } else {
      h.unread = "its line holds characters no lock file's line holds";
      return;
    }
  }
  if (!w.empty()) words.push_back(w);
  long long pid = 0;
  long long start = 0;
  if ((words.size() != 3 && words.size() != 5 && words.size() != 6) ||
      !number(words[0], false, pid) || pid < 1 || pid > std::numeric_limits<pid_t>::max() ||
      !number(words[2], true, start)) {
    h.unread = "its line names no process";
    return;
  }
  Identity& who = h.who;
  if (words.size() == 6 && !fileNumbers(words[5], who.device, who.inode)) {
    h.unread = "its line names no file it guards";
    return;
  }
  who.guards = words.size() == 6;
  who.pid = static_cast<long>(pid);
  who.host = words[1];
  who.start = start;
  h.named = true;
  h.full = words.size() >= 5;
  if (h.full) {
    who.boot = words[3];
    who.pidns = words[4];
  }
}

// Where H's line has the five words this release writes, the file it guards from the
// attribute GUARDS (nullptr: none) of the file open on FD, "dev:ino". A line without one (an
// older release's, a file system that keeps no attributes, a writer killed before it set
// one) or with one that is damaged names no file, unless a lock file's side file names it
// (readGuardsFile), and is judged as older lines are: its live holder keeps it. A line of
// six words names its file itself.
void readGuards(Holder& h, int fd, const char* guards) {
  if (guards == nullptr || !h.named || !h.full || h.who.guards) return;
  std::array<char, 64> value{};
  const ssize_t n = ::fgetxattr(fd, guards, value.data(), value.size());
  if (n <= 0) return;
  Identity& who = h.who;
  who.guards =
      fileNumbers(std::string(value.data(), static_cast<size_t>(n)), who.device, who.inode);
}

// Where H's line has the five words this release writes and its attribute gave it no file
// word, the file it guards from the side file SIDE ("dev:ino" and a newline), which a copy
// made without attributes carries where it drops the attribute. A side file that is
// missing, not a regular file, or holds anything else names no file.
void readGuardsFile(Holder& h, const std::string& side) {
  if (!h.named || !h.full || h.who.guards) return;
  const int fd = ::open(side.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  std::array<char, 64> value{};
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    do {
      n = ::read(fd, value.data(), value.size());
    } while (n < 0 && errno == EINTR);
  }
  ::close(fd);
  const auto size = static_cast<size_t>(n);
  if (n < 2 || size >= value.size() || value[size - 1] != '\n') return;
  Identity& who = h.who;
  who.guards = fileNumbers(std::string(value.data(), size - 1), who.device, who.inode);
}

}  // namespace

Found readHolder(const std::string& path, Holder& h, const char* guards) {
  h = Holder{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Found::Missing;
    if (errno == ELOOP) return Found::Link;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) return Found::Link;
      if (S_ISDIR(st.st_mode)) return Found::Directory;
      if (!S_ISREG(st.st_mode)) return Found::Other;
    }
    return Found::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return Found::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? Found::Directory : Found::Other;
  }
  h.device = st.st_dev;
  h.inode = st.st_ino;
  h.modified = st.st_mtim;
  // A lock file holds one short line: more than this is no lock file's.
  std::array<char, 512> buffer{};
  size_t got = 0;
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n > 0) got += static_cast<size_t>(n);
  } while ((n > 0 || (n < 0 && errno == EINTR)) && got < buffer.size());
  if (n < 0) {
    ::close(fd);
    return Found::Unreadable;
  }
  h.text.assign(buffer.data(), got);
  parseHolder(h, got < buffer.size());
  // Read from the same open file as the line: a lock file put in place meanwhile is read
  // whole or not at all.
  readGuards(h, fd, guards);
  ::close(fd);
  if (guards != nullptr) readGuardsFile(h, path + kGuardsFileSuffix);
  return Found::Regular;
}

namespace {

// The walk of holderOfNamespace over the processes of the listing PROCESSES: Alive with
// SEEN_AS where the holder runs; EVERY_ONE cleared where a process's ids or namespace could
// not be read.
Life findHolder(DIR* processes, const Identity& who, long& seenAs, bool& everyOne) {
  while (const dirent* entry = ::readdir(processes)) {
    long long pid = 0;
    if (!number(entry->d_name, false, pid) || pid < 1) continue;
    // Only a process of a namespace below this one (more than one id) can be of WHO's, and
    // only one whose own id is WHO's.
    int depth = 0;
    const long own = processOwnId(static_cast<long>(pid), &depth);
    if (own < 0) everyOne = false;
    if (own != who.pid || depth < 2) continue;
    std::array<char, 64> link{};
    const std::string path = "/proc/" + std::to_string(pid) + "/ns/pid";
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
    if (n <= 0) {
      if (errno != ENOENT && errno != ESRCH) everyOne = false;
      continue;
    }
    if (who.pidns != std::string(link.data(), static_cast<size_t>(n))) continue;
    // A process that has ended and is not yet reaped holds nothing.
    const ProcessStat stat = processStat(static_cast<long>(pid));
    if (stat.state == 'Z') continue;
    const long long start = stat.startTicks;
    if (who.start >= 0 && start >= 0 && start != who.start) continue;  // the id given again
    seenAs = static_cast<long>(pid);
    return Life::Alive;
  }
  return Life::Unknown;
}

// From the machine's first PID namespace, which sees every process where /proc lists them
// all: the process WHO names in its own PID namespace (the namespace, its own id there, its
// start). Alive where one runs, SEEN_AS then its id here; Gone where /proc lists every
// process to this one, the namespace of every process could be read and none is it;
// Unknown otherwise (a /proc that hides other users' processes, or another user's
// processes whose ids or namespaces may not be read): a process not seen is no evidence.
Life holderOfNamespace(const Identity& who, long& seenAs) {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return Life::Unknown;
  bool everyOne = procListsEveryProcess();
  Life life = Life::Unknown;
  try {
    life = findHolder(processes, who, seenAs, everyOne);
  } catch (...) {
    ::closedir(processes);
    throw;
  }
  ::closedir(processes);
  if (life == Life::Alive) return life;
  return everyOne ? Life::Gone : Life::Unknown;
}

// The life of the holder that H names (H.named); where it lives, SEEN_AS its id as this
// process sees it.
Life holderLife(const Holder& h, const Identity& me, long* seenAs = nullptr) {
  const Identity& who = h.who;
  if (seenAs != nullptr) *seenAs = who.pid;
  if (who.host != me.host || !h.full) return Life::Unknown;
  if (!known(who.boot) || !known(me.boot)) return Life::Unknown;
  // Started since: every process of the earlier boot is gone.
  if (who.boot != me.boot) return Life::Gone;
  if (!known(who.pidns)) return Life::Unknown;
  // A holder of another PID namespace (a container's) is judged from the machine's first.
  if (who.pidns != me.pidns) {
    if (me.pidns != kFirstPidNamespaceName) return Life::Unknown;
    long seen = who.pid;
    const Life life = holderOfNamespace(who, seen);
    if (seenAs != nullptr) *seenAs = seen;
    return life;
  }
  if (processGone(who.pid)) return Life::Gone;
  const long long start = processStartTicks(who.pid);
  if (who.start >= 0 && start >= 0 && start != who.start) return Life::Gone;
  return Life::Alive;
}

}  // namespace

bool namesThisFile(const Identity& who, const Identity& me) {
  return !who.guards || !me.guards || (who.device == me.device && who.inode == me.inode);
}

namespace {

// Writes TEXT to FD from its start; answers 0 or the errno of the failure.
int writeText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Gives the file open on FD the attribute GUARDS (nullptr: none) holding WORD, the file
// its line guards (nothing where WORD is empty). A file system that keeps no attributes, or
// refuses this one, leaves a line that names no file, judged as an older release's.
void setGuards(int fd, const char* guards, const std::string& word) {
  if (guards != nullptr && !word.empty()) {
    ::fsetxattr(fd, guards, word.data(), word.size(), 0);
  }
}

// Makes PATH, which must not exist yet (a link at the name is not followed), holding
// TEXT, written in place, the attribute GUARDS holding WORD set before the line: a
// process that ends between the make and the write leaves it short. Answers 0, or the
// errno of the failure (EEXIST when something has the name).
int makeInPlace(const std::string& path, const std::string& text, const char* guards,
                const std::string& word) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  setGuards(fd, guards, word);
  const int error = writeText(fd, text);
  ::close(fd);
  if (error != 0) ::unlink(path.c_str());
  return error;
}

// How many scratch names this process has drawn: a word of the process, not of a thread,
// so that the library's block of thread storage stays one word (procid.h).
std::atomic<uint64_t> gScratchCount{0};

// A name beside PATH that no other process makes: PATH, the number of this process's PID
// namespace, its id and eight characters mixed from the clock, the id and the count of
// names drawn (no two threads draw the same count; a process of the same id in another PID
// namespace draws at another time). The open that makes the file refuses a name taken, and
// draws again. The namespace and the id tell a writer of the same namespace whether the
// process that made a scratch file left behind empty still runs.
std::string scratchName(const std::string& path) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const auto pid = static_cast<uint64_t>(::getpid());
  const uint64_t count = gScratchCount.fetch_add(1, std::memory_order_relaxed);
  uint64_t bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  (pid << 32) ^ (count * 0x9E3779B97F4A7C15u);
  // SplitMix64's finaliser: every bit of the three reaches every character.
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  bits ^= bits >> 31;
  std::string name =
      path + "." + std::to_string(pidNamespaceNumber()) + "." + std::to_string(pid) + ".";
  for (int k = 0; k < 8; ++k) {
    name += kDigits[bits % (sizeof kDigits - 1)];
    bits /= sizeof kDigits - 1;
  }
  return name;
}

// Makes a new scratch file beside PATH (scratchName), drawing another name where one is
// taken: its descriptor, open to write, and its name in SCRATCH; -1 with errno set (EEXIST
// when every name drawn was taken) where none can be made.
int makeScratch(const std::string& path, std::string& scratch) {
  constexpr int kTries = 8;
  for (int k = 0; k < kTries; ++k) {
    scratch = scratchName(path);
    const int fd =
        ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// True for the errno with which link says that the file system makes no hard links.
bool linksRefused(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Puts a file holding TEXT at PATH, which must not exist yet, whole or not at all: the line
// is written into a new file of a name of its own beside PATH, which is then linked to
// PATH (a link never replaces what has the name, and a link at PATH is not followed) and
// removed. A process that ends on the way leaves at most that file of its own, never a
// part of a line at PATH. The attribute GUARDS holding WORD is set on that file before the
// link, so that the line and the file it names appear at PATH together, and a copy made
// with attributes carries both. Where the file system makes no hard links, PATH is made
// and written in place (makeInPlace). Answers 0, or the errno of the failure (EEXIST when
// something has the name).
int makeExclusive(const std::string& path, const std::string& text, const char* guards,
                  const std::string& word) {
  std::string scratch;
  const int fd = makeScratch(path, scratch);
  if (fd < 0) return errno;
  setGuards(fd, guards, word);
  int error = writeText(fd, text);
  if (error == 0 && ::link(scratch.c_str(), path.c_str()) != 0) {
    error = errno;
    // A link made whose answer was lost (a network file system that sent the call again)
    // stands all the same: the file has two names.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink == 2) error = 0;
  }
  ::close(fd);
  ::unlink(scratch.c_str());
  if (linksRefused(error)) return makeInPlace(path, text, guards, word);
  return error;
}

// Puts the side file of the lock file LOCK in place whole, naming WORD ("dev:ino"; empty:
// none, and a side file that stands is removed), once LOCK is held: the value is written
// into a scratch file of the lock's (scratchName), which is renamed over the side file's
// name. A writer killed on the way leaves that scratch file, which names nobody and goes
// as any other, and a side file as it was, which names this same file (every writer of it
// writes the same) or, in a copy, the original. Where it cannot be put in place, a side
// file that stands is removed: the line then names no file, and its live holder keeps it,
// where a copy's side file left would name the original beside this writer's line.
void putGuardsFile(const std::string& lock, const std::string& word) {
  const std::string side = lock + kGuardsFileSuffix;
  if (word.empty()) {
    ::unlink(side.c_str());
    return;
  }
  std::string scratch;
  const int fd = makeScratch(lock, scratch);
  if (fd < 0) {
    ::unlink(side.c_str());
    return;
  }
  const int error = writeText(fd, word + "\n");
  ::close(fd);
  if (error != 0 || ::rename(scratch.c_str(), side.c_str()) != 0) {
    ::unlink(scratch.c_str());
    ::unlink(side.c_str());
  }
}

// Removes PATH when it is still the file that H describes: 0, or the errno of a removal
// that failed.
int removeIfSame(const std::string& path, const Holder& h) {
  Holder now;
  if (readHolder(path, now) == Found::Regular && now.device == h.device && now.inode == h.inode &&
      now.text == h.text && ::unlink(path.c_str()) != 0) {
    return errno;
  }
  return 0;
}

}  // namespace

bool attributesRefused(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

int makeAt(const Place& at, const std::string& text, const std::string& word) {
  if (!at.mark()) {
    const int made = makeExclusive(at.name, text, at.guards, word);
    // The lock file held (not a breaker, which names no file), its side file follows.
    if (made == 0 && at.guards != nullptr) putGuardsFile(at.name, word);
    return made;
  }
  if (::fsetxattr(at.fd, at.name.c_str(), text.data(), text.size(), XATTR_CREATE) != 0) {
    return errno;
  }
  if (at.guards != nullptr &&
      (word.empty() || ::fsetxattr(at.fd, at.guards, word.data(), word.size(), 0) != 0)) {
    // An earlier holder's word would stand beside this line: without one it names no file.
    ::fremovexattr(at.fd, at.guards);
  }
  return 0;
}

Found readAt(const Place& at, Holder& h) {
  if (!at.mark()) return readHolder(at.name, h, at.guards);
  h = Holder{};
  std::array<char, 512> buffer{};
  // A read that fails otherwise than for a missing mark or a long one is tried again: one
  // failure of the file system is no evidence of another writer.
  ssize_t n = -1;
  for (int k = 0; k < kTransientTries && n < 0; ++k) {
    n = ::fgetxattr(at.fd, at.name.c_str(), buffer.data(), buffer.size());
    if (n < 0 && (errno == ENODATA || errno == ERANGE)) break;
  }
  if (n < 0) {
    if (errno == ENODATA) return Found::Missing;
    // Longer than any line of this library.
    if (errno == ERANGE) {
      h.text.assign(buffer.data(), buffer.size());
      parseHolder(h, false);
      return Found::Regular;
    }
    return Found::Unreadable;
  }
  h.text.assign(buffer.data(), static_cast<size_t>(n));
  parseHolder(h, true);
  readGuards(h, at.fd, at.guards);
  return Found::Regular;
}

int removeAtIfSame(const Place& at, const Holder& h) {
  if (!at.mark()) return removeIfSame(at.name, h);
  Holder now;
  if (readAt(Place{at.fd, at.name, at.file}, now) != Found::Regular || now.text != h.text) {
    return 0;
  }
  if (at.guards != nullptr) ::fremovexattr(at.fd, at.guards);
  return ::fremovexattr(at.fd, at.name.c_str()) != 0 ? errno : 0;
}

void removeAt(const Place& at) {
  if (at.mark()) {
    ::fremovexattr(at.fd, at.name.c_str());
  } else {
    ::unlink(at.name.c_str());
  }
}

std::string directoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

namespace {

// How old a scratch file beside a lock file that names nobody must be to be taken for one
// that a killed process left: a live writer keeps its own for the moments of one write
// and one link.
constexpr int kScratchSeconds = 60;

// Where NAME, a name in the directory of the lock file LOCK (its name within it), is a
// scratch file of that lock or of its breaker ("LOCK.<pid namespace>.<pid>.<eight
// characters>", or "LOCK.<pid>.<eight characters>" as older releases name it, each with
// "break." after "LOCK." for the breaker's): true, with the namespace (0 where the name
// does not say) and the process id in NS and PID.
bool scratchOf(std::string_view name, std::string_view lock, unsigned long long& ns, long& pid) {
  if (name.size() <= lock.size() + 1 || name.substr(0, lock.size()) != lock ||
      name[lock.size()] != '.') {
    return false;
  }
  std::string_view rest = name.substr(lock.size() + 1);
  if (rest.substr(0, 6) == "break.") rest.remove_prefix(6);
  std::vector<std::string_view> fields;
  for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
    fields.push_back(rest.substr(0, dot));
    rest.remove_prefix(dot + 1);
  }
  if (rest.size() != 8 || fields.empty() || fields.size() > 2) return false;
  long long values[2] = {0, 0};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!number(std::string(fields[k]), false, values[k])) return false;
  }
  ns = fields.size() == 2 ? static_cast<unsigned long long>(values[0]) : 0;
  pid = static_cast<long>(values[fields.size() - 1]);
  return pid > 0;
}

}  // namespace

std::vector<Scratch> scratchFilesOf(const std::string& lock) {
  const std::string::size_type slash = lock.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : lock.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? lock : lock.substr(slash + 1);
  bool listed = false;
  std::vector<Scratch> found;
  for (const std::string& name : os::listDirectory(dir + "*", listed)) {
    Scratch f;
    if (scratchOf(name, base, f.ns, f.pid)) {
      f.path = dir + name;
      found.push_back(std::move(f));
    }
  }
  return found;
}

void clearScratchFiles(const std::string& lock, const Identity& me) {
  const auto now = static_cast<long long>(::time(nullptr));
  const unsigned long long ownNamespace = pidNamespaceNumber();
  for (const Scratch& f : scratchFilesOf(lock)) {
    Holder h;
    if (readHolder(f.path, h) != Found::Regular) continue;
    bool gone = false;
    if (h.named) {
      gone = h.text != holderText(me) && holderLife(h, me) == Life::Gone;
    } else if (f.ns != 0 && f.ns == ownNamespace && f.pid != me.pid) {
      // Its maker, of this PID namespace, is gone, or the id was given to a process that
      // started after the file was made.
      gone = processGone(f.pid) || startedAfter(f.pid, h.modified, writeClockOf(-1));
    } else {
      gone = now - static_cast<long long>(h.modified.tv_sec) > kScratchSeconds;
    }
    if (gone) removeIfSame(f.path, h);
  }
}

void clearLeftovers(const Place& at, const Place& breaker, const Identity& me) {
  Holder h;
  const Found found = readAt(breaker, h);
  if (found == Found::Regular && h.named &&
      (h.text == holderText(me) || holderLife(h, me) == Life::Gone)) {
    removeAtIfSame(breaker, h);
  }
  if (!at.mark() && found != Found::Missing) clearScratchFiles(at.name, me);
}

Judged judgeAt(bool breaker, Found found, const Holder& h, const Identity& me,
               const std::string& own, bool mayRemove) {
  Judged j;
  GuardFacts& f = j.facts;
  f.found = found;
  f.breaker = breaker;
  f.named = found == Found::Regular && h.named;
  f.mayRemove = mayRemove;
  if (f.named) {
    f.namesOther = !namesThisFile(h.who, me);
    f.own = h.text == own;
    j.seenAs = h.who.pid;
    if (!f.own || f.namesOther) f.life = holderLife(h, me, &j.seenAs);
    if (f.life == Life::Alive && (breaker || f.namesOther)) {
      f.holderIsSelf = j.seenAs == me.pid;
      f.sameDevice = h.who.device == me.device;
      if (!f.holderIsSelf && me.guards) f.open = fileOpenIn(j.seenAs, me.device, me.inode);
    }
  }
  j.verdict = judgeGuard(f);
  return j;
}

LineTaken lineOf(const Holder& h, const Identity& me) {
  const Identity& who = h.who;
  return {who.pid, h.full && who.host == me.host && known(who.boot) && who.boot == me.boot &&
                       who.pidns == kFirstPidNamespaceName};
}

}  // namespace kvr::io::lockline
