/* SPDX-License-Identifier: MIT */
/* Page-write fault injection for the host tests, loaded with LD_PRELOAD into a host
   program. It counts the page writes (pwrite, and pwritev for pages gathered into one
   write) to the files whose names end in one of the
   suffixes of KVR_FAULT_MATCH (comma-separated; default ".M71,.V71") and, at the write
   numbered KVR_FAULT_AT (from 1), does what KVR_FAULT_ACTION says:
     ENOSPC, EIO   the write fails with that error; with KVR_FAULT_ONCE=1 only that write,
                   otherwise that write and every later one (a disk that stays full)
     kill          the process kills itself with SIGKILL before the write
     pause         the process makes the file KVR_FAULT_PAUSED names (if set) and waits,
                   60 s at most, until the file KVR_FAULT_RELEASE names is there; then the
                   write, and every later one, goes through: a host stops a writer just
                   before that write, does something meanwhile, and lets it go on
   Without KVR_FAULT_AT (or with 0) every write goes through and is only counted. When
   KVR_FAULT_COUNT names a file, the number of page writes counted so far is written to it
   after every counted write, so that a sweep first learns how many points a run has. When
   KVR_FAULT_LOG names a file, every counted write adds a line to it: its number, the
   suffix of its file and its kind ("first" for the file's first page, "extend" for a page
   past the file's end, "rewrite" for a page the file holds already), from which a sweep
   that runs a subset of its points picks one of each kind (faultrun.h). When
   KVR_FAULT_STRUCK names a file, it is made when a write fails, so that the host learns
   in which of its calls that happened.

   Two faults more, apart from the page writes:
     KVR_SYNC_FAIL_AT   the fdatasync (or fsync) numbered so (from 1) among those of the
                        files that KVR_FAULT_MATCH names fails with EIO, that one only,
                        as a disk that loses a write and then recovers; with
                        KVR_SYNC_ACTION=kill the process kills itself with SIGKILL
                        before it instead
     KVR_LOCK_REFUSE    EINVAL, ENOSYS or ENOLCK: every fcntl that takes, tests or lets go
                        a record lock fails with that error, as on a file system that has
                        no such locks; with ":TESTED" after it (ENOLCK:TESTED) the tests
                        answer (as the kernel does, the lock is free) and only the takes
                        and lets go fail, as on a file system that answers the test alone
     KVR_LOCKFILE_FAIL  ENOSPC, EDQUOT or EACCES: every open that would make a lock file
                        (a name that ends in ".lock" or ".lock.break", or holds ".lock."
                        as the files do in which a lock file's line is written before it
                        is linked into place) fails with that error, as on a full disk,
                        an exhausted quota or a directory that may not be written
     KVR_LOCKFILE_KILL  the process kills itself with SIGKILL: "line" before it writes a
                        lock file's line to the file that is then linked into place (a
                        name that holds ".lock."); "link" before it links a file to a name
                        that ends in ".lock" ("link2": before the second such link, as a
                        takeover makes after the dead holder's lock file has gone); "inplace" before it writes to a file whose
                        name ends in ".lock" (a lock file written in place)
     KVR_LOCKFILE_NOLINK  set: every link to a name that ends in ".lock" or ".lock.break"
                        fails with EPERM, as on a file system that makes no hard links
     KVR_MARKS_REFUSE   set: every fgetxattr, fsetxattr and fremovexattr fails with
                        ENOTSUP, as on a file system that keeps no extended attributes
     KVR_XATTR_FAIL_AT  the fgetxattr (KVR_XATTR_FAIL_CALL=get, the default), the
                        fremovexattr (=remove) or the fsetxattr (=set) numbered so (from 1)
                        among those of the process on a name that starts with
                        "user.kvr7dbio.lock" (a writer's mark, its breaker and its file's
                        name) fails with KVR_XATTR_FAIL_ERRNO (EIO, EPERM, ENOTSUP or
                        ENOMEM; default EIO), that one only, or with a "+" after the number
                        (1+) that one and every later one, as an attribute that fails for
                        good; with KVR_XATTR_COUNT naming a file, the numbers of such
                        fgetxattr, fremovexattr and fsetxattr calls so far, in that order
                        on one line, are written to it after every one, so that a sweep
                        first learns how many there are
     KVR_OTHER_MACHINE  set: the process sees no other process of the machine, as a
                        writer of another machine sharing the file system: kill(PID, 0)
                        of any other process fails with ESRCH, the descriptors of every
                        other process (/proc/PID/fd) may not be read (EACCES), the listing
                        of /proc holds no other process, and an open of a file under
                        /proc/PID of another process fails with ENOENT
     KVR_MARK_BARRIER   a directory: before its first fsetxattr on a name that starts with
                        "user.kvr7dbio.lock" (the make of the mark) the process puts a file
                        of its own there and waits (10 s at most) until the directory
                        holds KVR_MARK_BARRIER_COUNT of them (default 2); after it, a
                        second file, and waits until there are twice as many: writers
                        released together each try to make the mark while the one that
                        made it still holds it
     KVR_LOCKFILE_BARRIER  a directory: before its first open that makes a lock file (an
                        open with O_CREAT of a name that ends in ".lock" or holds ".lock.",
                        as KVR_LOCKFILE_FAIL knows them) the process puts a file of its
                        own there and waits (10 s at most) until the directory holds
                        KVR_LOCKFILE_BARRIER_COUNT of them (default 2): writers released
                        together take their lock files at the same moment. The file's name
                        is made unique by the system, not by the process id, which is 1 for
                        each writer that is the first of a PID namespace of its own
   and for the forces of those files: with KVR_SYNC_COUNT naming a file, the number of
   forces counted so far is written to it after every one; with KVR_SYNC_SKIP=1 every
   force that is let through answers 0 without forcing anything, for sweeps that end
   processes, not machines, and need not wait for the disk.

   And a meeting of two writers at the lock, for the race host, which finds these two with
   dlsym in each writer it starts:
     kvrLockMeetArm(ARRIVED, OTHER)  the first ask of the process for a write lock
                                (F_SETLK, F_SETLKW or their open-file forms, with
                                F_WRLCK) closes the descriptor ARRIVED, the write end of
                                a pipe whose read end only the other writer holds, and
                                waits until the read end OTHER, of the pipe whose write
                                end only the other holds, reads its end; then asks, or
                                is refused as KVR_LOCK_REFUSE says
     kvrLockMet()               1 when that ask waited there and the other's end was
                                closed, 0 before it
   Both writers armed so, neither asks before both have come to the ask: both are inside
   the lock taking at once, however busy the machine. A writer that ends before it comes
   there closes its end all the same, so that the other does not wait for ever. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <dirent.h>
#include <time.h>
#include <unistd.h>

typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);

static long counted = 0;

/* Answers the length of the suffix of KVR_FAULT_MATCH that the file of FD ends in, with
   the suffix in *SUFFIX; 0 when none does. */
