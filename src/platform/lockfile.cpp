// SPDX-License-Identifier: MIT
// Lock files beside a file, for file systems that refuse record locks.
#include "platform/lockfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/dirlist.h"
#include "platform/fsys.h"
#include "platform/lockguard.h"
#include "platform/lockword.h"
#include "platform/procfacts.h"
#include "platform/unitio.h"

namespace kvr::io {
namespace {

// What tells a process apart on this host; "-" for a part that cannot be read. With it,
// where known, the file its line guards (the index file, of a lock file as of a mark), by
// device and inode: a copy of the file made while it was written carries the line and the
// attribute or side file beside it that names that file, and only these tell that it
// names another file.
struct Identity {
  long pid = 0;
  std::string host;
  long long start = -1;
  std::string boot;
  std::string pidns;
  bool guards = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

// A lock file as it was found.
struct Holder {
  Identity who;
  bool named = false;  // the file holds one whole line that names a holder
  bool full = false;   // with its boot and PID namespace (files of older releases lack them)
  std::string unread;  // why it names none: what the refusal says of it
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::string text;
};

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

// This process, as the writer of the file open on FD (none where FD is below 0).
Identity self(int fd = -1) {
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

// "dev:ino" of the file a line guards.
std::string fileWord(const Identity& who) {
  return std::to_string(who.device) + ":" + std::to_string(who.inode);
}

// The line of ME, in the five words every release reads: the file it guards goes into an
// attribute beside it (kLockFileGuards, kWriterMarkFile), which older releases pass by. A
// sixth word would make an older release refuse the lock of a killed writer as no lock
// file it can read, where it would take it over.
std::string holderText(const Identity& me) {
  return std::to_string(me.pid) + " " + me.host + " " + std::to_string(me.start) + " " + me.boot +
         " " + me.pidns + "\n";
}

bool known(const std::string& part) { return !part.empty() && part != "-"; }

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

// Reads the lock file PATH without following a symbolic link at its name, with the file its
// line guards from the attribute GUARDS (nullptr: none, and no side file read either) or,
// where that gives none, from the side file beside it.
Found readHolder(const std::string& path, Holder& h, const char* guards = nullptr) {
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

// The refusal for a name that is no lock file of this library.
std::string notALockFile(const std::string& path, Found found) {
  const char* what = found == Found::Link        ? "a symbolic link"
                     : found == Found::Directory ? "a directory"
                     : found == Found::Other     ? "not a regular file"
                                                 : "a file that cannot be read";
  return path + " is " + what + ", not a lock file of this library, and is not followed: " +
         "remove it by hand, then start the writer again";
}

// The refusal for a lock file that names no holder: nobody can be asked whether it still
// writes. This library leaves none so where the file system makes hard links (its lock
// files are put in place whole); where it makes none, a writer killed before its line
// leaves one empty.
std::string namesNobody(const std::string& subject, bool mark, const std::string& removal,
                        const Holder& h) {
  return subject + " is not " + (mark ? "a mark" : "a lock file") + " this library can read (" +
         h.unread + "): when no writer of the model runs, " + removal;
}

// True unless WHO's line names another file than ME's: one that names none (an older
// release's line, or one whose file word is missing) is taken for this file's.
bool namesThisFile(const Identity& who, const Identity& me) {
  return !who.guards || !me.guards || (who.device == me.device && who.inode == me.inode);
}

// Where the line H names another file than this one's (ME's), what a refusal adds of it:
// "; its line names another file than this one (...): ..."; else empty.
std::string anotherFile(const Holder& h, const Identity& me) {
  const Identity& who = h.who;
  if (namesThisFile(who, me)) return {};
  return "; its line " + std::string(kNamesAnotherFile) + " (device:inode " + fileWord(who) +
         ", this one " + fileWord(me) + "): a copy of the model made while it was being " +
         "written, which carried it along, or this same file reached through another mount";
}

// The command that opens the model of FILE, its index file, as a writer does and lets it
// go: run where every process can be seen, it takes over what a writer that ended left.
std::string takeCommand(const std::string& file) { return "kvr7lock --take " + file; }

}  // namespace

std::string nameOnTheMachine(const std::string& file) {
  if (inFirstPidNamespace()) return {};
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  std::string point, root, source;
  // The mount whose mount point holds FILE, the deepest (the last of equal depth: mounted
  // over the others).
  for (const os::Mount& mount : os::mountTable()) {
    const std::string& at = mount.point;
    const bool holds = at == "/" || file == at ||
                       (file.size() > at.size() && file.compare(0, at.size(), at) == 0 &&
                        file[at.size()] == '/');
    if (!holds || at.size() < point.size()) continue;
    point = at;
    root = mount.root;
    source = mount.source;
  }
  if (point.empty()) return {};
  std::string within = file.substr(point == "/" ? 0 : point.size());
  if (root != "/") within = root + within;
  const std::string inode = std::to_string(static_cast<unsigned long long>(st.st_ino));
  return " (" + file + " is this container's name of the file: on the machine it is " + within +
         " within the file system " + source + ", device " + std::to_string(major(st.st_dev)) +
         ":" + std::to_string(minor(st.st_dev)) + ", inode " + inode + ": 'findmnt " + source +
         "' there shows where that is mounted, and 'find THAT-DIRECTORY -xdev -inum " + inode +
         "' finds the file)";
}

namespace {

// The refusal for a lock file whose holder cannot be told to be gone; FILE the file it
// guards.
std::string holderUnknown(const std::string& subject, const std::string& removal, const Holder& h,
                          const Identity& me, const std::string& file) {
  const Identity& who = h.who;
  const std::string pid = std::to_string(who.pid);
  const std::string see = "ls -l /proc/" + pid + "/fd";
  std::string where;
  std::string step;
  if (who.host != me.host) {
    where = "of the host " + who.host;
    step = "on " + who.host + ", '" + see + "' shows whether it still runs with the model open; " +
           "once it does not, " + removal;
  } else if (!h.full) {
    where = "of a release that did not record its boot and PID namespace";
    step = "on the machine it ran on, '" + see + "' shows whether it still runs with the model " +
           "open; once it does not, " + removal;
  } else if (who.pidns == kFirstPidNamespaceName) {
    where = "of the machine this container runs on (outside any container)";
    step = "on that machine, '" + see + "' shows whether it still runs with the model open; " +
           "once it does not, '" + takeCommand(file) + "' run there as root takes the lock " +
           "over" + nameOnTheMachine(file) + ", or " + removal;
  } else if (me.pidns == kFirstPidNamespaceName) {
    where = "of a container of this machine (PID namespace " + who.pidns + "), whose " +
            "processes this user may not see";
    step = "start the writer, or '" + takeCommand(file) + "', as root on this machine, " +
           "outside any container, which sees them and takes the lock over once that writer " +
           "has ended";
  } else {
    where = "of another container of this machine (PID namespace " + who.pidns + ")";
    step = "start the writer, or '" + takeCommand(file) + "', as root on the machine " +
           "itself, outside any container, which sees every container's processes and takes " +
           "the lock over once that writer has ended" + nameOnTheMachine(file);
  }
  return subject + " names process " + pid + " " + where + ", which " + kCannotBeTold + ": " +
         step + anotherFile(h, me);
}

// The refusal for the line H of a live holder (SEEN_AS its id here) that names another file
// than this one, where that cannot be told to be a copy's (ANOTHER FILE, lockguard.h); SEEN
// what could be seen of its open files.
std::string holderOfAnotherFile(const std::string& subject, const std::string& removal,
                                const Holder& h, const Identity& me, long seenAs, OpenFiles seen) {
  const std::string pid = std::to_string(seenAs);
  const std::string why = seen == OpenFiles::Unseen
                              ? "its open files may not be seen by this user"
                              : "that file is of another device, which this one may be too "
                                "through another mount";
  return subject + " names process " + pid + ", which runs on this machine" + anotherFile(h, me) +
         "; which of the two cannot be told from here (" + why + "): as root, 'ls -l /proc/" + pid +
         "/fd' shows the files it has open; where this file is not among them, " + removal +
         ", then start the writer again";
}

// The refusal for a lock file that cannot be made, after ERROR.
std::string cannotMake(const std::string& subject, bool mark, int error) {
  std::string reason, remedy;
  switch (error) {
    case EACCES:
    case EPERM:
      reason = mark ? "the file's attributes may not be written by this user"
                    : "its directory may not be written by this user";
      remedy = mark ? "let this user write the file, or write the model elsewhere"
                    : "make the directory writable for this user, or write the model elsewhere";
      break;
    case EROFS:
      reason = "its file system is read-only";
      remedy = "write the model on a writable file system";
      break;
    case ENOSPC:
      reason = "no space is left on the device";
      remedy = "free space on that disk";
      break;
#ifdef EDQUOT
    case EDQUOT:
      reason = "the disk quota of this user is exhausted";
      remedy = "free space within the quota, or have it raised";
      break;
#endif
    default:
      reason = std::strerror(error);
      remedy = "mend the cause";
      break;
  }
  return (mark ? subject : "the lock file " + subject) +
         " cannot be made (the file system grants no record locks): " + reason + " (" +
         std::strerror(error) + "); " + remedy + ", then start the writer again";
}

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

// How many times a read or a removal of a mark that fails is tried.
constexpr int kTransientTries = 3;

// Where a writer's line is put: a lock file by its path (FD -1), or the mark of the file
// open on FD, an extended attribute of that name. Both are made only where nothing has
// the name, read and removed the same way.
struct Place {
  int fd = -1;
  std::string name;  // the lock file's path, or the attribute's name
  std::string file;  // the marked file's name, for the refusals
  // The attribute that names the file a line here guards (kLockFileGuards of the lock
  // file, which has its side file too, kWriterMarkFile beside the mark), or nullptr where
  // none is kept (the breakers).
  const char* guards = nullptr;
  bool mark() const { return fd >= 0; }
};

// True for the errno with which a file system says that it keeps no extended attributes
// of the user's namespace.
bool attributesRefused(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Makes PLACE holding TEXT where nothing has it yet, naming WORD (empty: none) as the file
// it guards: 0, or the errno of the failure (EEXIST when something has it). A mark's file
// is named once the mark is held, never before: a writer that does not hold it would
// write over the holder's word. The word is the marked file's own, the same for every
// writer that reaches it by the same mount; one left by a writer that ended names the
// same file, and one that a copy carried names the original, which is what tells a copy.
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

// Reads PLACE into H: a mark is always a regular file's, or missing.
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

// Removes PLACE when it still holds what H read: 0, or the errno of a removal that failed.
// A mark's file word goes first, while the mark still keeps every other writer from
// setting its own: left, it would stand beside the next holder's line until that holder
// named its file.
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

// The file whose lock PLACE stands for: the marked file, or the lock file's name without
// ".lock" (and ".break").
std::string guardedFile(const Place& at) {
  if (at.mark()) return at.file;
  std::string name = at.name;
  for (const std::string_view tail : {std::string_view(".break"), std::string_view(".lock")}) {
    if (name.size() > tail.size() &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
      name.resize(name.size() - tail.size());
    }
  }
  return name;
}

// How the refusals name PLACE, and the step that removes it by hand.
std::string shown(const Place& at) {
  return at.mark() ? "the mark " + at.name + " of " + at.file : at.name;
}
std::string removal(const Place& at) {
  return at.mark() ? "remove the mark by hand (setfattr -x " + at.name + " " + at.file + ")"
                   : "remove " + at.name + " by hand";
}

// The refusal for the line of a holder certainly gone that this user may not remove
// (ERROR): a lock file in a directory with the sticky bit, another user's, or in one this
// user may not write; a mark of a file whose attributes this user may not write. Names who
// can lift it and how.
std::string cannotLift(const Place& at, const Holder& h, int error) {
  struct stat st {};
  st.st_uid = static_cast<uid_t>(-1);
  std::string owner = "its owner";
  std::string where;
  if (at.mark() ? ::fstat(at.fd, &st) == 0 : ::lstat(at.name.c_str(), &st) == 0) {
    const passwd* user = ::getpwuid(st.st_uid);
    owner = user != nullptr ? std::string("the user ") + user->pw_name
                            : "the user of id " + std::to_string(st.st_uid);
  }
  if (!at.mark()) {
    const std::string::size_type slash = at.name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : at.name.substr(0, slash + 1);
    struct stat d {};
    where = ::stat(dir.c_str(), &d) == 0 && (d.st_mode & S_ISVTX) != 0
                ? " (its directory has the sticky bit: only the file's owner and root may remove it)"
                : " (" + std::string(std::strerror(error)) + ")";
  } else {
    where = " (" + std::string(std::strerror(error)) + ")";
  }
  const std::string who = st.st_uid == 0 ? "root" : owner + " or root";
  if (error != EPERM && error != EACCES) {
    return shown(at) + " names process " + std::to_string(h.who.pid) +
           ", which has ended, but it could not be removed (" + std::strerror(error) +
           "): " + removal(at) + ", then start the writer again";
  }
  return shown(at) + " names process " + std::to_string(h.who.pid) +
         ", which has ended, but this user may not remove it" + where + ": " + who +
         " can lift it: " + removal(at) + ", or as root run '" + takeCommand(guardedFile(at)) +
         "'" + nameOnTheMachine(guardedFile(at)) + ", then start the writer again";
}

// The refusal for a mark that stands and cannot be read (ERROR): an attribute of the file,
// not a file, whose holder nobody can judge.
std::string markUnread(const Place& at, int error) {
  return shown(at) + " (an extended attribute of the file) cannot be read (" +
         std::strerror(error) + "): when no writer of the model runs, " + removal(at) +
         ", then start the writer again";
}


}  // namespace

bool locksRefused(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOLCK || error == EOPNOTSUPP;
}

namespace {

// NAME names the file that OPEN describes.
bool namesFile(const std::string& name, const struct stat& open) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && st.st_dev == open.st_dev && st.st_ino == open.st_ino;
}

// PATH made absolute from the working directory; PATH itself when that cannot be read.
std::string absolute(const std::string& path) {
  std::string dir;
  if (path.empty() || path[0] == '/' || !os::currentDirectory(dir)) return path;
  return (dir == "/" ? dir : dir + "/") + path;
}

}  // namespace

std::string resolvedName(int fd, const std::string& path) {
  struct stat open {};
  const bool known = fd >= 0 && ::fstat(fd, &open) == 0;
  // The name the kernel keeps for the open file: absolute, every link resolved.
  if (known) {
    std::array<char, PATH_MAX> link{};
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), link.data(), link.size() - 1);
    if (n > 0 && link[0] == '/') {
      const std::string resolved(link.data(), static_cast<size_t>(n));
      if (namesFile(resolved, open)) return resolved;
    }
  }
  std::array<char, PATH_MAX> real{};
  if (::realpath(path.c_str(), real.data()) != nullptr) {
    const std::string resolved(real.data());
    if (!known || namesFile(resolved, open)) return resolved;
  }
  return absolute(path);
}

std::string lockFileOf(int fd, const std::string& path) { return resolvedName(fd, path) + ".lock"; }

namespace {

// The name of the claim of this host on the file open on FD, in the abstract namespace
// (without its leading zero byte); empty where the file cannot be asked.
std::string claimName(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return {};
  std::array<char, 64> name{};
  std::snprintf(name.data(), name.size(), "kvr7dbio.lock.%llx.%llx",
                static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  return name.data();
}

}  // namespace

int claimOnHost(int fd) {
  const std::string name = claimName(fd);
  if (name.empty()) return kClaimNone;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The abstract namespace: the name starts with a zero byte and is no file.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const int length = static_cast<int>(name.size());
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    if (errno == ENOMEM || errno == ENOBUFS) throw std::bad_alloc();
    return kClaimNone;
  }
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&address), size) == 0) return s;
  const int error = errno;
  ::close(s);
  if (error == EADDRINUSE) return kClaimHeld;
  if (error == ENOMEM || error == ENOBUFS) throw std::bad_alloc();
  return kClaimNone;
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

