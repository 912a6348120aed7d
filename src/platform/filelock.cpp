// SPDX-License-Identifier: MIT
// The write lock of a direct-access unit's file between processes.
#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

// The line that a take of the file open on FD took over, TAKEN; where it took none, the
// one the last take of the same file in this process took over: the look of an append at
// the model's files and the open that follows take the lock in turn, and only the first
// finds the line of the writer that ended.
LineTaken lineTakenOf(int fd, const LineTaken& taken) {
  struct Last {
    dev_t device = 0;
    ino_t inode = 0;
    LineTaken line;
  };
  static std::mutex guard;
  static Last last;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return taken;
  const std::lock_guard<std::mutex> hold(guard);
  if (taken.pid != 0) {
    last = {file.st_dev, file.st_ino, taken};
    return taken;
  }
  return last.line.pid != 0 && last.device == file.st_dev && last.inode == file.st_ino
             ? last.line
             : taken;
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
    const std::string lockFile = lockFileOf(fd, name);
    const long writer =
        liveLockFileHolder(fd, lockFile.substr(0, lockFile.size() - std::strlen(".lock")), lockFile);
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
    undo.lockFile = lockFileOf(fd, name);
    undo.line = ownLockLine(fd);
    const std::string file =
        undo.lockFile.substr(0, undo.lockFile.size() - std::strlen(".lock"));
    // Room in the list first: a lock file taken is listed without a failure.
    heldLocks().reserve(heldLocks().size() + 1);
    int32_t copyOf = 0;
    LineTaken fromLockFile;
    int32_t taken = takeLockFile(undo.lockFile, fd, refusal_, holder_, copyOf, &fromLockFile);
    if (taken == kIosOpenError && (refusal_.find(kCannotBeTold) != std::string::npos ||
                                   refusal_.find(kNamesAnotherFile) != std::string::npos)) {
      refusal_ += markAlsoStanding(fd, file);
    }
    if (taken != kIosOk) return taken;
    copyOf_ = copyOf;
    // A writer that reached the file by another name (a hard link in another directory, a
    // bind mount of the file) holds a lock file of its own: the mark on the file itself
    // keeps it out, from whatever namespace or machine it writes.
    LineTaken fromMark;
    taken = takeFileMark(fd, file, refusal_, holder_, undo.marked, copyOf, &fromMark);
    if (taken != kIosOk) {
      copyOf_ = 0;
      return taken;
    }
    if (copyOf_ == 0) copyOf_ = copyOf;
    // The writer whose lines were taken over: one, where both that were taken name it.
    const bool oneWriter = fromLockFile.pid == 0 || fromMark.pid == 0 ||
                           (fromLockFile.pid == fromMark.pid &&
                            fromLockFile.ofTheMachine == fromMark.ofTheMachine);
    const LineTaken takenFrom = lineTakenOf(fd, !oneWriter               ? LineTaken{}
                                                : fromLockFile.pid != 0 ? fromLockFile
                                                                        : fromMark);
    // Where the file system keeps no marks, the claim of this host on the file keeps out a
    // writer of this host's network namespace by whatever name.
    undo.claim = claimOnHost(fd);
    if (undo.claim == kClaimHeld) {
      copyOf_ = 0;
      return kIosLocked;
    }
    heldLocks().push_back(this);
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

void FileLock::release() {
  markLeftError_ = 0;
  if (!held()) return;
  std::erase(heldLocks(), this);
  if (!lockFile_.empty()) {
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
    releaseLockFile(lockFile_, ownLine_);
    if (markLeftError_ != 0) markLeftFile_.swap(lockFile_);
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
  const std::string file = markLeftFile_.substr(0, markLeftFile_.size() - std::strlen(".lock"));
  return "the mark " + std::string(kWriterMark) + " (an extended attribute) of " + file +
         ", this process's guard of the write lock, could not be removed (" +
         std::strerror(markLeftError_) + "): every other writer is refused while this process "
         "runs; remove it by hand (setfattr -x " + kWriterMark + " " + file +
         "), or end this process (the next writer then takes it over)";
}

void FileLock::dropCopy() {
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

}  // namespace kvr::io
