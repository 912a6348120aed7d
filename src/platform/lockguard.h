// SPDX-License-Identifier: MIT
// The judgement of one guard of a file's write lock (a lock file, the mark on the file, or
// the breaker of either: lockfile.h; the whole lock: filelock.h) from the facts read of it,
// apart from their reading, so that the take of the lock and the look at it (the lock
// command) judge alike, and each case is a row of a table:
//   facts                                                  step
//   nothing has the name                                   TAKE: make it
//   something else than a regular file (a link, a          REFUSE, NOT A LOCK FILE: never
//   directory, ...), or it cannot be read                  followed; remove it by hand
//   no line that names a holder                            REFUSE, NAMES NOBODY: nobody can
//                                                          be asked; remove it by hand
//   this very process's line, naming this file             AGAIN: left by a release of it
//                                                          that failed; removed
//   its holder cannot be told to be gone (another host, a  REFUSE, HOLDER UNKNOWN: where to
//   container seen from the machine, ...)                  look, and the step that lifts it
//   a breaker whose holder runs with this file open, or    BUSY: it takes the dead holder's
//   whose open files cannot be seen                        place over
//   a breaker whose holder runs without this file open     TAKE OVER: left by a copy, or by
//                                                          a take that has ended (a take
//                                                          keeps the file open throughout)
//   a line of a live holder that names this file (or no    BUSY: the file is being written
//   file: older releases), or whose holder has this file
//   open
//   a live holder's line that names another file, the      TAKE OVER, COPY: carried here by
//   holder this very process, or one that runs without     a copy made while it wrote
//   this file open, the file named of this file's device
//   any other live holder's line that names another file   REFUSE, ANOTHER FILE: a file of
//                                                          another device may be this one
//                                                          through another mount
//   its holder certainly gone                              TAKE OVER
//   TAKE OVER where this process may not remove it (a      REFUSE, CANNOT LIFT: who can
//   sticky directory, another user's file)                 lift it, and how
#pragma once

#include "platform/procfacts.h"

namespace kvr::io {

// What was found at a guard's name.
enum class Found { Missing, Regular, Link, Directory, Other, Unreadable };

// Whether the holder a line names still runs.
enum class Life { Gone, Alive, Unknown };

// The facts of one guard as read.
struct GuardFacts {
  Found found = Found::Missing;
  bool breaker = false;       // a breaker: its holder takes a dead holder's place over
  bool named = false;         // its line names a holder
  bool own = false;           // the line is this very process's, naming this file
  Life life = Life::Unknown;  // of the holder named
  // Of a live holder: the line names another file than this one; the holder is this very
  // process; what it has open of this file; the file named is of this file's device.
  bool namesOther = false;
  bool holderIsSelf = false;
  OpenFiles open = OpenFiles::Unseen;
  bool sameDevice = false;
  bool mayRemove = true;      // this process may remove the guard, as a takeover does
};

enum class GuardStep {
  Take,      // nothing stands: the guard is made
  Again,     // this process's own line, left: removed, and the guard asked for again
  Busy,      // a live writer holds it (or takes it over)
  TakeOver,  // its holder no longer holds it: removed under the breaker, and made anew
  Refuse,    // it cannot be judged or lifted from here: the take is refused with the step
};

enum class GuardRefusal { None, NotALockFile, NamesNobody, HolderUnknown, AnotherFile, CannotLift };

struct GuardVerdict {
  GuardStep step = GuardStep::Take;
  GuardRefusal refusal = GuardRefusal::None;
  bool copy = false;  // TAKE OVER of a live holder's line that a copy carried here
  friend bool operator==(const GuardVerdict&, const GuardVerdict&) = default;
};

// The judgement of the table above.
GuardVerdict judgeGuard(const GuardFacts& facts);

}  // namespace kvr::io