// A scratch file beside a lock file: its path, and the namespace and the process its
// name gives.
struct Scratch {
  std::string path;
  unsigned long long ns = 0;
  long pid = 0;
};

// The scratch files of the lock file LOCK and of its breaker, as its directory lists them.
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

// The scratch files beside the lock file LOCK that a process killed while it put a line in
// place left: removed where their line names a holder certainly gone, or, without a whole
// line, where they are older than a live writer keeps one.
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

// What a takeover killed on its way may have left beside PLACE: its breaker, where it
// names a holder certainly gone (or this very process), and where PLACE is a lock file,
// the scratch files of both. Asked once PLACE is taken, so that the next writer leaves
// none of them behind.
void clearLeftovers(const Place& at, const Place& breaker, const Identity& me) {
  Holder h;
  const Found found = readAt(breaker, h);
  if (found == Found::Regular && h.named &&
      (h.text == holderText(me) || holderLife(h, me) == Life::Gone)) {
    removeAtIfSame(breaker, h);
  }
  if (!at.mark() && found != Found::Missing) clearScratchFiles(at.name, me);
}

// A guard read and judged (lockguard.h): its facts, the step, and the holder's id as this
// process sees it.
struct Judged {
  GuardFacts facts;
  GuardVerdict verdict;
  long seenAs = 0;
};

