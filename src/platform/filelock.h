// SPDX-License-Identifier: MIT
// The write lock of a direct-access unit's file between processes, and what stands for it
// where the file system refuses record locks (lockfile.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/lockfile.h"
#include "platform/lockword.h"

namespace kvr::io {

// A write lock between processes on the file of a direct-access unit: a lock of the open
// file description (fcntl F_OFD_SETLK) over the whole file, taken through a descriptor of
// its own that shares the unit's open file description. It therefore holds while the unit
// is closed and the file opened again, and it goes with release(), with the object, or
// with the process, however the process ends. It excludes every other open of the file
// that asks for it, in this process or in another one; nothing else is kept from the file.
// On a network file system it excludes other machines only where the file system passes
// such locks to its server. Where the file system refuses such locks, a lock file beside
// the file stands for it (lockfile.h), named from the file's resolved path, with the mark
// on the file itself, which keeps out a writer that reaches it by another name from
// wherever it runs, and the claim of this host on the file, which keeps out one of this
// host's network namespace where the file system keeps no marks (taken in this order, let
// go in the other); they go with release() or the object, and a process that ends without
// either leaves the lock file and the mark to be taken over.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { release(); }

  // Takes the lock of UNIT's file: kIosOk taken, kIosLocked when another open file
  // description holds it or this object holds it already, another status when it cannot
  // be had (the unit is not connected for direct access, or the file system refuses
  // record locks and the lock file cannot be had either: refusal() then says why).
  int32_t take(int32_t unit);
  // Why the last take could not have the lock (the file, the reason and what clears it);
  // empty after a take that had it or found it held.
  const std::string& refusal() const { return refusal_; }
  // The process id of the holder the last take found, where a lock file named it; 0
  // otherwise (a record lock of an open file description names no process).
  int32_t holder() const { return holder_; }
  // The process whose line the last take found on the lock file or the mark naming another
  // file, and took over: a copy of the model made while that process wrote it carried the
  // line here (lockfile.h). 0 unless the take had the lock so.
  int32_t copyOf() const { return copyOf_; }
  void release();
  // Where the last release left this process's mark on the file (it could not be read or
  // removed, after a few tries): what stands, why, and the step that lifts it; empty
  // otherwise. The mark names this process, and is taken over once it has ended.
  std::string markLeft() const;
  // Closes this process's copy of the descriptor without unlocking (and forgets the lock
  // file without removing it): in a child of fork the lock stays its parent's, and goes
  // with the parent.
  void dropCopy();
  bool held() const { return fd_ >= 0 || !lockFile_.empty(); }
  // True while a lock file stands for the lock: a writer that reaches the file by a name
  // in another directory (a hard link) takes a lock file of its own, and only what the
  // file itself records tells it of this one.
  bool byLockFile() const { return !lockFile_.empty(); }
  // True while the mark on the file itself stands for the lock beside the lock file
  // (lockfile.h): every writer of this library that reaches the file, by whatever name and
  // from wherever, is kept out by it.
  bool marked() const { return marked_; }
  // False once the lock is found to be another process's: the mark on the file holds
  // another writer's line (this one's was removed by hand, and another writer made its
  // own). A mark that cannot be read is no evidence: true. True for a record lock, which no
  // other open can have taken.
  bool stillOwn() const { return !marked_ || !fileMarkTakenOver(fd_, ownLine_); }
  // The facts of the file's word WORD (lockword.h), from one walk of the machine's
  // processes, or where the take took over the line of the writer that left WORD, of the
  // machine's first PID namespace, from a look at that process alone: held, the lock
  // keeps the file open, so that another process sees that this one writes it.
  WordFacts wordFacts(int32_t word) const {
    return gatherWordFacts(fd_, word, marked_, takenFrom_);
  }

 private:
  int fd_ = -1;
  std::string lockFile_;  // the lock file held, where the file system refuses locks
  int claim_ = -1;        // with it, the claim of this host on the file (claimOnHost)
  bool marked_ = false;   // and the mark on the file (takeFileMark), where it is kept
  std::string ownLine_;   // the line of this process in both (ownLockLine)
  std::string refusal_;
  int32_t holder_ = 0;
  int32_t copyOf_ = 0;
  LineTaken takenFrom_;   // the line the take took over, of the lock file or the mark
  int markLeftError_ = 0;     // the last release left the mark, after this errno
  std::string markLeftFile_;  // and the lock file it held then
};

// What a look at the record lock of the file open on FD finds, taking nothing (the lock
// command): free, held by another open file description (one of this machine, or of a
// machine whose file system passes such locks on), or refused by the file system (the lock
// files and the mark then stand for it). Free only where the release of a lock that FD
// does not hold is granted too: a file system may answer the test and refuse the lock.
enum class RecordLock { Free, Held, Refused, Unknown };
RecordLock lookAtRecordLock(int fd);

// In the child of a fork: every lock held closes its copy of the descriptor without
// unlocking (FileLock::dropCopy), since the lock is the parent's and goes with it.
void dropFileLockCopies();

}  // namespace kvr::io
