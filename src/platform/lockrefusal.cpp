// SPDX-License-Identifier: MIT
// The refusals of a lock file or a mark: what stands, why the take cannot judge or lift it,
// and the step that clears it.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fsys.h"
#include "platform/lockfile.h"
#include "platform/lockline.h"
#include "platform/procfacts.h"

namespace kvr::io {

std::string nameOnTheMachine(const std::string& file) {
  if (inFirstPidNamespace()) return {};
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  std::string point, root, source;
  // The mount whose mount point holds FILE, the deepest (the last of equal depth: mounted
  // over the others).
  for (const os::Mount& mount : os::mountTable()) {
    const std::string& at = mount.point;
    const bool holds = at == "/" || file == at ||
                       (file.size() > at.size() && file.compare(0, at.size(), at) == 0 &&
                        file[at.size()] == '/');
    if (!holds || at.size() < point.size()) continue;
    point = at;
    root = mount.root;
    source = mount.source;
  }
  if (point.empty()) return {};
  std::string within = file.substr(point == "/" ? 0 : point.size());
  if (root != "/") within = root + within;
  const std::string inode = std::to_string(static_cast<unsigned long long>(st.st_ino));
  return " (" + file + " is this container's name of the file: on the machine it is " + within +
         " within the file system " + source + ", device " + std::to_string(major(st.st_dev)) +
         ":" + std::to_string(minor(st.st_dev)) + ", inode " + inode + ": 'findmnt " + source +
         "' there shows where that is mounted, and 'find THAT-DIRECTORY -xdev -inum " + inode +
         "' finds the file)";
}

}  // namespace kvr::io

