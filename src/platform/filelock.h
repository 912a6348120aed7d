// SPDX-License-Identifier: MIT
// The write lock of a direct-access unit's file between processes, and what stands for it
// where the file system refuses record locks (lockfile.h); with what the last take of a file
// in this process learnt (the line it took over, the facts of the word), for the take and
// the ask that follow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lockfile.h"
#include "platform/lockword.h"

namespace kvr::io {

// The facts of word WORD of the file open on FD (gatherWordFacts), kept with what the last
// take of the file in this process learnt: the look of an append at the model's files
// (whether another writer holds them) and its open ask within moments, so the facts serve
// the same word of the same file for a second, gathered alike (MARKS_KEPT, and the writer
// of the word looked at alone or not, as TAKEN tells), while the file has not been written
// since (its modification time) and by the same process (not a child of a fork): an open
// walks the processes once.
WordFacts wordFactsOf(int fd, int32_t word, bool marksKept, const LineTaken& taken);

// A write lock between processes on the file of a direct-access unit: a lock of the open
// file description (fcntl F_OFD_SETLK) over the whole file, taken through a descriptor of
// its own that shares the unit's open file description. It therefore holds while the unit
// is closed and the file opened again, and it goes with release(), with the object, or
// with the process, however the process ends. It excludes every other open of the file
// that asks for it, in this process or in another one; nothing else is kept from the file.
// On a network file system it excludes other machines only where the file system passes
// such locks to its server. Where the file system refuses such locks, a lock file beside
// the file stands for it (lockfile.h), named from the file's resolved path (none where the
// file is bound alone onto a name of another folder), with the mark on the file itself,
// which keeps out a writer that reaches it by another name from wherever it runs, and the
// claim of this host on the file, which keeps out one of this host's network namespace
// where the file system keeps no marks (taken in this order, let go in the other); they go
// with release() or the object, and a process that ends without either leaves the lock
// file and the mark to be taken over.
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
  bool held() const { return fd_ >= 0 || refused_; }
  // True while the guards of lockfile.h stand for the lock (the file system refused record
  // locks): a writer that reaches the file by a name in another directory (a hard link)
  // takes a lock file of its own, and one given the file by a bind mount of it none, and
  // only what the file itself records tells it of this one.
  bool byLockFile() const { return refused_; }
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
  // machine's first PID namespace, from a look at that process alone (wordFactsOf): held,
  // the lock keeps the file open, so that another process sees that this one writes it.
  WordFacts wordFacts(int32_t word) const { return wordFactsOf(fd_, word, marked_, takenFrom_); }

 private:
  int fd_ = -1;
  bool refused_ = false;  // record locks refused by the file system: the guards stand in
  std::string lockFile_;  // with them, the lock file held (none for a file bound alone)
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

// What a take of the lock of the file open on FD, by the name NAME, would meet, taking and
// changing nothing (the lock command): the take's own steps in its order, each judged as
// the take judges it. The record lock; where it is free, the live writer of a lock file or
// mark of this file that keeps a record lock's take out; where it is refused, the guards
// (lookAtGuards), then the claim of this host. ANSWER: FREE where the take would be had
// (the word is judged next, as the open judges it: gatherWordFacts with MARKS and TAKEN,
// then judgeWord), BUSY where a live writer keeps it out, IN DOUBT where it would be
// refused.
enum class LockAnswer { Free, Busy, InDoubt };
struct LockLook {
  LockAnswer answer = LockAnswer::Free;
  RecordLock record = RecordLock::Unknown;
  int recordError = 0;      // why the record lock cannot be looked at
  long lockFileWriter = 0;  // record lock free: the live writer that keeps the take out
  GuardsLook guards;        // record locks refused: the guards as the take meets them
  bool claimHeld = false;   // and the claim of this host, held by another process
  bool marks = false;       // the writer would hold the mark: the file system keeps marks
  LineTaken taken;          // the writer whose lines the take would take over
};
LockLook lookAtLock(int fd, const std::string& name);

// In the child of a fork: every lock held closes its copy of the descriptor without
// unlocking (FileLock::dropCopy), since the lock is the parent's and goes with it.
void dropFileLockCopies();

}  // namespace kvr::io