static size_t matches(int fd, const char** suffix) {
  char link[64], path[4096];
  const char* suffixes = getenv("KVR_FAULT_MATCH");
  ssize_t n;
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  if (suffixes == NULL || *suffixes == '\0') suffixes = ".M71,.V71";
  while (*suffixes != '\0') {
    const char* end = strchr(suffixes, ',');
    size_t len = end != NULL ? (size_t)(end - suffixes) : strlen(suffixes);
    if (len > 0 && (size_t)n >= len && memcmp(path + n - len, suffixes, len) == 0) {
      *suffix = suffixes;
      return len;
    }
    if (end == NULL) break;
    suffixes = end + 1;
  }
  return 0;
}

static void recordCount(void) {
  const char* file = getenv("KVR_FAULT_COUNT");
  char text[32];
  int fd, len;
  if (file == NULL || *file == '\0') return;
  fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  len = snprintf(text, sizeof text, "%ld\n", counted);
  if (write(fd, text, (size_t)len) != len) {
    /* the count is lost: the sweep then sees a short run and says so */
  }
  close(fd);
}

/* Adds the line of the counted write at OFFSET to the file of FD, whose name ends in the
   LENGTH characters of SUFFIX, to the file KVR_FAULT_LOG names. */
static void logWrite(int fd, off_t offset, const char* suffix, size_t length) {
  const char* file = getenv("KVR_FAULT_LOG");
  const char* kind = "first";
  struct stat st;
  char text[96];
  int out, len;
  if (file == NULL || *file == '\0') return;
  if (offset > 0) kind = fstat(fd, &st) == 0 && offset < st.st_size ? "rewrite" : "extend";
  out = open(file, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out < 0) return;
  len = snprintf(text, sizeof text, "%ld %.*s %s\n", counted, (int)length, suffix, kind);
  if (write(out, text, (size_t)len) != len) {
    /* the line is lost: the sweep then runs the points it picks without it */
  }
  close(out);
}

