// Lock files beside a file, for file systems that refuse record locks.
#include "platform/lockfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/unitio.h"

namespace kvr::io {
namespace {

struct Holder {
  long pid = 0;
  std::string host;
  long long start = -1;
  bool named = false;  // the file held a holder (it is not empty or cut short)
  bool exists = false;
  time_t modified = 0;
};

std::string thisHost() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

// The start time of process PID (field 22 of /proc/PID/stat, in clock ticks since boot);
// -1 when it cannot be read.
long long processStart(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: the fields count from its end.
  const std::string::size_type close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {
    if (k == 22) return std::atoll(field.c_str());
  }
  return -1;
}

std::string holderText() {
  const long pid = static_cast<long>(::getpid());
  return std::to_string(pid) + " " + thisHost() + " " + std::to_string(processStart(pid)) + "\n";
}

Holder readHolder(const std::string& path) {
  Holder h;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return h;
  h.exists = true;
  h.modified = st.st_mtime;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line) || in.fail()) return h;
  std::istringstream words(line);
  h.named = static_cast<bool>(words >> h.pid >> h.host >> h.start) && h.pid > 0;
  return h;
}

bool sameHolder(const Holder& a, const Holder& b) {
  return a.exists == b.exists && a.named == b.named && a.pid == b.pid && a.host == b.host &&
         a.start == b.start && a.modified == b.modified;
}

bool olderThanStale(time_t modified) {
  return std::difftime(std::time(nullptr), modified) > kStaleSeconds;
}

// True when the holder of a lock file is gone: no such process on this machine, or a
// process of another start under its id; an empty file once it is stale. A holder on
// another machine is never known to be gone.
bool holderGone(const Holder& h) {
  if (!h.exists) return true;
  if (!h.named) return olderThanStale(h.modified);
  if (h.host != thisHost()) return false;
  if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return true;
  const long long start = processStart(h.pid);
  return h.start >= 0 && start >= 0 && start != h.start;
}

bool makeExclusive(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
  if (written != static_cast<ssize_t>(text.size())) {
    // A lock file that does not name its holder would hold others off for a while.
    ::unlink(path.c_str());
    errno = ENOSPC;
    return false;
  }
  return true;
}

}  // namespace

bool locksRefused(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOLCK || error == EOPNOTSUPP;
}

std::string lockFileOf(const std::string& path) { return path + ".lock"; }

int32_t takeLockFile(const std::string& lockFile) {
  const std::string breaker = lockFile + ".break";
  const std::string text = holderText();
  // Two rounds: the second after a dead holder's file was removed.
  for (int round = 0; round < 2; ++round) {
    if (makeExclusive(lockFile, text)) return kIosOk;
    if (errno != EEXIST) return kIosOpenError;
    const Holder holder = readHolder(lockFile);
    if (!holderGone(holder)) return kIosLocked;
    if (!makeExclusive(breaker, text)) {
      if (errno != EEXIST) return kIosOpenError;
      // A takeover broken off by its own end leaves this file behind.
      const Holder other = readHolder(breaker);
      if (other.exists && olderThanStale(other.modified)) ::unlink(breaker.c_str());
      return kIosLocked;
    }
    // Only the file of the dead holder goes: one made meanwhile is a live writer's.
    if (sameHolder(readHolder(lockFile), holder) && holder.exists) ::unlink(lockFile.c_str());
    ::unlink(breaker.c_str());
  }
  return kIosLocked;
}

void releaseLockFile(const std::string& lockFile) {
  const Holder holder = readHolder(lockFile);
  if (holder.named && holder.pid == static_cast<long>(::getpid()) && holder.host == thisHost()) {
    ::unlink(lockFile.c_str());
  }
}

}  // namespace kvr::io
