// SPDX-License-Identifier: MIT
// What the sources of the lock files and marks (lockfile.h) share, for them alone: the line
// of a holder (who it names, where it is put, how it is read, made and removed), a guard
// read and judged (lockguard.h), and the texts of the refusals that more than one of them
// writes. lockline.cpp holds the line and the life of its holder, lockrefusal.cpp the
// refusals, lockfile.cpp the take and the release, locklook.cpp the look.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/lockguard.h"
#include "platform/lockword.h"

namespace kvr::io::lockline {

// What tells a process apart on this host; "-" for a part that cannot be read. With it,
// where known, the file its line guards (the index file, of a lock file as of a mark), by
// device and inode: a copy of the file made while it was written carries the line and the
// attribute or side file beside it that names that file, and only these tell that it
// names another file.
struct Identity {
  long pid = 0;
  std::string host;
  long long start = -1;
  std::string boot;
  std::string pidns;
  bool guards = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

// A lock file as it was found.
struct Holder {
  Identity who;
  bool named = false;  // the file holds one whole line that names a holder
  bool full = false;   // with its boot and PID namespace (files of older releases lack them)
  std::string unread;  // why it names none: what the refusal says of it
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::string text;
};

// This process, as the writer of the file open on FD (none where FD is below 0).
Identity self(int fd = -1);

// "dev:ino" of the file a line guards.
std::string fileWord(const Identity& who);

// The line of ME, in the five words every release reads: the file it guards goes into an
// attribute beside it (kLockFileGuards, kWriterMarkFile), which older releases pass by. A
// sixth word would make an older release refuse the lock of a killed writer as no lock
// file it can read, where it would take it over.
std::string holderText(const Identity& me);

// True for a part of a line that could be read: neither empty nor "-".
bool known(const std::string& part);

// Reads the lock file PATH without following a symbolic link at its name, with the file its
// line guards from the attribute GUARDS (nullptr: none, and no side file read either) or,
// where that gives none, from the side file beside it.
Found readHolder(const std::string& path, Holder& h, const char* guards = nullptr);

// True unless WHO's line names another file than ME's: one that names none (an older
// release's line, or one whose file word is missing) is taken for this file's.
bool namesThisFile(const Identity& who, const Identity& me);

// How many times a read or a removal of a mark that fails is tried.
inline constexpr int kTransientTries = 3;

// Where a writer's line is put: a lock file by its path (FD -1), or the mark of the file
// open on FD, an extended attribute of that name. Both are made only where nothing has
// the name, read and removed the same way.
struct Place {
  int fd = -1;
  std::string name;  // the lock file's path, or the attribute's name
  std::string file;  // the marked file's name, for the refusals
  // The attribute that names the file a line here guards (kLockFileGuards of the lock
  // file, which has its side file too, kWriterMarkFile beside the mark), or nullptr where
  // none is kept (the breakers).
  const char* guards = nullptr;
  bool mark() const { return fd >= 0; }
};

// True for the errno with which a file system says that it keeps no extended attributes
// of the user's namespace.
bool attributesRefused(int error);

// Makes PLACE holding TEXT where nothing has it yet, naming WORD (empty: none) as the file
// it guards: 0, or the errno of the failure (EEXIST when something has it). A mark's file
// is named once the mark is held, never before: a writer that does not hold it would
// write over the holder's word. The word is the marked file's own, the same for every
// writer that reaches it by the same mount; one left by a writer that ended names the
// same file, and one that a copy carried names the original, which is what tells a copy.
int makeAt(const Place& at, const std::string& text, const std::string& word);

// Reads PLACE into H: a mark is always a regular file's, or missing.
Found readAt(const Place& at, Holder& h);

// Removes PLACE when it still holds what H read: 0, or the errno of a removal that failed.
// A mark's file word goes first, while the mark still keeps every other writer from
// setting its own: left, it would stand beside the next holder's line until that holder
// named its file.
int removeAtIfSame(const Place& at, const Holder& h);

// Removes PLACE, whatever it holds.
void removeAt(const Place& at);

// The directory of the lock file PATH, with its closing slash ("." where PATH names none).
std::string directoryOf(const std::string& path);

// A scratch file beside a lock file: its path, and the namespace and the process its
// name gives.
struct Scratch {
  std::string path;
  unsigned long long ns = 0;
  long pid = 0;
};

// The scratch files of the lock file LOCK and of its breaker, as its directory lists them.
std::vector<Scratch> scratchFilesOf(const std::string& lock);

// The scratch files beside the lock file LOCK that a process killed while it put a line in
// place left: removed where their line names a holder certainly gone, or, without a whole
// line, where they are older than a live writer keeps one.
void clearScratchFiles(const std::string& lock, const Identity& me);

// What a takeover killed on its way may have left beside PLACE: its breaker, where it
// names a holder certainly gone (or this very process), and where PLACE is a lock file,
// the scratch files of both. Asked once PLACE is taken, so that the next writer leaves
// none of them behind.
void clearLeftovers(const Place& at, const Place& breaker, const Identity& me);

// A guard read and judged (lockguard.h): its facts, the step, and the holder's id as this
// process sees it.
struct Judged {
  GuardFacts facts;
  GuardVerdict verdict;
  long seenAs = 0;
};

// Judges PLACE (a BREAKER or not) as read (FOUND, H) by ME, whose line is OWN. A live
// holder's line that names another file (or a breaker's) is judged by what its holder has
// open of this file: a copy's line taken for this file's would refuse the copy's writer
// until the original's ended; a line of this file taken for a copy's would admit a second
// writer. MAY_REMOVE false where a removal of it was refused.
Judged judgeAt(bool breaker, Found found, const Holder& h, const Identity& me,
               const std::string& own, bool mayRemove = true);

// The line a take of PLACE took over, of the holder H.
LineTaken lineOf(const Holder& h, const Identity& me);

// The name of the claim of this host on the file open on FD, in the abstract namespace
// (without its leading zero byte); empty where the file cannot be asked.
std::string claimName(int fd);

// How the refusals name PLACE, and the step that removes it by hand.
std::string shown(const Place& at);
std::string removal(const Place& at);

// Where the line H names another file than this one's (ME's), what a refusal adds of it:
// "; its line names another file than this one (...): ..."; else empty.
std::string anotherFile(const Holder& h, const Identity& me);

// The refusal for a lock file that cannot be made, after ERROR.
std::string cannotMake(const std::string& subject, bool mark, int error);

// The refusal of J, of PLACE as read (FOUND, H); ERROR the failure of its read (a mark
// that cannot be read) or of a removal refused.
std::string refusalOf(const Judged& j, const Place& at, Found found, const Holder& h,
                      const Identity& me, int error = EPERM);

}  // namespace kvr::io::lockline
