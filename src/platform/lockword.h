// SPDX-License-Identifier: MIT
// The judgement of a writer's process id that a file records (the model's word 18), once
// a new writer has won the file's lock: whether the process that wrote the id still
// writes, as far as the processes of this machine can tell (the whole lock: filelock.h).
//
// A process id is one of its PID namespace: a writer in a container records its id there,
// which names another process of the machine (or none) in every other namespace. Every
// process of the machine has one id in each namespace from its own up to the machine's
// first, and the last of them (the NSpid line of /proc/PID/status, which every user may
// read) is the id it records. So the processes that may have recorded the word are those
// whose last id is the word; only a process of the machine's first PID namespace sees them
// all. The judgement is a function of the facts gathered in one walk of the machine's
// processes (gatherWordFacts), apart from it, so that each case is a row of a table:
//   facts                                              judgement
//   a record lock won                                  word 0: free; else taken over (a
//                                                      record lock is let go with its
//                                                      holder, however it ended)
//   no marks kept, another process seen with the file  BUSY, naming it (a writer that has
//   open for writing                                   not written the word yet, or one
//                                                      that wrote it in another namespace)
//   a process whose own id is the word, seen with the  BUSY, naming it
//   file open for writing
//   word 0                                             free
//   word below 0 (names no process)                    taken over
//   not every process of the machine listed (a         IN DOUBT: refused, the step that
//   container; a /proc that hides other users'        clears it named
//   processes) or read (ids that cannot be read)
//   a process whose own id is the word, started before IN DOUBT (another user's process:
//   the file's last write, its open files unseen       its open files cannot be seen)
//   every other process whose own id is the word       taken over (where one runs, the
//   started after the file's last write, seen without  notice says that its process does
//   the file open for writing (a reader), or holding   not write the file, not that it
//   no files (one that ended and is not yet reaped, a  ended)
//   thread of the kernel), or none
// This process itself is never the word's writer: it has just won the file's lock, and
// an id of its own in the word was left by an earlier run of it that ended. The mark on the
// file (lockfile.h) says only that no writer of this library holds the file now: a writer
// of a release without marks, or of another machine, makes none; it does not decide. What
// the walk reads of each process is read by procfacts.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/procfacts.h"

namespace kvr::io {

// A process other than this one whose id in its own PID namespace is the word.
struct WordProcess {
  int32_t pid = 0;            // its id as this process sees it
  bool startedAfter = false;  // started after the file's last write: it cannot have written it
  OpenFiles file = OpenFiles::Unseen;
  bool writing = false;       // with FILE open: one of its descriptors of it is open to write
};

// Another process seen with the file open for writing: none, or not every one's open
// files could be seen.
inline constexpr int32_t kNoOtherWriter = 0;
inline constexpr int32_t kOtherWriterUnseen = -1;

// The facts the judgement of a word rests on.
struct WordFacts {
  bool lockFile = false;         // a lock file won the lock (record locks refused)
  int32_t word = 0;              // the word as the file holds it
  int32_t self = 0;              // this process's id
  bool marksKept = false;        // this writer holds the mark on the file
  bool firstNamespace = false;   // this process runs in the machine's first PID namespace
  bool everyProcessListed = false; // /proc listed every process of the machine to this one
  bool everyProcessSeen = false; // the own id of every process of the machine was read
  std::vector<WordProcess> named;       // the other processes whose own id is the word
  int32_t otherWriter = kNoOtherWriter; // gathered where no marks are kept
};

enum class WordJudgement {
  Free,      // the word names nobody: the writer writes it
  TakeOver,  // its writer certainly no longer writes: taken over, with a notice
  Busy,      // a live writer: PROCESS names it
  InDoubt,   // nothing here tells whether its writer still writes: refused
};

// Why a word is in doubt.
enum class WordDoubt {
  None,
  Container,     // this process runs in a PID namespace other than the machine's first
  Hidden,        // /proc does not list every process of the machine to this one (it is
                 // mounted with hidepid, or is another PID namespace's)
  IdsUnread,     // the ids of some processes of the machine cannot be read from here
  UnseenFiles,   // PROCESS, whose own id is the word, is another user's and runs since
                 // before the file's last write
};

struct WordVerdict {
  WordJudgement judgement = WordJudgement::Free;
  int32_t process = 0;  // BUSY: the writer; IN DOUBT for UnseenFiles: the process
  WordDoubt doubt = WordDoubt::None;
  // TAKEN OVER: a process whose own id is the word runs, seen without the file open (the
  // writer of a copy made while the model was written, or the id given again), so that
  // the notice must not say that the word's writer ended.
  bool running = false;
};

// The judgement of the table above.
WordVerdict judgeWord(const WordFacts& facts);

// The line a take of the lock took over, of a holder gone (or a copy's): its process id,
// and whether it named this machine, this boot and the machine's first PID namespace, where
// a process's id is its own id. PID 0: none taken over.
struct LineTaken {
  long pid = 0;
  bool ofTheMachine = false;
};

// The facts of word WORD of the file open on descriptor FD (a lock file won the lock;
// MARKS_KEPT when this writer holds the mark), from one walk of the machine's processes
// where the word names a process, or no marks are kept (then every process's open files
// are looked at too); no walk otherwise (FileLock::wordFacts keeps the facts of a walk for
// the open that follows its look: filelock.h).
// Where TAKEN, the line the take took over, named the word's writer in the machine's first
// PID namespace (wordLookedUp), that writer's word is its id there: the process of that id
// is looked at alone (its own id, whether it runs, what it has open), and the ids of the
// other processes are not searched.
WordFacts gatherWordFacts(int fd, int32_t word, bool marksKept, const LineTaken& taken = {});
// True where TAKEN named the writer of WORD in the machine's first PID namespace, so that
// gatherWordFacts looks at the process of that id alone.
bool wordLookedUp(int32_t word, const LineTaken& taken);

// How many walks of the machine's processes this process has made: for the tests, which
// hold an open to one.
int64_t processWalks();

}  // namespace kvr::io
