// SPDX-License-Identifier: MIT
// The write lock of a file where the file system refuses record locks (fcntl answers
// EINVAL, ENOSYS, ENOLCK or EOPNOTSUPP, as some cluster file systems do): a lock file
// beside it, "<file>.lock", holding one line that tells its holder apart from every other
// process of this host: "pid host start boot pidns", the start being the process's start
// time (so that a process id used again is not taken for the holder), boot the kernel's
// boot id and pidns the PID namespace of the holder (so that a process of another
// container, which may carry the same id, is not taken for it). The lock file is there
// whole or not at all: its line is written into a file of a name of its own beside it
// ("<file>.lock.<pid namespace>.<pid>.<random>", made with O_EXCL), which is then linked
// to the lock file's name (a link never replaces what has the name, which such file systems
// keep atomic, as they keep O_EXCL) and removed. A process killed on the way leaves at most
// that scratch file, which holds nobody off; the next writer that takes the lock over, or
// finds a breaker (below) left, removes every scratch file whose line names a holder
// certainly gone, or, empty, whose maker of its own PID namespace is gone (or, of another,
// that is older than a minute), and a breaker that names a holder certainly gone. Where the file
// system makes no hard links the lock file is made with O_EXCL and written in place; a writer
// killed between the two then leaves it empty, and one that looks meanwhile finds it so: both are
// answered as any lock file that names nobody.
//
// A copy of the file made while it is written carries the writer's lines: with its
// attributes (cp -a, rsync -aX, tar --xattrs) the mark, and copied with its directory, the
// lock file, with attributes or without (cp -r, rsync -a, tar without --xattrs, or onto a
// file system that keeps none). So each line also names the file it guards, by device and
// inode ("dev:ino", decimal), as the lock's owner knows it from the open file. The name goes
// beside the line, not into it: every release reads only lines of three or five words, and
// refuses any other as no lock file, so a sixth word would keep an older release from taking
// over the lock of a writer of this one that was killed. Where each lies:
//   line of    file word                        set                        removed
//   lock file  attribute kLockFileGuards of     on the file before it is   with the lock file
//              the lock file                    put in place
//              side file "<file>.lock.guards"   once the lock file is      at the release,
//              (kGuardsFileSuffix), holding     held, before the mark,     before the lock
//              "dev:ino" and a newline          whole (a scratch renamed)  file
//   mark       attribute kWriterMarkFile of     once the mark is held      before the mark
//              the marked file
// The side file is read only where the lock file's attribute gives its line no file word:
// a copy without attributes drops the attribute and carries the side file. Older releases
// pass it by: it is no lock file, breaker or scratch file of theirs. Its value is the
// file's own, the same for every writer of that file, so one that a writer killed
// meanwhile left beside the same file names it still, and a copy's names the original,
// which is what tells the copy. Where no file word can be read (a file system that keeps
// no attributes and a writer killed before its side file, a writer killed between the mark
// and its word, a damaged word) the line names no file; a line of six words, as the release
// before this one wrote, still names its file itself. A line found with another file than
// the one it names is a copy's only where that is certain: its holder runs on this machine
// without this file open, and the file it names is of this file's device (a file of another
// inode there is another file; through another mount the same file may show another
// device). It is then taken over as a dead holder's is, and the take says so. A holder that
// has this file open keeps it; where it cannot be told (its open files unseen, another
// device, another host), the take is refused with a text that says the line names another
// file and how to check. Lines of older releases name no file, and are judged as before; a
// file word of a mark that an older release's writer took over stays beside its line,
// naming the same file (or a copy's original), which judges that line as it should be.
//
// A holder is judged gone only when it certainly is: its boot id is not this boot's (the
// machine was started again since), or it shares this process's boot and PID namespace
// and no process has its id (or another process has it since), or, seen from the
// machine's first PID namespace, it is of a namespace below it (a container's), /proc
// shows this process every process (procListsEveryProcess: no hidepid hides another
// user's) and no process of that namespace has its id and start. Its lock file is then taken over; a live
// holder of a container, so found, keeps it (kIosLocked, named by its id here). A holder
// that cannot be asked whether it lives (on another machine; on the machine, asked from a
// container; in another container; in a container whose processes this user may not see),
// or whose file does not say, refuses the take with a text that says where it runs, how to
// see there whether it still runs and the step that lifts it. A lock file that names no holder
// (empty, cut short, longer than one short line, or a line that is not "pid host start [boot
// pidns]" with a positive pid) names nobody who could be asked, and this library never leaves one
// so: the take is refused with a text that names it and says to remove it by hand when no
// writer of the model runs. A takeover runs under a second lock file, "<file>.lock.break",
// put in place and judged the same way, so that of two processes that found the same
// dead holder only one removes its file.
//
// The lock file is named from the file itself, not from the name it was opened by: its
// directory and name with every symbolic link resolved, as an absolute path. Every writer
// that reaches the file through a symbolic link, a linked directory or a relative name
// from another working directory therefore finds the same lock file, and the release
// finds it whatever the working directory is by then. A second name that is a hard link
// in another directory shares no lock file; a bind mount of the file's directory reaches
// the same one through the mount. A file bound alone onto a name of another folder (a bind
// mount of the one file, as a container is given single files: os::mountedAlone) has no
// lock file at all: beside its mount point no writer by the file's own name would meet it,
// nor the look on the machine, and it would stay there after a kill, in a folder the
// container's writer may not even write. That writer's guards all lie on the file itself
// or with its process: the mark, the claim and the word, which keep out every other writer
// as they keep out one by a hard link; the lock command on the machine finds and lifts
// them there. The guards of the lock, their order, what each sees and the step each
// refusal names: filelock.h, which tells the whole lock.
//
// Neither name is ever followed: a symbolic link, a directory or anything else than a
// regular file at either is refused with a text naming it. Where a lock file cannot be
// made (a directory this process may not write, no space, no quota) the take is refused
// with a text that names the file, the reason and what clears it.
//
// What a holder is judged by of /proc (a process's state and start, its ids, what /proc
// lists to this process) is read by procfacts.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/lockword.h"