// Judges PLACE (a BREAKER or not) as read (FOUND, H) by ME, whose line is OWN. A live
// holder's line that names another file (or a breaker's) is judged by what its holder has
// open of this file: a copy's line taken for this file's would refuse the copy's writer
// until the original's ended; a line of this file taken for a copy's would admit a second
// writer. MAY_REMOVE false where a removal of it was refused.
Judged judgeAt(bool breaker, Found found, const Holder& h, const Identity& me,
               const std::string& own, bool mayRemove = true) {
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

// The refusal of J, of PLACE as read (FOUND, H); ERROR the failure of its read (a mark
// that cannot be read) or of a removal refused.
std::string refusalOf(const Judged& j, const Place& at, Found found, const Holder& h,
                      const Identity& me, int error = EPERM) {
  switch (j.verdict.refusal) {
    case GuardRefusal::NotALockFile:
      return at.mark() && found == Found::Unreadable ? markUnread(at, error)
                                                     : notALockFile(at.name, found);
    case GuardRefusal::NamesNobody: return namesNobody(shown(at), at.mark(), removal(at), h);
    case GuardRefusal::HolderUnknown:
      return holderUnknown(shown(at), removal(at), h, me, guardedFile(at));
    case GuardRefusal::AnotherFile:
      return holderOfAnotherFile(shown(at), removal(at), h, me, j.seenAs, j.facts.open);
    case GuardRefusal::CannotLift: return cannotLift(at, h, error);
    case GuardRefusal::None: break;
  }
  return {};
}

// The line a take of PLACE took over, of the holder H.
LineTaken lineOf(const Holder& h, const Identity& me) {
  const Identity& who = h.who;
  return {who.pid, h.full && who.host == me.host && known(who.boot) && who.boot == me.boot &&
                       who.pidns == kFirstPidNamespaceName};
}

// Takes PLACE for the file open on GUARDED as judgeGuard says, under BREAKER: the answers
// of takeLockFile.
int32_t takeAt(const Place& at, const Place& breaker, int guarded, std::string& refusal,
               int32_t& holderId, int32_t& copyOf, LineTaken& from) {
  refusal.clear();
  holderId = 0;
  copyOf = 0;
  from = LineTaken{};
  const Identity me = self(guarded);
  const std::string text = holderText(me);
  const std::string word = me.guards ? fileWord(me) : std::string();
  // A few rounds: after a dead holder's line, or a dead breaker's, was removed.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    const int made = makeAt(at, text, word);
    if (made == 0) {
      clearLeftovers(at, breaker, me);
      return kIosOk;
    }
    if (made != EEXIST) {
      // A file system that keeps no marks refuses none: the caller goes on without one.
      if (at.mark() && attributesRefused(made)) return kIosOpenError;
      refusal = cannotMake(shown(at), at.mark(), made);
      return kIosOpenError;
    }
    Holder holder;
    const Found found = readAt(at, holder);
    const int readError = errno;
    if (found == Found::Missing) continue;  // let go meanwhile
    Judged line = judgeAt(false, found, holder, me, text);
    switch (line.verdict.step) {
      case GuardStep::Take:
        continue;
      case GuardStep::Again:
        // This very process's line, left by a release of it that failed: it holds no lock
        // of the file now (FileLock::take asks held() first). Where it cannot be removed
        // now either, it is the line this take would put there: held as it stands.
        if (removeAtIfSame(at, holder) != 0) {
          clearLeftovers(at, breaker, me);
          return kIosOk;
        }
        continue;
      case GuardStep::Busy:
        holderId = static_cast<int32_t>(line.seenAs);
        return kIosLocked;
      case GuardStep::Refuse:
        refusal = refusalOf(line, at, found, holder, me, readError);
        return kIosOpenError;
      case GuardStep::TakeOver:
        break;
    }
    int broke = makeAt(breaker, text, word);
    if (broke == EEXIST) {
      // Another process takes the dead holder's place over, or one that did ended on the
      // way and left its line.
      Holder other;
      const Found inBreaker = readAt(breaker, other);
      const int breakerError = errno;
      if (inBreaker == Found::Missing) continue;
      const Judged taker = judgeAt(true, inBreaker, other, me, text);
      switch (taker.verdict.step) {
        case GuardStep::Take:
          continue;
        case GuardStep::Busy:
          holderId = static_cast<int32_t>(taker.seenAs);
          return kIosLocked;
        case GuardStep::Refuse:
          refusal = refusalOf(taker, breaker, inBreaker, other, me, breakerError);
          return kIosOpenError;
        case GuardStep::Again:
        case GuardStep::TakeOver:
          break;
      }
      const int removed = removeAtIfSame(breaker, other);
      // This very process's breaker, left by a removal of it that failed: held as it stands.
      if (removed != 0 && taker.verdict.step == GuardStep::Again) {
        broke = 0;
      } else if (removed != 0) {
        refusal = refusalOf(judgeAt(true, inBreaker, other, me, text, false), breaker, inBreaker,
                            other, me, removed);
        return kIosOpenError;
      } else {
        continue;
      }
    }
    if (broke != 0) {
      refusal = cannotMake(shown(breaker), breaker.mark(), broke);
      return kIosOpenError;
    }
    // Only the dead holder's line goes: one put there meanwhile is a live writer's.
    const int removed = removeAtIfSame(at, holder);
    if (removed != 0) {
      removeAt(breaker);
      refusal = refusalOf(judgeAt(false, found, holder, me, text, false), at, found, holder, me,
                          removed);
      return kIosOpenError;
    }
    if (line.verdict.copy) copyOf = static_cast<int32_t>(line.seenAs);
    from = lineOf(holder, me);
    // A takeover before this one that was killed on its way may have left scratch files.
    if (!at.mark()) clearScratchFiles(at.name, me);
    // This process's line put in place while the breaker still stands: a takeover killed
    // before its line is in place leaves the breaker, naming it, and the next writer that
    // takes the lock clears what it left beside (clearLeftovers). Where another writer put
    // its line there first, the next round finds it.
    const int mine = makeAt(at, text, word);
    removeAt(breaker);
    if (mine == 0) return kIosOk;
  }
  return kIosLocked;
}

}  // namespace

