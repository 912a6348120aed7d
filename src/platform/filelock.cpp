// SPDX-License-Identifier: MIT
// The write lock of a direct-access unit's file between processes.
#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/fsys.h"
#include "platform/guarded.h"
#include "platform/lasting.h"
#include "platform/unitio.h"

namespace kvr::io {
namespace {

// The file locks held now, for the child of a fork. Kept to an unload, and in storage of its
// own: a lock released when memory has run out finds it.
std::vector<FileLock*>& heldLocks() {
  return lasting<std::vector<FileLock*>>([] { return std::vector<FileLock*>(); });
}

// Lets go the record lock taken through FD, then closes it: unlocked before the close, as
// the unit's own descriptor may share the open file description, which would otherwise
// keep the lock.
void unlockAndClose(int fd) {
  struct flock unlock {};
  unlock.l_type = F_UNLCK;
  unlock.l_whence = SEEK_SET;
  ::fcntl(fd, F_OFD_SETLK, &unlock);
  ::close(fd);
}

// What the last take of a file in this process learnt of it, for the takes and asks that
// follow within moments: the look of an append at the model's files (whether another
// writer holds them) and the open that follows take the lock in turn, and ask for the same
// facts of the word. Only the first take finds the line of the writer that ended (LINE,
// kept for every later take of the same file), and the facts of one walk of the processes
// serve both (FACTS, with what they were gathered for: the file's change time is no key,
// as the writer's own mark, made and removed between the two, changes it; a write of
// another writer changes its modification time). One file at a time: a line taken over,
// or facts gathered, of another file start it anew.
struct LastTake {
  dev_t device = 0;
  ino_t inode = 0;
  LineTaken line;
  WordFacts facts;
  bool lookedUp = false;  // FACTS gathered looking at the word's writer alone (wordLookedUp)
  timespec modified{};
  std::chrono::steady_clock::time_point at{};
  bool factsKnown = false;

  bool of(const struct stat& file) const {
    return device == file.st_dev && inode == file.st_ino;
  }
  // Made FILE's, anew where it was another file's.
  void keepFor(const struct stat& file) {
    if (of(file)) return;
    *this = LastTake();
    device = file.st_dev;
    inode = file.st_ino;
  }
};

// How long the facts of a walk serve the same word of the same file, unchanged since.
constexpr auto kWalkServes = std::chrono::seconds(1);

constinit Mutex gLastTakeLock;
constinit LastTake gLastTake KVR_GUARDED_BY(gLastTakeLock);

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The line that a take of the file open on FD took over, TAKEN; where it took none, the
// one the last take of the same file in this process took over: the look of an append at
// the model's files and the open that follows take the lock in turn, and only the first
// finds the line of the writer that ended.
LineTaken lineTakenOf(int fd, const LineTaken& taken) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return taken;
  const MutexLock hold(gLastTakeLock);
  LastTake& last = gLastTake;
  if (taken.pid != 0) {
    last.keepFor(file);
    last.line = taken;
    return taken;
  }
  return last.line.pid != 0 && last.of(file) ? last.line : taken;
}

// The lock file of the file open on FD, FILE its resolved name (resolvedName): FILE and
// ".lock". A file bound alone onto a name of another folder (a bind mount of the file, as
// a container is given single files) has none (empty): beside its mount point it would be
// met by no writer by the file's own name, nor by the look on the machine, and would stay
// after a kill where a container may not even write; the mark, the claim and the word keep
// out every other writer, as they keep out one by a hard link.
std::string lockFileFor(int fd, const std::string& file) {
  return os::mountedAlone(fd) ? std::string() : file + ".lock";
}

// The writer whose lines a take took over, of the lock file (FROM_LOCK_FILE) and the mark
// (FROM_MARK): one, where both that were taken name it; none otherwise.
LineTaken writerTakenOver(const LineTaken& fromLockFile, const LineTaken& fromMark) {
  const bool oneWriter =
      fromLockFile.pid == 0 || fromMark.pid == 0 ||
      (fromLockFile.pid == fromMark.pid && fromLockFile.ofTheMachine == fromMark.ofTheMachine);
  return !oneWriter ? LineTaken{} : fromLockFile.pid != 0 ? fromLockFile : fromMark;
}

}  // namespace

