// SPDX-License-Identifier: MIT
// The write lock of a model's files, told whole: one writer at a time writes a model (its
// index file NAME.M71 and its data file); readers are never kept out. Each header named
// keeps the detail of its own part.
//
// 1. Asked for. A writer's open asks for the lock once the index file is open and before
//    its page 1 is read (askWriteLock, dbhold.h; FileLock::take, below), and judges word 18
//    of index page 1, the id of the model's last writer, once the lock is won. It answers
//    0 admitted, 272 a live writer holds the model (named where it can be), or 275 what
//    stands cannot be judged from here (the text names where to look and the one step that
//    clears it). A refusal writes nothing.
//
// 2. The record lock. Where the file system grants record locks, a lock of the open file
//    description over the whole index file is the lock: every writer asks for it, by every
//    name, from every namespace and, where the file system passes such locks on, from every
//    machine; it goes with its holder however that ends, so a word 18 found under a free
//    record lock is a writer's that ended, taken over with a notice. A writer whose file
//    system refused it record locks (the same files reached through another mount) holds
//    the guards below instead: while it runs, the record lock's take is refused too
//    (liveLockFileHolder, lockfile.h).
//
// 3. The guards. Where the file system refuses record locks (fcntl answers EINVAL, ENOSYS,
//    ENOLCK or EOPNOTSUPP), these stand for the lock, taken in this order and let go in the
//    other; each keeps out a second writer that it sees alive (272, naming it), and each
//    refusal of one it cannot judge (275) names the one step that lifts it:
//      guard         sees writers                      does not see        refusal's step
//      lock file     by every name that resolves to    other names of the  remove the lock file
//      NAME.M71.lock the same path, from this host's   file                by hand (its holder
//      (lockfile.h;  PID namespace                                          of another host or
//      none for a                                                           PID namespace, or
//      file bound                                                           none named)
//      alone)
//      mark          by every name, from every         file systems that   remove the mark by
//      (attribute    namespace and every machine       keep no extended    hand, with the
//      user.kvr7dbio sharing the file system           attributes          command it names
//      .lock of the
//      index file)
//      claim of host by every name, from this host's   other network       (none: a live
//      (claimOnHost) network namespace                 namespaces          holder, wait)
//      model's word  the processes whose own id, in    processes of other  a process that may
//      (lockword.h)  any PID namespace, is the word,   machines; from a    live: open the model
//                    with the file open to write it;   container, those    once as root on the
//                    where no marks are kept, any      of other            machine itself
//                    process seen with it so           namespaces          (kvr7lock --take)
//    A lock file, a mark, and the breaker under which either is taken over each hold one
//    line naming its holder, "pid host start boot pidns", with the file it guards beside it
//    (lockfile.h). Each is judged by one function of what was read of it (judgeGuard, whose
//    table is in lockguard.h): made where nothing stands; a live holder's keeps the writer
//    out; a holder certainly gone, or a copy's line (its holder runs without this file
//    open), is taken over under the breaker; what cannot be judged from here, or may not be
//    removed by this user, refuses. The word is judged by one function of the facts of one
//    walk of /proc (judgeWord, whose table is in lockword.h; the facts of /proc are read by
//    procfacts.h): taken over only where its writer certainly no longer writes, refused
//    where that cannot be told (from a container, where /proc hides other users'
//    processes, for another user's process that runs since before the last write). A fact
//    that could not be read is never evidence that a writer ended.
//
// 4. While the run writes. Every write of an index page first reads word 18 from the file
//    (the guard of the word, dbpage.h: indexHeaderOnDisk, lockStillThisRuns): where it
//    names another process, or, under the guards, index page 1 or the head of data page 1
//    is no longer what this run last wrote or read of it (the watch), the run writes
//    nothing more and stops with 272, listing none of its load cases. Every dataset and
//    the close ask the same first, and the close asks the mark too (FileLock::stillOwn).
//
// 5. The look. The lock command (kvr7lock MODEL) meets the take's steps in its order,
//    taking and writing nothing (lookAtLock, below), judges each with the take's own
//    functions, and then the word as the open does: its answer, 0, 1 or 2, is what a writer
//    of the user who runs it, from where it runs, would meet (0, 272 or 275). With --take
//    it opens the model as a writer does and lets it go.
//
// 6. The takeover. A writer admitted over a word or guards that a writer which ended left
//    writes "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER" and puts right what that run
//    left half done (dbopen.h). The lines this release writes hold the five words every
//    release reads, so that an older release takes over a killed writer's lines of this
//    one, and this one an older one's.
//
// 7. What none of them sees: where the file system keeps no marks, a writer of another
//    machine that reaches the file by another name; and two writers of containers of their
//    own network and PID namespaces that reach the file by other names, or each by a bind
//    mount of the file, at the same moment: each checks the word before every write of the
//    index file (4) and stops once it names another, but two ids alike in two containers
//    look the same. A writer that takes the model over and ends without storing anything
//    while this run is inside its write of index page 1 leaves no trace for the watch.
//
// This header: the record lock and the order of the guards (FileLock), the look
// (lookAtLock), and what the last take of a file in this process learnt (the line it took
// over, the facts of the word), for the take and the ask that follow.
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
  std::string file_;      // with them, the file's resolved name
  std::string lockFile_;  // the lock file held (none for a file bound alone)
  int claim_ = -1;        // with it, the claim of this host on the file (claimOnHost)
  bool marked_ = false;   // and the mark on the file (takeFileMark), where it is kept
  std::string ownLine_;   // the line of this process in both (ownLockLine)
  std::string refusal_;
  int32_t holder_ = 0;
  int32_t copyOf_ = 0;
  LineTaken takenFrom_;   // the line the take took over, of the lock file or the mark
  int markLeftError_ = 0;     // the last release left the mark, after this errno
  std::string markLeftFile_;  // and the file it was left on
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
