// SPDX-License-Identifier: MIT
// The look at a file's lock from outside every writer (the lock command): each guard judged
// as the take judges it, nothing taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockfile.h"
#include "platform/lockguard.h"
#include "platform/lockline.h"

namespace kvr::io {

using namespace lockline;

namespace {

// True when this process may remove PLACE, as a takeover does: a lock file from a
// directory it may write (of the sticky bit, only where it owns the file or the directory,
// or may act for any owner: root); a mark from a file it may write.
bool mayRemove(const Place& at) {
  if (at.mark()) return ::faccessat(AT_FDCWD, at.file.c_str(), W_OK, AT_EACCESS) == 0;
  const std::string dir = directoryOf(at.name);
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
      g.says = (breaker ? "held by process " + pid + ", which is taking over the lock of a " +
                              "holder that ended"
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
      if (::faccessat(AT_FDCWD, directoryOf(at.name).c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
        return true;
      }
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
    if (!at.mark() && g.life == GuardLife::Unknown) g.says += markAlsoStanding(fd, file, g.says);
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