int32_t FileLock::take(int32_t unit) {
  // Held already, by this process: whoever asks again is another open, which must not be
  // admitted beside the first.
  refusal_.clear();
  holder_ = 0;
  copyOf_ = 0;
  if (held()) return kIosLocked;
  takenFrom_ = LineTaken{};
  const int unitFd = directDescriptor(unit);
  if (unitFd < 0) return kIosNotConnected;
  const std::string& name = unitFileName(unit);
  const int fd = ::fcntl(unitFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    refusal_ = "the lock of " + name + " cannot be asked: " + std::strerror(errno);
    return kIosOpenError;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however long it grows
  int rc = 0;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    // A writer that the file system refused record locks holds the file by its lock file
    // and mark, and knows nothing of this record lock: while it runs, it keeps the file.
    const std::string file = resolvedName(fd, name);
    const long writer = liveLockFileHolder(fd, file, lockFileFor(fd, file));
    if (writer > 0) {
      unlockAndClose(fd);
      holder_ = static_cast<int32_t>(writer);
      return kIosLocked;
    }
    // Listed first: a lock that cannot be listed is not kept.
    try {
      heldLocks().push_back(this);
    } catch (...) {
      ::close(fd);
      throw;
    }
    fd_ = fd;
    return kIosOk;
  }
  const int e = errno;
  if (locksRefused(e)) {
    // Without a lock two writers would both be admitted: the lock file decides. The
    // descriptor stays open while the lock is held, so that a writer reaching the file
    // by another name sees that this process has it open (gatherWordFacts).
    // What the take made so far is undone at its end, by a refusal or a failure, unless it
    // is kept: the claim, the mark, the lock file and the descriptor, in that order.
    struct Undo {
      int fd;
      std::string lockFile;
      std::string line;
      bool marked = false;
      int claim = kClaimNone;
      bool kept = false;
      ~Undo() {
        if (kept) return;
        if (claim >= 0) ::close(claim);
        if (marked) releaseFileMark(fd, line);
        if (!lockFile.empty()) releaseLockFile(lockFile, line);
        ::close(fd);
      }
    } undo{fd, {}, {}};
    // Named before it is taken: the release removes only a lock file holding this
    // process's line.
    const std::string file = resolvedName(fd, name);
    undo.lockFile = lockFileFor(fd, file);
    undo.line = ownLockLine(fd);
    // Room in the list first: a lock file taken is listed without a failure.
    heldLocks().reserve(heldLocks().size() + 1);
    int32_t copyOf = 0;
    LineTaken fromLockFile;
    int32_t taken = undo.lockFile.empty()
                        ? kIosOk
                        : takeLockFile(undo.lockFile, fd, refusal_, holder_, copyOf, &fromLockFile);
    if (taken == kIosOpenError) refusal_ += markAlsoStanding(fd, file, refusal_);
    if (taken != kIosOk) return taken;
    copyOf_ = copyOf;
    // A writer that reached the file by another name holds a lock file of its own (a hard
    // link in another directory) or none (a bind mount of the file): the mark on the file
    // itself keeps it out, from whatever namespace or machine it writes.
    LineTaken fromMark;
    taken = takeFileMark(fd, file, refusal_, holder_, undo.marked, copyOf, &fromMark);
    if (taken != kIosOk) {
      copyOf_ = 0;
      return taken;
    }
    if (copyOf_ == 0) copyOf_ = copyOf;
    const LineTaken takenFrom = lineTakenOf(fd, writerTakenOver(fromLockFile, fromMark));
    // Where the file system keeps no marks, the claim of this host on the file keeps out a
    // writer of this host's network namespace by whatever name.
    undo.claim = claimOnHost(fd);
    if (undo.claim == kClaimHeld) {
      copyOf_ = 0;
      return kIosLocked;
    }
    heldLocks().push_back(this);
    refused_ = true;
    file_ = file;
    lockFile_ = std::move(undo.lockFile);
    ownLine_ = std::move(undo.line);
    fd_ = fd;
    claim_ = undo.claim;
    marked_ = undo.marked;
    takenFrom_ = takenFrom;
    undo.kept = true;
    return kIosOk;
  }
  ::close(fd);
  if (e == EAGAIN || e == EACCES) return kIosLocked;
  refusal_ = "the record lock of " + name + " cannot be taken: " + std::strerror(e);
  return kIosOpenError;
}

WordFacts wordFactsOf(int fd, int32_t word, bool marksKept, const LineTaken& taken) {
  struct stat file {};
  if (fd < 0 || ::fstat(fd, &file) != 0) return gatherWordFacts(fd, word, marksKept, taken);
  const bool lookedUp = wordLookedUp(word, taken);
  const auto now = std::chrono::steady_clock::now();
  {
    const MutexLock hold(gLastTakeLock);
    const LastTake& last = gLastTake;
    if (last.factsKnown && last.of(file) && last.facts.word == word &&
        last.facts.marksKept == marksKept && last.lookedUp == lookedUp &&
        last.facts.self == static_cast<int32_t>(::getpid()) &&
        sameTime(last.modified, file.st_mtim) && now - last.at < kWalkServes) {
      return last.facts;
    }
  }
  WordFacts facts = gatherWordFacts(fd, word, marksKept, taken);
  const MutexLock hold(gLastTakeLock);
  LastTake& last = gLastTake;
  last.keepFor(file);
  last.facts = facts;
  last.modified = file.st_mtim;
  last.lookedUp = lookedUp;
  // From the walk's end: a walk slower than the time it serves still serves the next ask.
  last.at = std::chrono::steady_clock::now();
  last.factsKnown = true;
  return facts;
}

