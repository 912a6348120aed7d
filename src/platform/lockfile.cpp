// SPDX-License-Identifier: MIT
// Lock files beside a file, for file systems that refuse record locks: the take and the
// release of a lock file and of a mark, the lock file's name and the claim of this host.
#include "platform/lockfile.h"

#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/fsys.h"
#include "platform/lockguard.h"
#include "platform/lockline.h"
#include "platform/unitio.h"

namespace kvr::io {

using namespace lockline;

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

namespace lockline {

std::string claimName(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return {};
  std::array<char, 64> name{};
  std::snprintf(name.data(), name.size(), "kvr7dbio.lock.%llx.%llx",
                static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  return name.data();
}

}  // namespace lockline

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

std::string markAlsoStanding(int fd, const std::string& file, const std::string& refusal) {
  if (refusal.find(kCannotBeTold) == std::string::npos &&
      refusal.find(kNamesAnotherFile) == std::string::npos) {
    return {};
  }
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