int32_t takeLockFile(const std::string& lockFile, int fd, std::string& refusal, int32_t& holderId,
                     int32_t& copyOf, LineTaken* from) {
  LineTaken taken;
  const int32_t answer =
      takeAt(Place{-1, lockFile, {}, kLockFileGuards}, Place{-1, lockFile + ".break", {}}, fd,
             refusal, holderId, copyOf, taken);
  if (from != nullptr) *from = taken;
  return answer;
}

int32_t takeFileMark(int fd, const std::string& file, std::string& refusal, int32_t& holderId,
                     bool& kept, int32_t& copyOf, LineTaken* from) {
  kept = false;
  refusal.clear();
  holderId = 0;
  copyOf = 0;
  if (from != nullptr) *from = LineTaken{};
  if (fd < 0) return kIosOk;
  const Place mark{fd, kWriterMark, file, kWriterMarkFile};
  const Place breaker{fd, std::string(kWriterMark) + ".break", file};
  LineTaken line;
  const int32_t taken = takeAt(mark, breaker, fd, refusal, holderId, copyOf, line);
  if (from != nullptr) *from = line;
  // A file system that keeps no such attributes refused the make without a refusal.
  if (taken == kIosOpenError && refusal.empty()) return kIosOk;
  kept = taken == kIosOk;
  return taken;
}