/* Makes the file KVR_FAULT_STRUCK names, if any: a write has failed. */
static void markStruck(void) {
  const char* file = getenv("KVR_FAULT_STRUCK");
  int fd;
  if (file == NULL || *file == '\0') return;
  fd = open(file, O_WRONLY | O_CREAT, 0644);
  if (fd >= 0) close(fd);
}

/* Makes the file KVR_FAULT_PAUSED names, if any, then waits until the file
   KVR_FAULT_RELEASE names is there (60 s at most). */
static void pauseHere(void) {
  const char* paused = getenv("KVR_FAULT_PAUSED");
  const char* release = getenv("KVR_FAULT_RELEASE");
  struct timespec step = {0, 2 * 1000 * 1000};
  long k;
  if (paused != NULL && *paused != '\0') {
    int fd = open(paused, O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
  }
  if (release == NULL || *release == '\0') return;
  for (k = 0; k < 30000L && access(release, F_OK) != 0; ++k) nanosleep(&step, NULL);
}

/* Answers 0 to let the write at OFFSET through, or the errno it fails with. */
static int fault(int fd, off_t offset) {
  const char* at = getenv("KVR_FAULT_AT");
  const char* action = getenv("KVR_FAULT_ACTION");
  const char* once = getenv("KVR_FAULT_ONCE");
  const char* suffix = NULL;
  size_t length = matches(fd, &suffix);
  long point;
  if (length == 0) return 0;
  ++counted;
  recordCount();
  logWrite(fd, offset, suffix, length);
  point = at != NULL ? atol(at) : 0;
  if (point <= 0 || counted < point) return 0;
  if (action != NULL && strcmp(action, "pause") == 0) {
    if (counted == point) pauseHere();
    return 0;
  }
  if (counted > point && once != NULL && strcmp(once, "1") == 0) return 0;
  if (action != NULL && strcmp(action, "kill") == 0) {
    kill(getpid(), SIGKILL);
    pause();
  }
  markStruck();
  if (action != NULL && strcmp(action, "EIO") == 0) return EIO;
  return ENOSPC;
}

static ssize_t forward(const char* name, int fd, const void* buf, size_t count, off_t offset) {
  PwriteFn real = (PwriteFn)dlsym(RTLD_NEXT, name);
  int error = fault(fd, offset);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return forward("pwrite", fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
  return forward("pwrite64", fd, buf, count, offset);
}

/* A gathered write of several pages (pwritev) is one page write: it fails, or kills the
   process, whole, as the library's one call for them would. */
typedef ssize_t (*PwritevFn)(int, const struct iovec*, int, off_t);

static ssize_t forwardGathered(const char* name, int fd, const struct iovec* iov, int count,
                               off_t offset) {
  PwritevFn real = (PwritevFn)dlsym(RTLD_NEXT, name);
  int error = fault(fd, offset);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(fd, iov, count, offset);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
  return forwardGathered("pwritev", fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off_t offset) {
  return forwardGathered("pwritev64", fd, iov, count, offset);
}

/* ---- forces to the disk ------------------------------------------------------------ */

typedef int (*SyncFn)(int);

static long syncs = 0;

static int forceThrough(const char* name, int fd) {
  SyncFn real = (SyncFn)dlsym(RTLD_NEXT, name);
  const char* at = getenv("KVR_SYNC_FAIL_AT");
  const char* action = getenv("KVR_SYNC_ACTION");
  const char* countFile = getenv("KVR_SYNC_COUNT");
  const char* skip = getenv("KVR_SYNC_SKIP");
  const char* suffix = NULL;
  if (matches(fd, &suffix) > 0) {
    ++syncs;
    if (countFile != NULL && *countFile != '\0') {
      FILE* f = fopen(countFile, "w");
      if (f != NULL) {
        fprintf(f, "%ld\n", syncs);
        fclose(f);
      }
    }
    if (at != NULL && syncs == atol(at)) {
      if (action != NULL && strcmp(action, "kill") == 0) {
        kill(getpid(), SIGKILL);
        pause();
      }
      errno = EIO;
      return -1;
    }
  }
  if (skip != NULL && strcmp(skip, "1") == 0) return 0;
  return real(fd);
}

int fdatasync(int fd) { return forceThrough("fdatasync", fd); }

int fsync(int fd) { return forceThrough("fsync", fd); }

/* ---- record locks -------------------------------------------------------------------- */

typedef int (*FcntlFn)(int, int, ...);

static int isLockCommand(int cmd) {
  return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK
#ifdef F_OFD_SETLK
         || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW || cmd == F_OFD_GETLK
#endif
      ;
}

static int isLockTest(int cmd) {
  return cmd == F_GETLK
#ifdef F_OFD_GETLK
         || cmd == F_OFD_GETLK
#endif
      ;
}

static int lockRefusal(void) {
  const char* refuse = getenv("KVR_LOCK_REFUSE");
  if (refuse == NULL || *refuse == '\0') return 0;
  if (strncmp(refuse, "ENOSYS", 6) == 0) return ENOSYS;
  if (strncmp(refuse, "ENOLCK", 6) == 0) return ENOLCK;
  return EINVAL;
}

static int meetArrived = -1, meetOther = -1, lockMet = 0;

void kvrLockMeetArm(int arrived, int other) {
  meetArrived = arrived;
  meetOther = other;
  lockMet = 0;
}

int kvrLockMet(void) { return lockMet; }

/* The meeting at the first ask for a write lock with ARG, if armed. */
static void meetAtLock(int cmd, const void* arg) {
  const struct flock* lock = (const struct flock*)arg;
  char c;
  ssize_t n;
  if (meetArrived < 0 || cmd == F_GETLK) return;
#ifdef F_OFD_GETLK
  if (cmd == F_OFD_GETLK) return;
#endif
  if (lock == NULL || lock->l_type != F_WRLCK) return;
  close(meetArrived);
  meetArrived = -1;
  do {
    n = read(meetOther, &c, 1);
  } while (n > 0 || (n < 0 && errno == EINTR));
  lockMet = n == 0;
  close(meetOther);
  meetOther = -1;
}

static int fcntlThrough(const char* name, int fd, int cmd, void* arg) {
  FcntlFn real = (FcntlFn)dlsym(RTLD_NEXT, name);
  int refusal;
  if (isLockCommand(cmd)) meetAtLock(cmd, arg);
  refusal = isLockCommand(cmd) ? lockRefusal() : 0;
  if (refusal != 0 && isLockTest(cmd) && strstr(getenv("KVR_LOCK_REFUSE"), ":TESTED") != NULL) {
    refusal = 0;
  }
  if (refusal != 0) {
    errno = refusal;
    return -1;
  }
  return real(fd, cmd, arg);
}

/* The third argument is an int or a pointer; passed on as the widest of them. */
int fcntl(int fd, int cmd, ...) {
  va_list ap;
  void* arg;
  va_start(ap, cmd);
  arg = va_arg(ap, void*);
  va_end(ap);
  return fcntlThrough("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  void* arg;
  va_start(ap, cmd);
  arg = va_arg(ap, void*);
  va_end(ap);
  return fcntlThrough("fcntl64", fd, cmd, arg);
}

/* ---- lock files ---------------------------------------------------------------------- */

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenatFn)(int, const char*, int, ...);

static int endsWith(const char* path, const char* suffix) {
  size_t n = strlen(path), m = strlen(suffix);
  return n >= m && strcmp(path + n - m, suffix) == 0;
}

/* True for the name of a lock file, or of a file its line is written to first. */
static int lockFileName(const char* path) {
  const char* base = strrchr(path, '/');
  base = base != NULL ? base + 1 : path;
  return endsWith(base, ".lock") || endsWith(base, ".lock.break") || strstr(base, ".lock.") != NULL;
}

/* The error with which the make of PATH with FLAGS fails; 0 to let it through. */
static int lockFileFault(const char* path, int flags) {
  const char* fail = getenv("KVR_LOCKFILE_FAIL");
  if (fail == NULL || *fail == '\0' || (flags & O_CREAT) == 0 || path == NULL) return 0;
  if (!lockFileName(path)) return 0;
  if (strcmp(fail, "EDQUOT") == 0) return EDQUOT;
  if (strcmp(fail, "EACCES") == 0) return EACCES;
  return ENOSPC;
}

static int filesIn(const char* dir);

/* A barrier of processes released together: the directory that the variable VAR names
   (none: no barrier) gets a file of this process whose name begins with NAME, then the process waits until
   the directory holds ROUNDS times the number of files that VAR_COUNT names (2 when
   unset), every process's of each round, or about ten seconds have passed. */
static void meetAt(const char* var, const char* name, int rounds) {
  char countVar[128], path[4096];
  const char* dir = getenv(var);
  const char* count;
  struct timespec pause = {0, 200 * 1000};
  long k;
  int fd, want;
  if (dir == NULL || dir[0] == '\0') return;
  snprintf(countVar, sizeof countVar, "%s_COUNT", var);
  count = getenv(countVar);
  want = count != NULL && atoi(count) > 0 ? atoi(count) : 2;
  /* A name of its own: the processes of two containers may carry the same id. */
  snprintf(path, sizeof path, "%s/%s.XXXXXX", dir, name);
  fd = mkstemp(path);
  if (fd >= 0) close(fd);
  for (k = 0; k < 50000L && filesIn(dir) < want * rounds; ++k) nanosleep(&pause, NULL);
}

/* The barrier of KVR_LOCKFILE_BARRIER, met once by the process, before the make of PATH
   with FLAGS when that makes a lock file: its file put in the directory, then a wait until
   every process put its own. */
static void lockFileBarrier(const char* path, int flags) {
  static int met = 0;
  if (met || path == NULL || (flags & O_CREAT) == 0 || !lockFileName(path)) return;
  met = 1;
  meetAt("KVR_LOCKFILE_BARRIER", "arrived", 1);
}

static int hiddenProcessFile(const char* path);

static int openThrough(const char* name, const char* path, int flags, mode_t mode) {
  OpenFn real = (OpenFn)dlsym(RTLD_NEXT, name);
  int error = hiddenProcessFile(path) ? ENOENT : lockFileFault(path, flags);
  if (error == 0) lockFileBarrier(path, flags);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(path, flags, mode);
}

static int openatThrough(const char* name, int dir, const char* path, int flags, mode_t mode) {
  OpenatFn real = (OpenatFn)dlsym(RTLD_NEXT, name);
  int error = hiddenProcessFile(path) ? ENOENT : lockFileFault(path, flags);
  if (error == 0) lockFileBarrier(path, flags);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(dir, path, flags, mode);
}

/* The mode is read only when the open may make the file, as the system's own does. */
#define KVR_MODE_ARG(flags, mode)              \
  do {                                         \
    if (((flags) & O_CREAT) != 0 ||            \
        ((flags) & O_TMPFILE) == O_TMPFILE) {  \
      va_list ap;                              \
      va_start(ap, flags);                     \
      mode = (mode_t)va_arg(ap, int);          \
      va_end(ap);                              \
    }                                          \
  } while (0)

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  KVR_MODE_ARG(flags, mode);
  return openThrough("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  KVR_MODE_ARG(flags, mode);
  return openThrough("open64", path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  KVR_MODE_ARG(flags, mode);
  return openatThrough("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  KVR_MODE_ARG(flags, mode);
  return openatThrough("openat64", dir, path, flags, mode);
}

/* ---- the line of a lock file and its link into place -------------------------------- */

typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*LinkFn)(const char*, const char*);
typedef int (*LinkatFn)(int, const char*, int, const char*, int);

static int killAt(const char* point) {
  const char* at = getenv("KVR_LOCKFILE_KILL");
  return at != NULL && strcmp(at, point) == 0;
}

static void killNow(void) {
  kill(getpid(), SIGKILL);
  pause();
}

ssize_t write(int fd, const void* buf, size_t count) {
  WriteFn real = (WriteFn)dlsym(RTLD_NEXT, "write");
  const int line = killAt("line"), inPlace = killAt("inplace");
  if ((line || inPlace) && fd > 2) {
    char link[64], path[4096];
    const char* base;
    ssize_t n;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    n = readlink(link, path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
      base = strrchr(path, '/');
      base = base != NULL ? base + 1 : path;
      if (line && strstr(base, ".lock.") != NULL) killNow();
      if (inPlace && endsWith(base, ".lock")) killNow();
    }
  }
  return real(fd, buf, count);
}

/* Answers the error with which a link to NEWPATH fails (after the kill it asks for); 0 to
   let it through. */
static int linkFault(const char* newpath) {
  if (newpath == NULL) return 0;
  static int links = 0;
  if (endsWith(newpath, ".lock") &&
      (killAt("link") || (killAt("link2") && ++links == 2))) {
    killNow();
  }
  if (getenv("KVR_LOCKFILE_NOLINK") != NULL &&
      (endsWith(newpath, ".lock") || endsWith(newpath, ".lock.break"))) {
    return EPERM;
  }
  return 0;
}

int link(const char* oldpath, const char* newpath) {
  LinkFn real = (LinkFn)dlsym(RTLD_NEXT, "link");
  int error = linkFault(newpath);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(oldpath, newpath);
}

int linkat(int olddir, const char* oldpath, int newdir, const char* newpath, int flags) {
  LinkatFn real = (LinkatFn)dlsym(RTLD_NEXT, "linkat");
  int error = linkFault(newpath);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return real(olddir, oldpath, newdir, newpath, flags);
}

/* ---- the marks: extended attributes ----------------------------------------------- */

static int marksRefused(void) {
  const char* refuse = getenv("KVR_MARKS_REFUSE");
  return refuse != NULL && refuse[0] != '\0';
}

/* Counts the files of DIR that are not "." or "..". */
static int filesIn(const char* dir) {
  DIR* d = opendir(dir);
  struct dirent* e;
  int n = 0;
  if (d == NULL) return 0;
  while ((e = readdir(d)) != NULL) {
    if (e->d_name[0] != '.') ++n;
  }
  closedir(d);
  return n;
}

/* Step STEP (1 before the make of the mark, 2 after it) of the barrier of
   KVR_MARK_BARRIER, met once by the process: its file of the step put in the directory,
   then a wait until every process put its own. */
static void markBarrier(int step) {
  static int met = 0;
  char name[64];
  const char* dir = getenv("KVR_MARK_BARRIER");
  if (met >= step || dir == NULL || dir[0] == '\0') return;
  met = step;
  snprintf(name, sizeof name, "%d", step);
  meetAt("KVR_MARK_BARRIER", name, step);
}

typedef ssize_t (*GetxattrFn)(int, const char*, void*, size_t);
typedef int (*SetxattrFn)(int, const char*, const void*, size_t, int);
typedef int (*RemovexattrFn)(int, const char*);

/* The calls on a writer's mark counted so far: fgetxattr, fremovexattr, fsetxattr. */
enum { MARK_GET = 0, MARK_REMOVE = 1, MARK_SET = 2 };
static long markCalls[3] = {0, 0, 0};

static void recordMarkCalls(void) {
  const char* file = getenv("KVR_XATTR_COUNT");
  char text[64];
  int fd, len;
  if (file == NULL || *file == '\0') return;
  fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  len = snprintf(text, sizeof text, "%ld %ld %ld\n", markCalls[MARK_GET], markCalls[MARK_REMOVE],
                 markCalls[MARK_SET]);
  if (write(fd, text, (size_t)len) != len) {
    /* the count is lost: the sweep then sees no calls and says so */
  }
  close(fd);
}

/* Counts a call of KIND on attribute NAME: answers the errno it fails with, 0 to let it
   through. */
static int markFault(int kind, const char* name) {
  const char* at = getenv("KVR_XATTR_FAIL_AT");
  const char* call = getenv("KVR_XATTR_FAIL_CALL");
  const char* error = getenv("KVR_XATTR_FAIL_ERRNO");
  const int failing = call == NULL                 ? MARK_GET
                      : strcmp(call, "remove") == 0 ? MARK_REMOVE
                      : strcmp(call, "set") == 0    ? MARK_SET
                                                    : MARK_GET;
  const char prefix[] = "user.kvr7dbio.lock";
  char* end = NULL;
  long first;
  if (name == NULL || strncmp(name, prefix, sizeof prefix - 1) != 0) return 0;
  ++markCalls[kind];
  if (kind != failing || at == NULL) return 0;
  first = strtol(at, &end, 10);
  /* "N+": the call N and every later one. */
  if (*end == '+' ? markCalls[kind] < first : markCalls[kind] != first) return 0;
  if (error == NULL || strcmp(error, "EIO") == 0) return EIO;
  if (strcmp(error, "EPERM") == 0) return EPERM;
  if (strcmp(error, "ENOTSUP") == 0) return ENOTSUP;
  if (strcmp(error, "ENOMEM") == 0) return ENOMEM;
  return EIO;
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
  GetxattrFn real = (GetxattrFn)dlsym(RTLD_NEXT, "fgetxattr");
  const int fails = markFault(MARK_GET, name);
  ssize_t n;
  int error;
  if (marksRefused()) {
    n = -1;
    error = ENOTSUP;
  } else if (fails != 0) {
    n = -1;
    error = fails;
  } else {
    n = real(fd, name, value, size);
    error = errno;
  }
  recordMarkCalls();
  errno = error;
  return n;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  SetxattrFn real = (SetxattrFn)dlsym(RTLD_NEXT, "fsetxattr");
  const char prefix[] = "user.kvr7dbio.lock";
  /* The attribute that a lock file is given before it is put in place is no mark's. */
  const int mark = name != NULL && strncmp(name, prefix, sizeof prefix - 1) == 0;
  const int fails = markFault(MARK_SET, name);
  int made, error;
  if (marksRefused()) {
    errno = ENOTSUP;
    return -1;
  }
  if (mark) markBarrier(1);
  if (fails != 0) {
    made = -1;
    error = fails;
  } else {
    made = real(fd, name, value, size, flags);
    error = errno;
  }
  if (mark) markBarrier(2);
  if (mark) recordMarkCalls();
  errno = error;
  return made;
}

int fremovexattr(int fd, const char* name) {
  RemovexattrFn real = (RemovexattrFn)dlsym(RTLD_NEXT, "fremovexattr");
  const int fails = markFault(MARK_REMOVE, name);
  int done, error;
  if (marksRefused()) {
    done = -1;
    error = ENOTSUP;
  } else if (fails != 0) {
    done = -1;
    error = fails;
  } else {
    done = real(fd, name);
    error = errno;
  }
  recordMarkCalls();
  errno = error;
  return done;
}

/* ---- another machine: no other process to be seen -------------------------------- */

static int otherMachine(void) {
  const char* other = getenv("KVR_OTHER_MACHINE");
  return other != NULL && other[0] != '\0';
}

typedef int (*KillFn)(pid_t, int);
typedef DIR* (*OpendirFn)(const char*);
typedef struct dirent* (*ReaddirFn)(DIR*);
typedef struct dirent64* (*Readdir64Fn)(DIR*);

/* The id of the process whose directory of /proc NAME starts with ("/proc/PID" or
   "/proc/PID/..."); 0 for any other name. */
static long processDirectory(const char* name) {
  long pid = 0;
  const char* c;
  if (name == NULL || strncmp(name, "/proc/", 6) != 0) return 0;
  for (c = name + 6; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
  return c > name + 6 && (*c == '\0' || *c == '/') ? pid : 0;
}

/* True when PATH is a file of another process under /proc that this process may not see. */
static int hiddenProcessFile(const char* path) {
  const long pid = otherMachine() ? processDirectory(path) : 0;
  return pid > 0 && pid != (long)getpid();
}

/* True when the entry NAME of the listing D is another process's, which this process may
   not see: D lists /proc, and NAME is a process id other than its own. */
static int hiddenEntry(DIR* d, const char* name) {
  struct stat listed, proc;
  const char* c;
  long pid = 0;
  if (!otherMachine() || name[0] < '0' || name[0] > '9') return 0;
  for (c = name; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
  if (*c != '\0' || pid == (long)getpid()) return 0;
  return fstat(dirfd(d), &listed) == 0 && stat("/proc", &proc) == 0 &&
         listed.st_dev == proc.st_dev && listed.st_ino == proc.st_ino;
}

struct dirent* readdir(DIR* d) {
  ReaddirFn real = (ReaddirFn)dlsym(RTLD_NEXT, "readdir");
  struct dirent* e;
  while ((e = real(d)) != NULL && hiddenEntry(d, e->d_name)) {
  }
  return e;
}

struct dirent64* readdir64(DIR* d) {
  Readdir64Fn real = (Readdir64Fn)dlsym(RTLD_NEXT, "readdir64");
  struct dirent64* e;
  while ((e = real(d)) != NULL && hiddenEntry(d, e->d_name)) {
  }
  return e;
}

int kill(pid_t pid, int sig) {
  KillFn real = (KillFn)dlsym(RTLD_NEXT, "kill");
  if (otherMachine() && sig == 0 && pid != getpid()) {
    errno = ESRCH;
    return -1;
  }
  return real(pid, sig);
}

DIR* opendir(const char* name) {
  OpendirFn real = (OpendirFn)dlsym(RTLD_NEXT, "opendir");
  if (otherMachine() && strncmp(name, "/proc/", 6) == 0 && strstr(name, "/fd") != NULL &&
      strncmp(name, "/proc/self/", 11) != 0) {
    char own[64];
    snprintf(own, sizeof own, "/proc/%ld/fd", (long)getpid());
    if (strcmp(name, own) != 0) {
      errno = EACCES;
      return NULL;
    }
  }
  return real(name);
}