namespace kvr::io {

// True for the errno with which fcntl says that the file system has no record locks.
bool locksRefused(int error);

// The lock file of the file open on descriptor FD by the name PATH: the file's resolved
// absolute path and ".lock". Where the file cannot be found again by a resolved name (a
// directory on the way that may not be read, a name gone meanwhile), PATH made absolute.
// A file bound alone (os::mountedAlone) is given none by its writer.
std::string lockFileOf(int fd, const std::string& path);
// That name without ".lock": the file's own absolute name, every link resolved, as a
// refusal names it for a user who looks at it from elsewhere.
std::string resolvedName(int fd, const std::string& path);

// The claim of this host on the file open on descriptor FD, beside its lock file: a socket
// bound to a name of the abstract namespace made from the file's device and inode, which
// no file system keeps and the kernel lets go with the process however it ends. Every
// writer of this host that reaches the file, by whatever name, asks for the same name,
// and only one has it. Answers the socket, which holds the claim until it is closed;
// kClaimHeld when another process of this host holds it; kClaimNone when no such socket
// can be had here (then the lock file and the model's own word decide).
inline constexpr int kClaimHeld = -1;
inline constexpr int kClaimNone = -2;
int claimOnHost(int fd);

// Takes the lock file LOCKFILE of the file open on FD (none where FD is below 0; its line
// then names no file): kIosOk taken; kIosLocked when a live holder of this host and PID
// namespace keeps it (or such a process is taking over a dead one's), HOLDERID then that
// process's id (0 when the rounds ran out without one to name); kIosOpenError when it
// cannot be had, with REFUSAL saying why and what clears it (the lock file's name, the
// reason, the remedy): it cannot be made, something else than a regular file has its
// name, its holder cannot be asked, it names no holder, or a live holder's line names
// another file and it cannot be told whether it is a copy's. HOLDERID is 0 unless the
// answer is kIosLocked. COPYOF, where the take took over a copy's line (one that names
// another file, of a holder that runs without this file open), that holder's id; else 0.
// FROM the line taken over, where the take had the lock so.
int32_t takeLockFile(const std::string& lockFile, int fd, std::string& refusal, int32_t& holderId,
                     int32_t& copyOf, LineTaken* from = nullptr);

// Removes LOCKFILE when it holds OWN_LINE, this very process's (ownLockLine).
void releaseLockFile(const std::string& lockFile, const std::string& ownLine);

// The mark of the writer on the file itself: an extended attribute of the file open on
// descriptor FD, made only where none stands (XATTR_CREATE) and holding the lock file's
// line. Every process that reaches the file, by whatever name, from whatever mount, PID
// or network namespace, and from every machine that shares a file system keeping such
// attributes, sees the same mark: of two writers only one makes it. It is judged and
// taken over as a lock file is (under the mark ".break"), and a refusal names the command
// that removes it by hand.
inline constexpr char kWriterMark[] = "user.kvr7dbio.lock";
// Takes the mark of FD's file, FILE naming it in the refusals: the answers of
// takeLockFile; KEPT true when this process now holds it. A file system that keeps no such
// attributes answers kIosOk with KEPT false: there the lock file, the claim of this host
// and the model's own word decide.
int32_t takeFileMark(int fd, const std::string& file, std::string& refusal, int32_t& holderId,
                     bool& kept, int32_t& copyOf, LineTaken* from = nullptr);
// The line this process puts into the lock file and the mark of the file open on FD, which
// tells it apart from every other process: "pid host start boot pidns", as every release
// reads it.
std::string ownLockLine(int fd);
// The attributes that name the file the line of a lock file and of a mark guards, "dev:ino"
// (decimal, as fstat of the writer's open file gives them): one of the lock file itself, and
// one of the marked file beside its mark.
inline constexpr char kLockFileGuards[] = "user.kvr7dbio.guards";
inline constexpr char kWriterMarkFile[] = "user.kvr7dbio.lock.file";
// The side file beside a lock file, "<file>.lock.guards", holding "dev:ino" and a newline:
// the file the lock file's line guards where its attribute is not kept. No scratch file of
// the lock ("<file>.lock.<digits>...") has such a name, so no release removes it as one.
inline constexpr char kGuardsFileSuffix[] = ".guards";
// The words of a refusal whose line names another file than the one it guards.
inline constexpr char kNamesAnotherFile[] = "names another file than this one";
// True when the mark of FD's file holds another line than OWN_LINE (this process's): another
// writer's, made once this one's was removed. A mark that cannot be read (after a few
// tries) or that is gone is no evidence of another writer: false.
bool fileMarkTakenOver(int fd, const std::string& ownLine);
// The words of a refusal whose holder cannot be judged from where the writer runs.
inline constexpr char kCannotBeTold[] = "cannot be told from here to be gone";
// Where REFUSAL, of the lock file, says that its holder cannot be judged from here or that
// its line names another file, and a mark stands on FD's file (FILE naming it) whose
// holder cannot be judged from here either, or that names nobody: "; the mark ... stands as
// well, naming process N: what lifts the lock file lifts it (or remove the mark by hand
// ...)", so that the refusal's reader knows both at once; else empty. The take and the
// look add it alike.
std::string markAlsoStanding(int fd, const std::string& file, const std::string& refusal);
// Removes the mark of FD's file when it holds OWN_LINE, trying a failed removal again.
// Answers 0 when no mark of this process stands now, else the errno of the read or the
// removal that failed: the mark stands, naming this process, until it has ended.
int releaseFileMark(int fd, const std::string& ownLine);

// One guard of a file's lock as a look from outside every writer finds it (the lock
// command): how the refusals name it, what it says of the process it names, and that
// process's id as this process sees it (0 where it names none).
enum class GuardLife {
  Missing,   // not there
  Alive,     // its holder runs: the model is being written
  Gone,      // its holder has certainly ended: the next writer takes it over
  Unknown,   // its holder cannot be told from here to be gone: SAYS names the step
  Nobody,    // it names no holder, or is not a lock file of this library: SAYS names the step
  Leftover,  // a scratch file of a writer killed while it put its line in place
};
struct GuardSeen {
  std::string name;
  GuardLife life = GuardLife::Missing;
  long pid = 0;
  std::string says;
};
// The guards of the lock of FD's file (FILE naming it; FD below 0: no mark looked at;
// LOCKFILE empty: none, as a file bound alone has none) as a
// take of it would meet them, taking nothing (the lock command), each judged as the take
// judges it (lockguard.h): the lock file LOCKFILE, then the mark, each with its breaker
// where it is to be taken over, up to the first that keeps the take out (ALIVE) or refuses
// it (UNKNOWN, NOBODY; also a lock file that this user could not make); then what stands
// beside and holds nobody off (LEFTOVER: a breaker of a lock not to be taken over, scratch
// files). DECIDED where one kept the take out or refused it; FROM_LOCK_FILE and FROM_MARK
// the lines the take would take over.
struct GuardsLook {
  std::vector<GuardSeen> seen;
  bool decided = false;
  LineTaken fromLockFile;
  LineTaken fromMark;
};
GuardsLook lookAtGuards(int fd, const std::string& file, const std::string& lockFile);

// True where another process of this host's network namespace holds the claim on the file
// open on FD (claimOnHost), as /proc/net/unix lists the sockets; false where none does or
// the list cannot be read (the take then asks for the claim itself).
bool claimHeldOnHost(int fd);

// True when the file system of FD's file keeps the writers' marks (extended attributes of
// the user's namespace): a writer there holds one.
bool marksKeptOn(int fd);

// The process, as this one sees it, that holds the lock of FD's file (FILE naming it) by
// the lock file LOCKFILE or the mark, and runs with this file as the file its line
// guards: a writer on a file system that refused it record locks, where this process was
// granted one (the same files reached through two mounts, only one of which passes record
// locks on). 0 where none is certainly such a writer: a line that cannot be judged from
// here, or names another file, is left to the writers that judge lock files.
long liveLockFileHolder(int fd, const std::string& file, const std::string& lockFile);

// Where this process runs in a container (a PID namespace other than the machine's first),
// how the file FILE (this process's absolute name of it) is found on the machine itself,
// for a step that is to be taken there: " (FILE is this container's name of the file: on
// the machine it is PATH within the file system SOURCE, device MAJOR:MINOR, inode N: ...)",
// from this container's own mount table; empty on the machine, or where it cannot be told.
std::string nameOnTheMachine(const std::string& file);

}  // namespace kvr::io