std::string ownLockLine(int fd) { return holderText(self(fd)); }

std::string markAlsoStanding(int fd, const std::string& file) {
  const Place mark{fd, kWriterMark, file, kWriterMarkFile};
  Holder h;
  if (fd < 0 || readAt(mark, h) != Found::Regular) return {};
  // A mark whose holder can be judged is taken over or keeps the writer out on its own.
  const Identity me = self(fd);
  if (judgeAt(false, Found::Regular, h, me, holderText(me)).verdict.step != GuardStep::Refuse) {
    return {};
  }
  const std::string names =
      h.named ? ", naming process " + std::to_string(h.who.pid) : std::string();
  return "; " + shown(mark) + " stands as well" + names +
         ": what lifts the lock file lifts it (or " + removal(mark) + ")";
}

bool fileMarkTakenOver(int fd, const std::string& ownLine) {
  Holder holder;
  // A mark that cannot be read, or is gone, names no other writer: only a line of another
  // is evidence.
  return fd >= 0 && readAt(Place{fd, kWriterMark, {}}, holder) == Found::Regular &&
         holder.text != ownLine;
}

int releaseFileMark(int fd, const std::string& ownLine) {
  const Place mark{fd, kWriterMark, {}};
  Holder holder;
  if (fd < 0) return 0;
  const Found found = readAt(mark, holder);
  // A mark that cannot be read may be this process's: it stands, and is told.
  if (found == Found::Unreadable) return errno;
  if (found != Found::Regular || holder.text != ownLine) return 0;
  // A removal that fails is tried again; a mark left all the same names this process, and
  // is taken over once it has ended. Its file word goes first, while the mark keeps every
  // other writer from setting its own; one left names this same file, as the next holder's
  // does.
  int left = 0;
  for (const char* name : {kWriterMarkFile, kWriterMark}) {
    left = 0;
    for (int k = 0; k < kTransientTries; ++k) {
      if (::fremovexattr(fd, name) == 0 || errno == ENODATA) {
        left = 0;
        break;
      }
      left = errno;
    }
  }
  return left;
}