namespace kvr::io::lockline {
namespace {

// The refusal for a name that is no lock file of this library.
std::string notALockFile(const std::string& path, Found found) {
  const char* what = found == Found::Link        ? "a symbolic link"
                     : found == Found::Directory ? "a directory"
                     : found == Found::Other     ? "not a regular file"
                                                 : "a file that cannot be read";
  return path + " is " + what + ", not a lock file of this library, and is not followed: " +
         "remove it by hand, then start the writer again";
}

// The refusal for a lock file that names no holder: nobody can be asked whether it still
// writes. This library leaves none so where the file system makes hard links (its lock
// files are put in place whole); where it makes none, a writer killed before its line
// leaves one empty.
std::string namesNobody(const std::string& subject, bool mark, const std::string& removal,
                        const Holder& h) {
  return subject + " is not " + (mark ? "a mark" : "a lock file") + " this library can read (" +
         h.unread + "): when no writer of the model runs, " + removal;
}

// The command that opens the model of FILE, its index file, as a writer does and lets it
// go: run where every process can be seen, it takes over what a writer that ended left.
std::string takeCommand(const std::string& file) { return "kvr7lock --take " + file; }

// The refusal for a lock file whose holder cannot be told to be gone; FILE the file it
// guards.
std::string holderUnknown(const std::string& subject, const std::string& removal, const Holder& h,
                          const Identity& me, const std::string& file) {
  const Identity& who = h.who;
  const std::string pid = std::to_string(who.pid);
  const std::string see = "ls -l /proc/" + pid + "/fd";
  std::string where;
  std::string step;
  if (who.host != me.host) {
    where = "of the host " + who.host;
    step = "on " + who.host + ", '" + see + "' shows whether it still runs with the model open; " +
           "once it does not, " + removal;
  } else if (!h.full) {
    where = "of a release that did not record its boot and PID namespace";
    step = "on the machine it ran on, '" + see + "' shows whether it still runs with the model " +
           "open; once it does not, " + removal;
  } else if (who.pidns == kFirstPidNamespaceName) {
    where = "of the machine this container runs on (outside any container)";
    step = "on that machine, '" + see + "' shows whether it still runs with the model open; " +
           "once it does not, '" + takeCommand(file) + "' run there as root takes the lock " +
           "over" + nameOnTheMachine(file) + ", or " + removal;
  } else if (me.pidns == kFirstPidNamespaceName) {
    where = "of a container of this machine (PID namespace " + who.pidns + "), whose " +
            "processes this user may not see";
    step = "start the writer, or '" + takeCommand(file) + "', as root on this machine, " +
           "outside any container, which sees them and takes the lock over once that writer " +
           "has ended";
  } else {
    where = "of another container of this machine (PID namespace " + who.pidns + ")";
    step = "start the writer, or '" + takeCommand(file) + "', as root on the machine " +
           "itself, outside any container, which sees every container's processes and takes " +
           "the lock over once that writer has ended" + nameOnTheMachine(file);
  }
  return subject + " names process " + pid + " " + where + ", which " + kCannotBeTold + ": " +
         step + anotherFile(h, me);
}

// The refusal for the line H of a live holder (SEEN_AS its id here) that names another file
// than this one, where that cannot be told to be a copy's (ANOTHER FILE, lockguard.h); SEEN
// what could be seen of its open files.
std::string holderOfAnotherFile(const std::string& subject, const std::string& removal,
                                const Holder& h, const Identity& me, long seenAs, OpenFiles seen) {
  const std::string pid = std::to_string(seenAs);
  const std::string why = seen == OpenFiles::Unseen
                              ? "its open files may not be seen by this user"
                              : "that file is of another device, which this one may be too "
                                "through another mount";
  return subject + " names process " + pid + ", which runs on this machine" + anotherFile(h, me) +
         "; which of the two cannot be told from here (" + why + "): as root, 'ls -l /proc/" + pid +
         "/fd' shows the files it has open; where this file is not among them, " + removal +
         ", then start the writer again";
}

// The file whose lock PLACE stands for: the marked file, or the lock file's name without
// ".lock" (and ".break").
std::string guardedFile(const Place& at) {
  if (at.mark()) return at.file;
  std::string name = at.name;
  for (const std::string_view tail : {std::string_view(".break"), std::string_view(".lock")}) {
    if (name.size() > tail.size() &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
      name.resize(name.size() - tail.size());
    }
  }
  return name;
}

// The refusal for the line of a holder certainly gone that this user may not remove
// (ERROR): a lock file in a directory with the sticky bit, another user's, or in one this
// user may not write; a mark of a file whose attributes this user may not write. Names who
// can lift it and how.
std::string cannotLift(const Place& at, const Holder& h, int error) {
  struct stat st {};
  st.st_uid = static_cast<uid_t>(-1);
  std::string owner = "its owner";
  std::string where;
  if (at.mark() ? ::fstat(at.fd, &st) == 0 : ::lstat(at.name.c_str(), &st) == 0) {
    const passwd* user = ::getpwuid(st.st_uid);
    owner = user != nullptr ? std::string("the user ") + user->pw_name
                            : "the user of id " + std::to_string(st.st_uid);
  }
  if (!at.mark()) {
    struct stat d {};
    where = ::stat(directoryOf(at.name).c_str(), &d) == 0 && (d.st_mode & S_ISVTX) != 0
                ? " (its directory has the sticky bit: only the file's owner and root may remove it)"
                : " (" + std::string(std::strerror(error)) + ")";
  } else {
    where = " (" + std::string(std::strerror(error)) + ")";
  }
  const std::string who = st.st_uid == 0 ? "root" : owner + " or root";
  if (error != EPERM && error != EACCES) {
    return shown(at) + " names process " + std::to_string(h.who.pid) +
           ", which has ended, but it could not be removed (" + std::strerror(error) +
           "): " + removal(at) + ", then start the writer again";
  }
  return shown(at) + " names process " + std::to_string(h.who.pid) +
         ", which has ended, but this user may not remove it" + where + ": " + who +
         " can lift it: " + removal(at) + ", or as root run '" + takeCommand(guardedFile(at)) +
         "'" + nameOnTheMachine(guardedFile(at)) + ", then start the writer again";
}

// The refusal for a mark that stands and cannot be read (ERROR): an attribute of the file,
// not a file, whose holder nobody can judge.
std::string markUnread(const Place& at, int error) {
  return shown(at) + " (an extended attribute of the file) cannot be read (" +
         std::strerror(error) + "): when no writer of the model runs, " + removal(at) +
         ", then start the writer again";
}

}  // namespace

std::string shown(const Place& at) {
  return at.mark() ? "the mark " + at.name + " of " + at.file : at.name;
}
std::string removal(const Place& at) {
  return at.mark() ? "remove the mark by hand (setfattr -x " + at.name + " " + at.file + ")"
                   : "remove " + at.name + " by hand";
}

std::string anotherFile(const Holder& h, const Identity& me) {
  const Identity& who = h.who;
  if (namesThisFile(who, me)) return {};
  return "; its line " + std::string(kNamesAnotherFile) + " (device:inode " + fileWord(who) +
         ", this one " + fileWord(me) + "): a copy of the model made while it was being " +
         "written, which carried it along, or this same file reached through another mount";
}

std::string cannotMake(const std::string& subject, bool mark, int error) {
  std::string reason, remedy;
  switch (error) {
    case EACCES:
    case EPERM:
      reason = mark ? "the file's attributes may not be written by this user"
                    : "its directory may not be written by this user";
      remedy = mark ? "let this user write the file, or write the model elsewhere"
                    : "make the directory writable for this user, or write the model elsewhere";
      break;
    case EROFS:
      reason = "its file system is read-only";
      remedy = "write the model on a writable file system";
      break;
    case ENOSPC:
      reason = "no space is left on the device";
      remedy = "free space on that disk";
      break;
#ifdef EDQUOT
    case EDQUOT:
      reason = "the disk quota of this user is exhausted";
      remedy = "free space within the quota, or have it raised";
      break;
#endif
    default:
      reason = std::strerror(error);
      remedy = "mend the cause";
      break;
  }
  return (mark ? subject : "the lock file " + subject) +
         " cannot be made (the file system grants no record locks): " + reason + " (" +
         std::strerror(error) + "); " + remedy + ", then start the writer again";
}

std::string refusalOf(const Judged& j, const Place& at, Found found, const Holder& h,
                      const Identity& me, int error) {
  switch (j.verdict.refusal) {
    case GuardRefusal::NotALockFile:
      return at.mark() && found == Found::Unreadable ? markUnread(at, error)
                                                     : notALockFile(at.name, found);
    case GuardRefusal::NamesNobody: return namesNobody(shown(at), at.mark(), removal(at), h);
    case GuardRefusal::HolderUnknown:
      return holderUnknown(shown(at), removal(at), h, me, guardedFile(at));
    case GuardRefusal::AnotherFile:
      return holderOfAnotherFile(shown(at), removal(at), h, me, j.seenAs, j.facts.open);
    case GuardRefusal::CannotLift: return cannotLift(at, h, error);
    case GuardRefusal::None: break;
  }
  return {};
}

}  // namespace kvr::io::lockline