void FileLock::release() {
  markLeftError_ = 0;
  if (!held()) return;
  std::erase(heldLocks(), this);
  if (refused_) {
    refused_ = false;
    // The claim goes before the lock file, as it was taken after it: a writer of this host
    // holds the claim only while it holds its lock file. Let go the other way round, a
    // writer that had looked and was letting go still held the claim with its lock file
    // gone: another could take the lock file, find the claim held and let go, while the
    // first, asking again for real, found that lock file held: both turned away.
    if (claim_ >= 0) ::close(claim_);
    claim_ = -1;
    // The mark goes before the lock file, as it was taken after it.
    if (marked_) markLeftError_ = releaseFileMark(fd_, ownLine_);
    marked_ = false;
    if (!lockFile_.empty()) releaseLockFile(lockFile_, ownLine_);
    if (markLeftError_ != 0) markLeftFile_.swap(file_);
    file_.clear();
    lockFile_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  if (fd_ < 0) return;
  unlockAndClose(fd_);
  fd_ = -1;
}

std::string FileLock::markLeft() const {
  if (markLeftError_ == 0) return {};
  const std::string& file = markLeftFile_;
  return "the mark " + std::string(kWriterMark) + " (an extended attribute) of " + file +
         ", this process's guard of the write lock, could not be removed (" +
         std::strerror(markLeftError_) + "): every other writer is refused while this process "
         "runs; remove it by hand (setfattr -x " + kWriterMark + " " + file +
         "), or end this process (the next writer then takes it over)";
}

void FileLock::dropCopy() {
  refused_ = false;
  file_.clear();
  lockFile_.clear();  // the parent's lock file, left for the parent to remove
  marked_ = false;    // and the parent's mark
  if (claim_ >= 0) ::close(claim_);  // the claim stays the parent's while it keeps its copy
  claim_ = -1;
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

void dropFileLockCopies() {
  for (FileLock* lock : heldLocks()) lock->dropCopy();
  heldLocks().clear();
}

}  // namespace kvr::io

namespace kvr::io {

RecordLock lookAtRecordLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  int rc = 0;
  do {
    rc = ::fcntl(fd, F_OFD_GETLK, &lock);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return locksRefused(errno) ? RecordLock::Refused : RecordLock::Unknown;
  if (lock.l_type != F_UNLCK) return RecordLock::Held;
  // A test that answers says nothing of whether a lock would be granted: some file systems
  // answer it and refuse the lock. The release of a lock this descriptor does not hold
  // excludes nobody, and is refused as the lock would be.
  struct flock release {};
  release.l_type = F_UNLCK;
  release.l_whence = SEEK_SET;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &release);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return locksRefused(errno) ? RecordLock::Refused : RecordLock::Unknown;
  return RecordLock::Free;
}

LockLook lookAtLock(int fd, const std::string& name) {
  LockLook look;
  look.record = lookAtRecordLock(fd);
  look.recordError = look.record == RecordLock::Unknown ? errno : 0;
  const std::string file = resolvedName(fd, name);
  const std::string lockFile = lockFileFor(fd, file);
  switch (look.record) {
    case RecordLock::Held:
      look.answer = LockAnswer::Busy;
      break;
    case RecordLock::Unknown:
      look.answer = LockAnswer::InDoubt;
      break;
    case RecordLock::Free:
      // Granted the record lock, the take passes the lock files and the mark by, but for a
      // live writer of this file that holds them.
      look.lockFileWriter = liveLockFileHolder(fd, file, lockFile);
      if (look.lockFileWriter > 0) look.answer = LockAnswer::Busy;
      break;
    case RecordLock::Refused: {
      look.guards = lookAtGuards(fd, file, lockFile);
      look.marks = marksKeptOn(fd);
      for (const GuardSeen& g : look.guards.seen) {
        if (g.life == GuardLife::Alive) look.answer = LockAnswer::Busy;
        if (g.life == GuardLife::Unknown || g.life == GuardLife::Nobody) {
          look.answer = LockAnswer::InDoubt;
        }
      }
      if (!look.guards.decided && claimHeldOnHost(fd)) {
        look.claimHeld = true;
        look.answer = LockAnswer::Busy;
      }
      look.taken = writerTakenOver(look.guards.fromLockFile, look.guards.fromMark);
      break;
    }
  }
  return look;
}

}  // namespace kvr::io