void releaseLockFile(const std::string& lockFile, const std::string& ownLine) {
  Holder holder;
  if (readHolder(lockFile, holder) != Found::Regular || holder.text != ownLine) return;
  // The side file goes first, while the lock file keeps every other writer from putting
  // its own: a writer killed between leaves the lock file alone, whose line names no file.
  ::unlink((lockFile + kGuardsFileSuffix).c_str());
  ::unlink(lockFile.c_str());
}

}  // namespace kvr::io

namespace kvr::io {
namespace {

// True when this process may remove PLACE, as a takeover does: a lock file from a
// directory it may write (of the sticky bit, only where it owns the file or the directory,
// or may act for any owner: root); a mark from a file it may write.
bool mayRemove(const Place& at) {
  if (at.mark()) return ::faccessat(AT_FDCWD, at.file.c_str(), W_OK, AT_EACCESS) == 0;
  const std::string::size_type slash = at.name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : at.name.substr(0, slash + 1);
  struct stat d {};
  struct stat f {};
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
      ::stat(dir.c_str(), &d) != 0) {
    return false;
  }
  if ((d.st_mode & S_ISVTX) == 0 || ::geteuid() == 0) return true;
  return ::lstat(at.name.c_str(), &f) == 0 && (f.st_uid == ::geteuid() || d.st_uid == ::geteuid());
}

// What a look from outside every writer says of PLACE (a BREAKER or not; FOUND, H as read,
// READ_ERROR why it could not be): the take's judgement of it J (judgeAt), with what this
// user may remove.
GuardSeen seenAt(const Place& at, bool breaker, Found found, const Holder& h, const Identity& me,
                 const Judged& j, int readError) {
  GuardSeen g;
  g.name = shown(at);
  g.pid = j.seenAs;
  const std::string pid = std::to_string(j.seenAs);
  switch (j.verdict.step) {
    case GuardStep::Take:
      break;
    case GuardStep::Busy:
      g.life = GuardLife::Alive;
      g.says = (breaker ? "held by process " + pid + ", which takes the place of a holder " +
                              "that ended over"
                        : "held by process " + pid + " of this machine, which runs") +
               " ('ls -l /proc/" + pid + "/fd' shows its open files): the model is being written";
      break;
    case GuardStep::Refuse:
      g.life = j.verdict.refusal == GuardRefusal::NotALockFile ||
                       j.verdict.refusal == GuardRefusal::NamesNobody
                   ? GuardLife::Nobody
                   : GuardLife::Unknown;
      // What this user may not remove the look learns by asking, not by trying.
      g.says = refusalOf(j, at, found, h, me,
                         j.verdict.refusal == GuardRefusal::CannotLift ? EPERM : readError);
      break;
    case GuardStep::Again:
    case GuardStep::TakeOver:
      g.life = GuardLife::Gone;
      if (j.verdict.copy) {
        g.says = "carried here by a copy made while process " + pid + " wrote the model" +
                 anotherFile(h, me) + "; that process runs without this file open: the next " +
                 "writer takes it over";
      } else if (j.facts.life == Life::Alive) {
        g.says = "names process " + pid + ", which runs without this file open (a copy " +
                 "carried it here, or it took the lock over and has ended since): the next " +
                 "writer takes it over";
      } else {
        g.says = "left by process " + std::to_string(h.who.pid) + " of host " + h.who.host +
                 ", which has ended: the next writer takes it over";
      }
      break;
  }
  return g;
}

}  // namespace

bool marksKeptOn(int fd) {
  Holder h;
  return fd >= 0 && !(readAt(Place{fd, kWriterMark, {}, kWriterMarkFile}, h) == Found::Unreadable &&
                      attributesRefused(errno));
}

long liveLockFileHolder(int fd, const std::string& file, const std::string& lockFile) {
  std::vector<Place> places;
  if (!lockFile.empty()) places.push_back(Place{-1, lockFile, {}, kLockFileGuards});
  if (fd >= 0) places.push_back(Place{fd, kWriterMark, file, kWriterMarkFile});
  // This process's own line is asked for only where a line stands: the take of a record
  // lock, where none does, reads nothing more of /proc.
  std::optional<Identity> me;
  std::string own;
  for (const Place& at : places) {
    Holder h;
    if (readAt(at, h) != Found::Regular || !h.named) continue;
    if (!me) {
      me = self(fd);
      own = holderText(*me);
    }
    if (h.text == own) continue;
    const Judged j = judgeAt(false, Found::Regular, h, *me, own);
    if (j.verdict.step == GuardStep::Busy) return j.seenAs;
  }
  return 0;
}

GuardsLook lookAtGuards(int fd, const std::string& file, const std::string& lockFile) {
  const Identity me = self(fd);
  const std::string own = holderText(me);
  GuardsLook look;
  // Judges PLACE under BREAKER as the take does: true where the take goes on past it.
  const auto judge = [&](const Place& at, const Place& breaker, LineTaken& from) {
    Holder h;
    const Found found = readAt(at, h);
    const int readError = errno;
    // A file system that keeps no marks has none to take.
    if (found == Found::Unreadable && at.mark() && attributesRefused(readError)) return true;
    if (found == Found::Missing) {
      // The take makes it: a lock file, in its directory.
      if (at.mark()) return true;
      const std::string::size_type slash = at.name.rfind('/');
      const std::string dir = slash == std::string::npos ? "." : at.name.substr(0, slash + 1);
      if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
      GuardSeen g;
      g.name = shown(at);
      g.life = GuardLife::Unknown;
      g.says = cannotMake(shown(at), false, errno);
      look.seen.push_back(g);
      return false;
    }
    const Judged j = judgeAt(false, found, h, me, own, mayRemove(at));
    GuardSeen g = seenAt(at, false, found, h, me, j, readError);
    // As the take's refusal: a mark whose holder cannot be judged either is named with it.
    if (!at.mark() && g.life == GuardLife::Unknown &&
        (g.says.find(kCannotBeTold) != std::string::npos ||
         g.says.find(kNamesAnotherFile) != std::string::npos)) {
      g.says += markAlsoStanding(fd, file);
    }
    look.seen.push_back(g);
    if (g.life != GuardLife::Gone) return g.life == GuardLife::Missing;
    from = lineOf(h, me);
    // Taken over under the breaker: one that stands is judged too.
    Holder b;
    const Found inBreaker = readAt(breaker, b);
    const int breakerError = errno;
    if (inBreaker == Found::Missing) return true;
    const GuardSeen taker = seenAt(breaker, true, inBreaker, b, me,
                                   judgeAt(true, inBreaker, b, me, own, mayRemove(breaker)),
                                   breakerError);
    look.seen.push_back(taker);
    return taker.life == GuardLife::Gone || taker.life == GuardLife::Missing;
  };
  const Place lock{-1, lockFile, {}, kLockFileGuards};
  const Place lockBreaker{-1, lockFile + ".break", {}};
  const Place mark{fd, kWriterMark, file, kWriterMarkFile};
  const Place markBreaker{fd, std::string(kWriterMark) + ".break", file};
  look.decided = (!lockFile.empty() && !judge(lock, lockBreaker, look.fromLockFile)) ||
                 (fd >= 0 && !judge(mark, markBreaker, look.fromMark));
  // What stands beside and keeps nobody out: a breaker whose lock is not taken over (the
  // take passes it by), and the scratch files a writer killed while it put its line in
  // place left.
  for (const Place& b : {lockBreaker, markBreaker}) {
    if (b.mark() ? fd < 0 : lockFile.empty()) continue;
    const bool judged = std::any_of(look.seen.begin(), look.seen.end(),
                                    [&](const GuardSeen& g) { return g.name == shown(b); });
    Holder h;
    if (judged || readAt(b, h) != Found::Regular) continue;
    GuardSeen g;
    g.name = shown(b);
    g.life = GuardLife::Leftover;
    g.pid = h.named ? h.who.pid : 0;
    g.says = "a breaker left by a take that did not finish: it holds nobody off while the "
             "lock it breaks is not to be taken over";
    look.seen.push_back(g);
  }
  for (const Scratch& f : lockFile.empty() ? std::vector<Scratch>() : scratchFilesOf(lockFile)) {
    GuardSeen g;
    g.name = f.path;
    g.life = GuardLife::Leftover;
    g.pid = f.pid;
    g.says = "a scratch file left by process " + std::to_string(f.pid) +
             " while it put its line in place: it holds nobody off, and the next writer that "
             "takes the lock removes it once its maker has ended";
    look.seen.push_back(g);
  }
  return look;
}

bool claimHeldOnHost(int fd) {
  const std::string name = claimName(fd);
  if (name.empty()) return false;
  // Every socket of this network namespace, its name last ("@" for the abstract namespace).
  std::ifstream sockets("/proc/net/unix");
  std::string line;
  const std::string wanted = "@" + name;
  while (std::getline(sockets, line)) {
    if (line.size() >= wanted.size() &&
        line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0 &&
        (line.size() == wanted.size() || line[line.size() - wanted.size() - 1] == ' ')) {
      return true;
    }
  }
  return false;
}

}  // namespace kvr::io
