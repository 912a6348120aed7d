/* SPDX-License-Identifier: MIT */
/* Host program: writers on a file system that grants no record locks (the page-write
   fault shim makes every lock of fcntl fail with EINVAL), where the lock file beside the
   index file decides. Each writer is a process of its own, started again from this
   program, that appends a load case to a copy of a small model.

   - The lock file cannot be made (a directory this writer may not write, no space on its
     make, no quota): four writers released together are each refused with
     KVR_IERR_NO_WRITE_LOCK, the message file naming the lock file and the reason; the
     model's files stay as they were. Once the cause is gone the next writer is admitted.
   - Names planted at the lock's two names (a dangling symbolic link at NAME.M71.lock and at
     NAME.M71.lock.break, a directory at NAME.M71.lock) are not followed: refused with a
     line naming them; once removed, the next writer is admitted.
   - A lock file and a .break file left by processes that are gone do not block: the next
     writer is admitted. A lock file naming a process of
     another PID namespace is not taken for gone: refused with a line naming the lock file
     to remove by hand. Nor is an empty .break file beside a dead holder's lock file.
   - A lock file that names no holder (empty, text, binary bytes, a 1 MiB line, pid 0 or
     below, a pid alone, a pid and a host alone), planted before the writer starts: refused
     with KVR_IERR_NO_WRITE_LOCK and a line naming it, saying what it holds and to remove
     it by hand when no writer of the model runs; never 272 naming a process; the model
     and the lock file stay as they were. Once it is removed, the next writer is admitted.
     A create over such a lock file is refused the same way and leaves no file of the
     model.
   - A writer killed as it puts its lock file in place (before the write of its line,
     before the link of the line's file to the lock's name) leaves no lock file: the next
     writer is admitted. On a file system that makes no hard links the lock file is
     written in place, and a writer killed before its write leaves it empty: the next
     writer is refused with the line that names it as above.
   - Two writers in two PID namespaces (unshare -p -f, where the machine allows it): the
     second is refused while the first holds the lock, admitted after it ends.
   - A writer in a container that holds the model (its word 1, its id in its own PID
     namespace), with no mark, as a release before marks or a file system without them
     leaves it; a writer on the machine by a hard link in another directory, with marks or
     without: as root refused with 272, as nobody with 275 and the step that clears the
     word (the machine's own process 1 is root's), also beside a process of nobody's own
     whose id is 1; never admitted. The container's writer answers 0, its load case whole.
   - A writer whose mark cannot be read, or removed, once (each such call in turn, with
     each of four errors) answers 0 with its load case whole, and the next writer is
     admitted.
   - A writer in a container given the model's two files by binds of each, onto files of a
     folder it may not write (as nobody, or one mounted read-only) or may, marks kept and
     not: admitted, leaving no lock file anywhere; while it holds the model a writer on the
     machine by the model's own name is refused 272 and one through the binds in another
     container refused; killed, the lock command as root on the machine takes over what it
     left, and the next writer through the binds is admitted.
   - Where the mark's reads, removals or makes fail for good, a table of answers: a run
     that leaves its own mark answers 299, not 0, naming the mark as an attribute of the
     file and the command that removes it; refusals say what happened and the step, never
     a holder unknown; a writer without the failure is admitted after.
   - The lock command with --take on the files of a create killed before it finished
     answers 3, names the lock file and mark of the killed writer that it removed and says
     to create the model again; nothing is left in TMPDIR.
   - A writer killed while it holds the model, marks kept and not, leaves a lock file and a
     mark whose line the releases before the lock's lines named their file read (five words
     naming a process of this host, boot and PID namespace that has ended), the file it
     guards in the attributes beside and in the lock file's side file; the next writer
     takes them over and leaves none of them. A killed writer of
     such a release (five words, three words, its id in word 18) is taken over with the
     notice; three words say not where their process ran: refused 275 until removed.
   - A model copied, directory and all, with its attributes (cp -a, rsync -aX, tar
     --xattrs) and without (cp -r, rsync -a, tar), while its writer is stopped mid-run, with
     record locks and without, marks kept and not: the copy's writer is admitted while the
     original's still runs, with the notices that the copied lock was taken over (a copy's:
     where no attributes went with it, its side file told) and that the word's process does
     not write the copy, never that it ended; both answer 0, each load case whole, and the
     original's lock file, side file and mark stand untouched meanwhile.
   - A run stopped before each of its page writes in turn while a writer of another
     machine appends a load case: it never answers 0 unless its load case is listed whole;
     a table says, for each write, what each writer answered and what stands.
   - The lock command's look answers, for the user who runs it and from where it runs,
     what that user's writer meets there, and its take takes what the look says it would:
     a table of states (no writer; a live writer by the same name, by a hard link, with
     its lock file and mark removed by hand, in a container by a bind of the directory; a
     killed writer, in a sticky directory, in a container; a copied breaker naming a live
     process), lookers (root and nobody on the machine, root in a container) and lock
     kinds (record locks refused with marks kept; their test answered while the lock is
     refused, marks kept and not; record locks granted), the three answers of each cell
     taken from the same state.

   The cases run in a private directory under /tmp, open to all to read, so that a writer
   run as nobody reaches its files wherever the build tree lies (a clone under a directory
   of mode 0700); each writer names its files relative to the model's directory, which it
   changes into, well within the library's 80 characters of a file name. */
/* Paths are built in buffers far larger than the test's paths; the compiler cannot know. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

#define _GNU_SOURCE /* unshare */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelreader.h"
#include "modelwriter.h"

enum { NX = 3, NY = 3, NODES = (NX + 1) * (NY + 1), WRITERS = 4, SECONDS = 60 };
static const char* kModel = "NOLOCK";
static char kRoot[1024];  /* the cases' directory, under /tmp */
static const uid_t kNobody = 65534;
static char gSelf[1024];

/* ---- the writer steps (in a child process started again from this program) ---------- */

static int awaitFile(const char* path, int seconds) {
  struct timespec pause = {0, 5 * 1000 * 1000};
  long k;
  for (k = 0; k < (long)seconds * 200; ++k) {
    if (access(path, F_OK) == 0) return 1;
    nanosleep(&pause, NULL);
  }
  return 0;
}

/* Where KVR_TEST_HIDEPID is set ("1" or "2"), this process goes into a mount and a network
   namespace of its own and mounts there a /proc of the machine's PID namespace with that
   hidepid, as hardened shared machines mount theirs: as a user other than root it then
   lists (2) or reads (1) only its own processes, and holds the claim of this host apart
   from the machine's. False where that cannot be made. */
static int hideProcesses(void) {
  const char* hide = getenv("KVR_TEST_HIDEPID");
  char options[32];
  if (hide == NULL || hide[0] == '\0') return 1;
  snprintf(options, sizeof options, "hidepid=%s", hide);
  return unshare(CLONE_NEWNS | CLONE_NEWNET) == 0 &&
         mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) == 0 &&
         mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, options) == 0;
}

/* append DIR CASE MESSAGES ANSWER [nobody|hold]: in DIR, append load case CASE with the
   message file MESSAGES, and leave the first code that was not 0 in ANSWER. "nobody"
   runs as the user nobody; "create" creates the model instead; "twice" runs a second
   session after the first in the same process, appending load case CASE2, its message
   file and answer named as those of CASE2; "hold" keeps the model open, after the first attribute,
   until a file "release" appears, saying so with a file "held" (beside MESSAGES where DIR
   may not be written); "nobodyhold" does both; "away" changes into the
   directory above DIR after the first attribute, and back into DIR after its close.
   KVR_TEST_BINDS "ro:FROM=TO" binds FROM onto TO read-only. */
static int writerStep(int argc, char** argv) {
  const char* mode = argc > 6 ? argv[6] : "";
  const char* binds = getenv("KVR_TEST_BINDS");
  int32_t code, unit;
  /* "FROM=TO;FROM=TO": bind mounts made first, in the writer's own mount namespace. */
  if (binds != NULL && binds[0] != '\0') {
    char list[4400], *pair, *save = NULL;
    snprintf(list, sizeof list, "%s", binds);
    for (pair = strtok_r(list, ";", &save); pair != NULL; pair = strtok_r(NULL, ";", &save)) {
      const int readOnly = strncmp(pair, "ro:", 3) == 0;
      char* from = pair + (readOnly ? 3 : 0);
      char* to = strchr(from, '=');
      if (to == NULL) return 6;
      *to++ = '\0';
      if (mount(from, to, NULL, MS_BIND, NULL) != 0) return 6;
      if (readOnly && mount(NULL, to, NULL, MS_REMOUNT | MS_BIND | MS_RDONLY, NULL) != 0) return 6;
    }
  }
  if (!hideProcesses()) return 7;
  if (chdir(argv[2]) != 0) return 3;
  if (strstr(mode, "nobody") != NULL && geteuid() == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 4;
  }
  code = kvwStart(argv[4], 1, "");
  unit = kvwUnits[0];
  if (strcmp(mode, "create") == 0) {
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
    code = kvwFirst(code, kvwStop(1));
    kvwAnswer(argv[5], code);
    return 0;
  }
  code = kvwFirst(code, kvwHeader(1, 2, kModel, unit));
  code = kvwFirst(code, kvwAttribute(argv[3], "DISPL", 3, NODES));
  /* Only a writer that was admitted holds the model. */
  if (strstr(mode, "hold") != NULL && code == 0) {
    FILE* f = fopen("held", "w");
    if (f == NULL) {
      char held[1100];
      const char* slash = strrchr(argv[4], '/');
      snprintf(held, sizeof held, "%.*s/held", slash != NULL ? (int)(slash - argv[4]) : 1,
               slash != NULL ? argv[4] : ".");
      f = fopen(held, "w");
    }
    if (f != NULL) fclose(f);
    if (!awaitFile("release", SECONDS)) code = kvwFirst(code, -2);
  }
  if (strcmp(mode, "away") == 0 && chdir("..") != 0) code = kvwFirst(code, -3);
  code = kvwFirst(code, kvwAttribute(argv[3], "TEMP", 1, NODES));
  code = kvwFirst(code, kvwStop(1));
  if (strcmp(mode, "away") == 0 && chdir(argv[2]) != 0) return 3;
  kvwAnswer(argv[5], code);
  if (strcmp(mode, "twice") == 0) {
    char loadCase[64], messages[1100], answer[1100];
    snprintf(loadCase, sizeof loadCase, "%s2", argv[3]);
    snprintf(messages, sizeof messages, "%.*s2.msg", (int)(strlen(argv[4]) - 4), argv[4]);
    snprintf(answer, sizeof answer, "%.*s2.ans", (int)(strlen(argv[5]) - 4), argv[5]);
    code = kvwStart(messages, 1, "");
    code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
    code = kvwFirst(code, kvwAttribute(loadCase, "DISPL", 3, NODES));
    code = kvwFirst(code, kvwAttribute(loadCase, "TEMP", 1, NODES));
    code = kvwFirst(code, kvwStop(1));
    kvwAnswer(answer, code);
  }
  return 0;
}

/* sleeper FILE: becomes the user nobody, says so with FILE, and sleeps until the process
   that started it ends. */
static int sleeperStep(const char* file) {
  FILE* f;
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 4;
  /* Its open files may be read by the other processes of nobody, as those of a process
     that nobody starts may; and the signal that ends it with its parent, which the change
     of user cleared, asked for again. */
  prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  f = fopen(file, "w");
  if (f == NULL) return 5;
  fclose(f);
  for (;;) pause();
}

/* ---- the parent ------------------------------------------------------------------- */

static int sameBytes(const char* a, const char* b) {
  FILE *f = fopen(a, "rb"), *g = fopen(b, "rb");
  int same = f != NULL && g != NULL, c, d;
  while (same) {
    c = fgetc(f);
    d = fgetc(g);
    if (c != d) same = 0;
    if (c == EOF || d == EOF) break;
  }
  if (f != NULL) fclose(f);
  if (g != NULL) fclose(g);
  return same;
}

/* Set while the writers run with the record locks of the file system, as a local disk
   grants them; the other cases refuse them as a cluster file system does. */
static int gRecordLocks = 0;
/* Cleared while the writers run on a file system that keeps no extended attributes, so
   that no mark on the index file stands for the lock. */
static int gMarks = 1;
/* The bind mounts of the next writer started (KVR_TEST_BINDS), or "". */
static char gBinds[4400];
/* How the file system refuses record locks where it does (KVR_LOCK_REFUSE). */
static const char* gLockRefusal = "EINVAL";
/* The hidepid of the /proc of the next writer started (KVR_TEST_HIDEPID), or "". */
static const char* gHidepid = "";

/* Environment of the writers: no record locks (unless gRecordLocks), and LOCKFILE_FAIL
   (or nothing) on the make of the lock files. */
static void writerEnvironment(const char* lockFileFail) {
  const char* shim = getenv("KVR_PAGEFAULT_SHIM");
  setenv("LD_PRELOAD", shim != NULL ? shim : "", 1);
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
  setenv("KVR_LOCK_REFUSE", gRecordLocks ? "" : gLockRefusal, 1);
  setenv("KVR_MARKS_REFUSE", gMarks ? "" : "1", 1);
  setenv("KVR_TEST_BINDS", gBinds, 1);
  setenv("KVR_TEST_HIDEPID", gHidepid, 1);
  if (lockFileFail != NULL) {
    setenv("KVR_LOCKFILE_FAIL", lockFileFail, 1);
  } else {
    unsetenv("KVR_LOCKFILE_FAIL");
  }
}

/* How a writer is started: in this process's namespaces, or through unshare in a PID
   namespace of its own, in a container (its own PID, network and mount namespaces, with
   its own /proc, killed with unshare), in a mount namespace of its own alone, or in a
   network namespace of its own alone. */
enum { PLAIN = 0, PIDNS = 1, CONTAINER = 2, MOUNTNS = 3, NETNS = 4 };

/* Starts a writer of load case CASE in DIR, started as WRAPPED says, with MODE; its
   message file and answer go to OUT, a directory beside DIR, which the writer names from
   DIR. Answers its process id. */
static pid_t startWriter(const char* dir, const char* loadCase, const char* out, const char* mode,
                         const char* lockFileFail, int wrapped) {
  pid_t child;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    char messages[1100], answer[1100];
    const char* slash = strrchr(out, '/');
    const char* outName = slash != NULL ? slash + 1 : out;
    snprintf(messages, sizeof messages, "../%s/%s.msg", outName, loadCase);
    snprintf(answer, sizeof answer, "../%s/%s.ans", outName, loadCase);
    writerEnvironment(lockFileFail);
    if (wrapped) {
      /* A sanitizer's leak check stops the process's threads by a means that a process
         of a PID namespace of its own, without its /proc, does not have. */
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
      char* pidns[] = {"unshare", "-p", "-f", gSelf, "writer", (char*)dir, (char*)loadCase,
                       messages, answer, (char*)mode, NULL};
      char* container[] = {"unshare", "-n", "-p", "-f", "-m", "--mount-proc", "--kill-child",
                           gSelf, "writer", (char*)dir, (char*)loadCase, messages, answer,
                           (char*)mode, NULL};
      char* mountns[] = {"unshare", "-m", gSelf, "writer", (char*)dir, (char*)loadCase,
                         messages, answer, (char*)mode, NULL};
      char* netns[] = {"unshare", "-n", gSelf, "writer", (char*)dir, (char*)loadCase, messages,
                       answer, (char*)mode, NULL};
      execvp("unshare", wrapped == CONTAINER ? container
                        : wrapped == MOUNTNS ? mountns
                        : wrapped == NETNS   ? netns
                                             : pidns);
    } else {
      char* args[] = {gSelf, "writer", (char*)dir, (char*)loadCase, messages, answer,
                      (char*)mode, NULL};
      execv(gSelf, args);
    }
    _exit(127);
  }
  return child;
}

static int waitWriter(pid_t child) {
  int status = 0;
  long waited = 0;
  struct timespec pause = {0, 10 * 1000 * 1000};
  pid_t done;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && waited < SECONDS * 100L) {
    nanosleep(&pause, NULL);
    ++waited;
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return 0;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/* Lets the writer WRITER that holds the model in DIR go on ("release"), and waits for its
   end: its answer, from OUT/CASE.ans; -1000 where it did not end. */
static int32_t releaseWriter(const char* dir, pid_t writer, const char* out, const char* loadCase) {
  char path[1100];
  snprintf(path, sizeof path, "%s/release", dir);
  fclose(fopen(path, "w"));
  snprintf(path, sizeof path, "%s/%s.ans", out, loadCase);
  return waitWriter(writer) ? kvwAnswered(path) : -1000;
}

/* One writer, started as WRAPPED says and run to its end: its answer. */
static int32_t runWrapped(const char* dir, const char* loadCase, const char* out, const char* mode,
                          const char* lockFileFail, int wrapped) {
  pid_t child = startWriter(dir, loadCase, out, mode, lockFileFail, wrapped);
  char answer[1100];
  if (child <= 0 || !waitWriter(child)) return -1000;
  snprintf(answer, sizeof answer, "%s/%s.ans", out, loadCase);
  return kvwAnswered(answer);
}

static int32_t runWriter(const char* dir, const char* loadCase, const char* out, const char* mode,
                         const char* lockFileFail) {
  return runWrapped(dir, loadCase, out, mode, lockFileFail, PLAIN);
}

/* A fresh copy of the base model in DIR. */
static void freshModel(const char* dir) {
  char from[1100], to[1100];
  removeDir(dir);
  mkdir(dir, 0755);
  snprintf(from, sizeof from, "%s/base/%s.M71", kRoot, kModel);
  snprintf(to, sizeof to, "%s/%s.M71", dir, kModel);
  copyFile(from, to);
  snprintf(from, sizeof from, "%s/base/%s.V71", kRoot, kModel);
  snprintf(to, sizeof to, "%s/%s.V71", dir, kModel);
  copyFile(from, to);
}

/* The directory of case NAME under the cases' directory, with a fresh copy of the base
   model, into DIR, and an empty directory beside it for the writers' messages and
   answers, into OUT. */
static void freshCase(const char* name, char dir[1100], char out[1100]) {
  snprintf(dir, 1100, "%s/%s", kRoot, name);
  snprintf(out, 1100, "%s/%s.out", kRoot, name);
  freshModel(dir);
  removeDir(out);
  mkdir(out, 0777);
}

/* The model in DIR is the base model, byte for byte. */
static int unchanged(const char* dir) {
  char a[1100], b[1100];
  int same;
  snprintf(a, sizeof a, "%s/%s.M71", dir, kModel);
  snprintf(b, sizeof b, "%s/base/%s.M71", kRoot, kModel);
  same = sameBytes(a, b);
  snprintf(a, sizeof a, "%s/%s.V71", dir, kModel);
  snprintf(b, sizeof b, "%s/base/%s.V71", kRoot, kModel);
  return same && sameBytes(a, b);
}

/* Copies of the model's files in DIR beside the directory (DIR.kept.M71, DIR.kept.V71),
   to tell later whether anything wrote them. */
static void keepCopy(const char* dir) {
  const char* ext[] = {"M71", "V71"};
  char from[1100], to[1100];
  int k;
  for (k = 0; k < 2; ++k) {
    snprintf(from, sizeof from, "%s/%s.%s", dir, kModel, ext[k]);
    snprintf(to, sizeof to, "%s.kept.%s", dir, ext[k]);
    copyFile(from, to);
  }
}

/* The model in DIR is, byte for byte, as keepCopy found it. */
static int asKept(const char* dir) {
  const char* ext[] = {"M71", "V71"};
  char a[1100], b[1100];
  int k, same = 1;
  for (k = 0; k < 2; ++k) {
    snprintf(a, sizeof a, "%s/%s.%s", dir, kModel, ext[k]);
    snprintf(b, sizeof b, "%s.kept.%s", dir, ext[k]);
    same = same && sameBytes(a, b);
  }
  return same;
}

/* Load case CASE is listed once in the model in DIR, in use; unless LISTED_ONLY, with both
   attributes, and with WORDS its content words read back whole into them, else the lock
   word is free. */
static int loadCaseIn(const char* dir, const char* loadCase, int listedOnly, KvrWords* words) {
  char base[1100];
  KvrModel m;
  KvrLoadCase c;
  int ok;
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  if (!kvrOpenModel(base, &m)) return 0;
  ok = kvrFindLoadCase(&m, loadCase, &c) == 1 && c.state == 1 &&
       (listedOnly ||
        (kvrAttributeCount(&m, &c) == 2 &&
         (words != NULL ? kvrLoadCaseWords(&m, &c, 0, words) : kvrWord(&m.index, 1, 18) == 0)));
  kvrCloseModel(&m);
  return ok;
}

static int loadCaseStands(const char* dir, const char* loadCase, KvrWords* words) {
  return loadCaseIn(dir, loadCase, 0, words);
}

/* Load case CASE stands whole in the model in DIR, and the lock word is free. */
static int holdsLoadCase(const char* dir, const char* loadCase) {
  return loadCaseStands(dir, loadCase, NULL);
}

/* The load cases in use in the model in DIR, when every page it names reads back as its
   own; -1 when it does not. */
static int kvrLoadCasesOf(const char* dir) {
  char base[1100];
  KvrModel m;
  int n;
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  if (!kvrOpenModel(base, &m)) return -1;
  n = kvrModelWhole(&m, NULL, 0) ? kvrLoadCasesInUse(&m) : -1;
  kvrCloseModel(&m);
  return n;
}

/* The names in DIR other than "." and "..". */
static int filesIn(const char* dir) {
  DIR* d = opendir(dir);
  struct dirent* e;
  int n = 0;
  if (d == NULL) return 0;
  while ((e = readdir(d)) != NULL) n += strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0;
  closedir(d);
  return n;
}

/* The message file of CASE in OUT holds a line with both texts. */
static int said(const char* out, const char* loadCase, const char* first, const char* second) {
  char path[1100], line[2048];
  int found = 0;
  FILE* f;
  snprintf(path, sizeof path, "%s/%s.msg", out, loadCase);
  f = fopen(path, "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL) {
    if (strstr(line, first) != NULL && (second == NULL || strstr(line, second) != NULL)) found = 1;
  }
  fclose(f);
  return found;
}

/* The lock command (KVR_LOCK_COMMAND) run on the model in DIR, with TAKE ("--take") or
   without (NULL), as root on the machine, or as MODE says: "nobody", or "container" (a
   container of its own, as the writers' CONTAINER), under the writers' environment; its output goes to OUT/NAME.msg, where said() reads it. Answers its exit
   status, -1 where it did not end by itself. */
static int lockCommand(const char* dir, const char* take, const char* out, const char* name,
                       const char* mode) {
  const char* command = getenv("KVR_LOCK_COMMAND");
  char path[1100], model[1100];
  static char copy[1100], shimCopy[1100];
  int status = 0;
  pid_t child;
  if (command == NULL) return -1;
  /* Run as another user, a copy of the command and of the shim in the cases' directory,
     which every user reaches: the build tree may lie under a directory only its owner may
     enter (a home of mode 0700). */
  if (strcmp(mode, "nobody") == 0) {
    const char* shim = getenv("KVR_PAGEFAULT_SHIM");
    if (copy[0] == '\0') {
      snprintf(copy, sizeof copy, "%s/kvr7lock", kRoot);
      snprintf(shimCopy, sizeof shimCopy, "%s/kvr_pagefault.so", kRoot);
      if (!copyFile(command, copy) || chmod(copy, 0755) != 0 || shim == NULL ||
          !copyFile(shim, shimCopy) || chmod(shimCopy, 0755) != 0) {
        printf("FAILED the lock command cannot be copied to %s for the user nobody\n", copy);
        ++failed;
      }
    }
    command = copy;
  }
  snprintf(path, sizeof path, "%s/%s.msg", out, name);
  snprintf(model, sizeof model, "%s/%s.M71", dir, kModel);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    char* args[] = {(char*)command, (char*)(take != NULL ? take : model), model, NULL};
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    if (take == NULL) args[2] = NULL;
    writerEnvironment(NULL);
    if (command == copy) setenv("LD_PRELOAD", shimCopy, 1);
    if (!hideProcesses()) _exit(125);
    if (strcmp(mode, "nobody") == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    if (strcmp(mode, "container") == 0) {
      char* contained[] = {"unshare", "-n", "-p", "-f", "-m", "--mount-proc", "--kill-child",
                           (char*)command, args[1], args[2], NULL};
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
      execvp("unshare", contained);
      _exit(127);
    }
    execv(command, args);
    _exit(127);
  }
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/* Opens the model's files in DIR to every user, DIR itself with MODE (0777, or 01777 for a
   shared directory with the sticky bit), and OUT beside it to every user, so that a writer
   run as nobody reaches them. */
static void openCaseToAll(const char* dir, mode_t mode, const char* out) {
  char path[1100];
  chmod(out, 0777);
  chmod(dir, mode);
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  chmod(path, 0666);
  snprintf(path, sizeof path, "%s/%s.V71", dir, kModel);
  chmod(path, 0666);
}

/* What tells this process's host, boot and PID namespace apart, as a lock file holds it. */
static void identity(char* host, size_t hostSize, char* boot, size_t bootSize, char* ns,
                     size_t nsSize) {
  FILE* f = fopen("/proc/sys/kernel/random/boot_id", "r");
  ssize_t n;
  gethostname(host, hostSize - 1);
  host[hostSize - 1] = '\0';
  boot[0] = '\0';
  if (f != NULL) {
    if (fgets(boot, (int)bootSize, f) == NULL) boot[0] = '\0';
    fclose(f);
  }
  boot[strcspn(boot, "\n")] = '\0';
  n = readlink("/proc/self/ns/pid", ns, nsSize - 1);
  ns[n > 0 ? n : 0] = '\0';
}

/* The id of a process that has ended. */
static pid_t deadProcess(void) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  if (child > 0) waitpid(child, NULL, 0);
  return child;
}

/* Writes a lock file at PATH naming process PID of this host and boot, started at START
   (ticks since the boot, as /proc tells; 0 for a time no process started at), in the PID
   namespace NS (this one's when NULL). */
static void plantHolderStarted(const char* path, pid_t pid, long long start, const char* ns) {
  char host[256], boot[128], own[128];
  FILE* f;
  identity(host, sizeof host, boot, sizeof boot, own, sizeof own);
  f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%d %s %lld %s %s\n", (int)pid, host, start, boot, ns != NULL ? ns : own);
  fclose(f);
}

static void plantHolder(const char* path, pid_t pid, const char* ns) {
  plantHolderStarted(path, pid, 0, ns);
}

/* ---- the cases ---------------------------------------------------------------------- */

typedef struct {
  const char* name;
  const char* fail;    /* KVR_LOCKFILE_FAIL of the writers, or NULL */
  int nobody;          /* the writers run as nobody in a directory only root may write */
  const char* reason;  /* in the line after the refusal */
} Impossible;

/* Whether a process that changes into DIR and becomes nobody can write in OUT beside it,
   as the writers run as nobody must; when not, one line says that the case is skipped and
   why. */
static int nobodyReaches(const char* dir, const char* out) {
  pid_t child;
  int status = -1, why;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    char probe[1100];
    const char* slash = strrchr(out, '/');
    FILE* f;
    if (chdir(dir) != 0) _exit(3);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(4);
    snprintf(probe, sizeof probe, "../%s/probe", slash != NULL ? slash + 1 : out);
    f = fopen(probe, "w");
    if (f == NULL) _exit(5);
    fclose(f);
    unlink(probe);
    _exit(0);
  }
  if (child > 0) waitpid(child, &status, 0);
  why = child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (why == 0) return 1;
  printf("SKIPPED the writers as nobody: %s\n",
         why == 4   ? "this process cannot become the user nobody"
         : why == 5 ? "as nobody they cannot write in a directory under /tmp"
                    : "no process to try them");
  return 0;
}

/* A fresh case NAME whose files every user may write, its directory of MODE, for a writer
   run as root and one run as nobody: false, with a line saying that WHAT is skipped and
   why, where this process is not root or nobody cannot reach the files. */
static int nobodyCase(const char* name, mode_t mode, const char* what, char dir[1100],
                      char out[1100]) {
  if (geteuid() != 0) {
    printf("SKIPPED %s: this process is not root\n", what);
    return 0;
  }
  freshCase(name, dir, out);
  openCaseToAll(dir, mode, out);
  return nobodyReaches(dir, out);
}

static void impossibleLockFile(const Impossible* c) {
  char dir[1100], out[1100], lockFile[1100], names[WRITERS][16];
  pid_t pids[WRITERS];
  int k, refused = 0;
  freshCase(c->name, dir, out);
  chmod(out, 0777);
  snprintf(lockFile, sizeof lockFile, "%s.M71.lock", kModel);
  if (c->nobody) {
    char path[1100];
    if (geteuid() == 0 && !nobodyReaches(dir, out)) return;
    if (geteuid() == 0) {
      /* The model's files are the writer's own; their directory is root's alone. */
      snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
      expect(chown(path, kNobody, kNobody) == 0, "the index file given to nobody");
      snprintf(path, sizeof path, "%s/%s.V71", dir, kModel);
      expect(chown(path, kNobody, kNobody) == 0, "the data file given to nobody");
    } else {
      chmod(dir, 0555);
    }
  }
  for (k = 0; k < WRITERS; ++k) {
    snprintf(names[k], sizeof names[k], "W%d", k + 1);
    pids[k] = startWriter(dir, names[k], out, c->nobody ? "nobody" : "", c->fail, 0);
  }
  for (k = 0; k < WRITERS; ++k) {
    char answer[1100];
    int32_t code;
    expect(pids[k] > 0 && waitWriter(pids[k]), "a writer ends");
    snprintf(answer, sizeof answer, "%s/%s.ans", out, names[k]);
    code = kvwAnswered(answer);
    if (code != KVR_IERR_NO_WRITE_LOCK) printf("  %s: writer %s answered %d\n", c->name, names[k], code);
    refused += code == KVR_IERR_NO_WRITE_LOCK;
    expect(said(out, names[k], "DI275", "WRITE LOCK CANNOT BE TAKEN"), "the refusal's line");
    expect(said(out, names[k], lockFile, c->reason), "the next line names the lock file and why");
  }
  printf("%s: %d of %d writers refused with %d\n", c->name, refused, WRITERS,
         KVR_IERR_NO_WRITE_LOCK);
  if (c->fail != NULL) {
    /* A create is refused too, and leaves no file of the model. */
    char create[1100], path[1100];
    snprintf(create, sizeof create, "%s.new", dir);
    removeDir(create);
    mkdir(create, 0755);
    expect(runWriter(create, "NEW", out, "create", c->fail) == KVR_IERR_NO_WRITE_LOCK,
           "a create is refused with KVR_IERR_NO_WRITE_LOCK");
    snprintf(path, sizeof path, "%s/%s.M71", create, kModel);
    expect(access(path, F_OK) != 0, "and leaves no index file");
    snprintf(path, sizeof path, "%s/%s.V71", create, kModel);
    expect(access(path, F_OK) != 0, "nor a data file");
  }
  expect(refused == WRITERS, "every writer refused with KVR_IERR_NO_WRITE_LOCK");
  expect(unchanged(dir), "the model's files are as they were");
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  expect(access(lockFile, F_OK) != 0, "no lock file left");
  /* The cause gone (for nobody: the directory made writable): the next writer is admitted. */
  if (c->nobody) chmod(dir, 0777);
  expect(runWriter(dir, "AFTER", out, c->nobody ? "nobody" : "", NULL) == 0,
         "once the lock file can be made, a writer is admitted");
  expect(holdsLoadCase(dir, "AFTER"), "its load case stands whole");
  expect(access(lockFile, F_OK) != 0, "and it left no lock file");
}

typedef struct {
  const char* name;
  const char* planted;  /* the name planted: ".lock" or ".lock.break" */
  int directory;        /* a directory, else a dangling symbolic link */
  const char* what;     /* in the line after the refusal */
} Planted;

static void plantedName(const Planted* c) {
  char dir[1100], out[1100], path[1100], target[1100], lockFile[1100];
  freshCase(c->name, dir, out);
  snprintf(path, sizeof path, "%s/%s.M71%s", dir, kModel, c->planted);
  snprintf(target, sizeof target, "%s/nowhere", dir);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  /* The .break file is looked at only beside the lock file of a holder that is gone. */
  if (strcmp(c->planted, ".lock.break") == 0) plantHolder(lockFile, deadProcess(), NULL);
  if (c->directory) {
    expect(mkdir(path, 0755) == 0, "a directory planted");
  } else {
    expect(symlink("nowhere", path) == 0, "a dangling link planted");
  }
  expect(runWriter(dir, "PLANT", out, "", NULL) == KVR_IERR_NO_WRITE_LOCK,
         "a name planted at the lock's path refuses with KVR_IERR_NO_WRITE_LOCK");
  snprintf(path, sizeof path, "%s.M71%s", kModel, c->planted);
  expect(said(out, "PLANT", path, c->what), "the line names it");
  expect(access(target, F_OK) != 0, "the link is not followed");
  expect(unchanged(dir), "the model's files are as they were");
  snprintf(path, sizeof path, "%s/%s.M71%s", dir, kModel, c->planted);
  if (c->directory) {
    rmdir(path);
  } else {
    unlink(path);
  }
  expect(runWriter(dir, "CLEAR", out, "", NULL) == 0, "once it is removed, a writer is admitted");
  expect(holdsLoadCase(dir, "CLEAR"), "its load case stands whole");
  printf("%s: refused while planted, admitted once removed\n", c->name);
}

/* Lock and .break files of processes that are gone (one named, one left empty long ago)
   do not block; one that names a process of another PID namespace does, with a line. */
static void leftBehind(void) {
  char dir[1100], out[1100], lockFile[1100], breaker[1100], name[64];
  struct timeval old[2];
  freshCase("left", dir, out);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  snprintf(breaker, sizeof breaker, "%s/%s.M71.lock.break", dir, kModel);

  plantHolder(lockFile, deadProcess(), NULL);
  plantHolder(breaker, deadProcess(), NULL);
  expect(runWriter(dir, "DEAD1", out, "", NULL) == 0,
         "a lock and a .break file of processes that are gone do not block");
  expect(holdsLoadCase(dir, "DEAD1"), "its load case stands whole");
  expect(access(breaker, F_OK) != 0 && access(lockFile, F_OK) != 0, "both files are gone");

  /* An empty .break file names nobody who could be asked, however old it is. */
  plantHolder(lockFile, deadProcess(), NULL);
  fclose(fopen(breaker, "w"));
  gettimeofday(&old[0], NULL);
  old[0].tv_sec -= 3600;
  old[1] = old[0];
  utimes(breaker, old);
  expect(runWriter(dir, "DEAD2", out, "", NULL) == KVR_IERR_NO_WRITE_LOCK,
         "an empty .break file beside a dead holder's lock file refuses");
  snprintf(name, sizeof name, "%s.M71.lock.break", kModel);
  expect(said(out, "DEAD2", name, "is empty") && said(out, "DEAD2", name, "by hand"),
         "with a line naming it, saying what it holds and to remove it by hand");
  unlink(breaker);
  expect(runWriter(dir, "DEAD3", out, "", NULL) == 0,
         "once it is removed, the dead holder's lock is taken over");
  expect(holdsLoadCase(dir, "DEAD3"), "its load case stands whole");

  /* A holder of a PID namespace in which no process of the machine runs: gone, for a
     writer that sees every process (root on the machine); in doubt for one that does not
     (in a PID namespace of its own), whose line names the step. */
  plantHolder(lockFile, 1, "pid:[1]");
  {
    char answer[1100];
    pid_t inner = startWriter(dir, "OTHNS", out, "", NULL, PIDNS);
    snprintf(answer, sizeof answer, "%s/OTHNS.ans", out);
    expect(inner > 0 && waitWriter(inner) && kvwAnswered(answer) == KVR_IERR_NO_WRITE_LOCK,
           "in a PID namespace of its own, a holder of another namespace is not taken for gone");
  }
  snprintf(name, sizeof name, "%s.M71.lock", kModel);
  expect(said(out, "OTHNS", name, "another container of this machine"),
         "the line names the lock file and where its holder runs");
  expect(said(out, "OTHNS", "as root on the machine itself", "kvr7lock --take"),
         "and the step that judges it");
  if (geteuid() == 0) {
    expect(runWriter(dir, "AFTNS", out, "", NULL) == 0 && access(lockFile, F_OK) != 0,
           "root on the machine, which sees every namespace's processes, takes it over");
  } else {
    unlink(lockFile);
    expect(runWriter(dir, "AFTNS", out, "", NULL) == 0, "removed, the next writer is admitted");
  }
  printf("left behind: dead holders taken over, a foreign namespace's judged from the machine\n");
}

/* What a lock file that names no holder holds. */
typedef struct {
  const char* name;
  const char* bytes; /* NULL: a line of 1 MiB */
  size_t length;
  int line;          /* 1: in place of BYTES, a whole line of this host, boot and PID
                        namespace naming process PID */
  long pid;
  const char* holds; /* in the line after the refusal */
} Nobody;

/* Writes the lock file PATH of case C; answers its bytes (the caller frees them) and
   their number in LENGTH. */
static char* plantNobody(const char* path, const Nobody* c, size_t* length) {
  char* bytes;
  size_t n = c->length;
  enum { MIB = 1 << 20 };
  if (c->bytes == NULL) {
    size_t k;
    n = MIB;
    bytes = malloc(n);
    for (k = 0; bytes != NULL && k < n; ++k) bytes[k] = (char)('0' + k % 10);
  } else if (c->line) {
    char host[256], boot[128], ns[128];
    identity(host, sizeof host, boot, sizeof boot, ns, sizeof ns);
    bytes = malloc(600);
    if (bytes != NULL) n = (size_t)snprintf(bytes, 600, "%ld %s 0 %s %s\n", c->pid, host, boot, ns);
  } else {
    bytes = malloc(n + 1);
    if (bytes != NULL) memcpy(bytes, c->bytes, n);
  }
  *length = n;
  if (bytes == NULL || !writeAll(path, (const unsigned char*)bytes, (long)n)) {
    expect(0, "a lock file is planted");
  }
  return bytes;
}

/* A lock file that names no holder refuses, with a line that names it, until it is removed
   by hand. */
static void namesNobody(const Nobody* c) {
  char dir[1100], out[1100], lockFile[1100], name[64];
  char* bytes;
  size_t length;
  long size = -1;
  unsigned char* after;
  int32_t code;
  freshCase(c->name, dir, out);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  snprintf(name, sizeof name, "%s.M71.lock", kModel);
  bytes = plantNobody(lockFile, c, &length);
  code = runWriter(dir, "NOBODY", out, "", NULL);
  printf("%s: a lock file that names nobody answered %d\n", c->name, code);
  expect(code == KVR_IERR_NO_WRITE_LOCK, "a lock file that names nobody refuses with 275");
  expect(said(out, "NOBODY", "DI275", "WRITE LOCK CANNOT BE TAKEN"), "the refusal's line");
  expect(said(out, "NOBODY", name, c->holds), "the next line names the lock file and what it holds");
  expect(said(out, "NOBODY", "when no writer of the model runs", "by hand"),
         "and says to remove it by hand when no writer of the model runs");
  expect(!said(out, "NOBODY", "HELD BY PROCESS", NULL), "no line names a process holding it");
  expect(unchanged(dir), "the model's files are as they were");
  after = readAll(lockFile, &size);
  expect(after != NULL && size == (long)length && (length == 0 || memcmp(after, bytes, length) == 0),
         "the lock file is left as it was");
  free(after);
  free(bytes);
  unlink(lockFile);
  expect(runWriter(dir, "GONE", out, "", NULL) == 0, "once it is removed, a writer is admitted");
  expect(holdsLoadCase(dir, "GONE"), "its load case stands whole");
  expect(access(lockFile, F_OK) != 0, "and it left no lock file");
}

/* A create over a lock file that names nobody: refused, no file of the model left. */
static void createOverNobody(void) {
  char dir[1100], out[1100], path[1100];
  snprintf(dir, sizeof dir, "%s/crnobody", kRoot);
  snprintf(out, sizeof out, "%s/crnobody.out", kRoot);
  removeDir(dir);
  mkdir(dir, 0755);
  removeDir(out);
  mkdir(out, 0777);
  snprintf(path, sizeof path, "%s/%s.M71.lock", dir, kModel);
  fclose(fopen(path, "w"));
  expect(runWriter(dir, "CREATE", out, "create", NULL) == KVR_IERR_NO_WRITE_LOCK,
         "a create over an empty lock file refuses with 275");
  snprintf(path, sizeof path, "%s.M71.lock", kModel);
  expect(said(out, "CREATE", path, "by hand"), "with the line naming the lock file");
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  expect(access(path, F_OK) != 0, "and leaves no index file");
  snprintf(path, sizeof path, "%s/%s.V71", dir, kModel);
  expect(access(path, F_OK) != 0, "nor a data file");
  printf("create over a lock file that names nobody: refused, no file left\n");
}

typedef struct {
  const char* name;
  const char* kill;  /* KVR_LOCKFILE_KILL of the writer killed: "line", "link", "link2" or
                        "inplace" */
  int noLinks;       /* the file system makes no hard links (KVR_LOCKFILE_NOLINK) */
  int takeover;      /* killed as it takes over the lock file of a writer that ended */
} Killed;

/* How many scratch files of the lock of the model in DIR stand beside its lock file
   ("NAME.M71.lock.<namespace>.<pid>.<random>", of the lock file or of its breaker). */
static int scratchFilesIn(const char* dir) {
  char prefix[64];
  DIR* d = opendir(dir);
  struct dirent* e;
  int n = 0;
  snprintf(prefix, sizeof prefix, "%s.M71.lock.", kModel);
  if (d == NULL) return -1;
  while ((e = readdir(d)) != NULL) {
    n += strncmp(e->d_name, prefix, strlen(prefix)) == 0 &&
         strcmp(e->d_name + strlen(prefix), "break") != 0 &&
         strcmp(e->d_name + strlen(prefix), "guards") != 0;
  }
  closedir(d);
  return n;
}

/* A writer killed as it puts its lock file in place; then the next writers. */
static void killedAtLockFile(const Killed* c) {
  char dir[1100], out[1100], lockFile[1100], name[64];
  pid_t child;
  int status = 0;
  long waited = 0;
  struct timespec pause = {0, 10 * 1000 * 1000};
  freshCase(c->name, dir, out);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  snprintf(name, sizeof name, "%s.M71.lock", kModel);
  if (c->noLinks) setenv("KVR_LOCKFILE_NOLINK", "1", 1);
  if (c->takeover) plantHolder(lockFile, deadProcess(), NULL);
  setenv("KVR_LOCKFILE_KILL", c->kill, 1);
  child = startWriter(dir, "KILLED", out, "", NULL, 0);
  unsetenv("KVR_LOCKFILE_KILL");
  while (child > 0 && waitpid(child, &status, WNOHANG) == 0 && waited < SECONDS * 100L) {
    nanosleep(&pause, NULL);
    ++waited;
  }
  if (waited >= SECONDS * 100L) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  expect(child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
         "the writer is killed at its lock file");
  expect(unchanged(dir), "the model's files are as they were");
  if (!c->noLinks) {
    expect(access(lockFile, F_OK) != 0, "no lock file is left at the lock's name");
  } else {
    long size = -1;
    unsigned char* bytes = readAll(lockFile, &size);
    expect(bytes != NULL && size == 0, "written in place, the lock file is left empty");
    free(bytes);
    expect(runWriter(dir, "AFTERK", out, "", NULL) == KVR_IERR_NO_WRITE_LOCK,
           "the next writer is refused with 275");
    expect(said(out, "AFTERK", name, "is empty") && said(out, "AFTERK", name, "by hand"),
           "with a line naming the empty lock file and saying to remove it by hand");
    expect(!said(out, "AFTERK", "HELD BY PROCESS", NULL), "no line names a process holding it");
    unlink(lockFile);
  }
  expect(runWriter(dir, "NEXT", out, "", NULL) == 0, "the next writer is admitted");
  expect(holdsLoadCase(dir, "NEXT"), "its load case stands whole");
  expect(access(lockFile, F_OK) != 0, "and it left no lock file");
  if (c->takeover) {
    expect(scratchFilesIn(dir) == 0,
           "nor the scratch file of the takeover killed before its line was in place");
  }
  unsetenv("KVR_LOCKFILE_NOLINK");
  printf("%s: a writer killed at its lock file (%s%s)\n", c->name, c->kill,
         c->noLinks ? ", no hard links" : "");
}

/* Two writers, each in a PID namespace of its own. */
static void twoNamespaces(void) {
  char dir[1100], out[1100], path[1100];
  pid_t holder;
  int32_t code;
  if (system("unshare -p -f true >/dev/null 2>&1") != 0) {
    printf("SKIPPED two PID namespaces: unshare -p -f is not allowed on this machine\n");
    return;
  }
  freshCase("ns", dir, out);
  holder = startWriter(dir, "NSA", out, "hold", NULL, 1);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the first writer holds the model");
  fflush(NULL);
  {
    pid_t second = startWriter(dir, "NSB", out, "", NULL, 1);
    snprintf(path, sizeof path, "%s/NSB.ans", out);
    expect(second > 0 && waitWriter(second), "the second writer ends");
    code = kvwAnswered(path);
  }
  printf("two PID namespaces: the second writer answered %d while the first held the lock\n",
         code);
  expect(code == KVR_IERR_NO_WRITE_LOCK, "a writer of another PID namespace is refused");
  expect(said(out, "NSB", "NOLOCK.M71.lock", "PID namespace"), "naming the lock file");
  snprintf(path, sizeof path, "%s/release", dir);
  fclose(fopen(path, "w"));
  snprintf(path, sizeof path, "%s/NSA.ans", out);
  expect(waitWriter(holder) && kvwAnswered(path) == 0, "the first writer ends with 0");
  {
    pid_t again = startWriter(dir, "NSC", out, "", NULL, 1);
    snprintf(path, sizeof path, "%s/NSC.ans", out);
    expect(again > 0 && waitWriter(again) && kvwAnswered(path) == 0,
           "after it, a writer of another namespace is admitted");
  }
  expect(holdsLoadCase(dir, "NSA") && holdsLoadCase(dir, "NSC"), "both load cases stand whole");
}

/* How the second writer reaches the model of the first. */
typedef struct {
  const char* name;
  const char* how; /* "same", "symlink" (links to both files), "linkdir" (a link to the
                      directory), "hardlink" (hard links in another directory), "bindfiles"
                      (both files bind-mounted onto files of another directory, as a
                      container is given single files), "binddir" (the directory
                      bind-mounted onto another) */
} Naming;

static int bound(const Naming* c) { return strncmp(c->how, "bind", 4) == 0; }

/* The model in DIR/first, and its second name in DIR/second as C says; for a bind mount,
   the mounts a writer through the second name makes into BINDS. */
static void twoNames(const char* dir, const Naming* c, char binds[4400]) {
  char first[1100], second[1100], from[1100], to[1100];
  const char* ext[] = {"M71", "V71"};
  int k;
  binds[0] = '\0';
  removeDir(dir);
  mkdir(dir, 0755);
  snprintf(first, sizeof first, "%s/first", dir);
  snprintf(second, sizeof second, "%s/second", dir);
  freshModel(first);
  if (strcmp(c->how, "linkdir") == 0) {
    expect(symlink("first", second) == 0, "the linked directory is made");
    return;
  }
  if (strcmp(c->how, "same") == 0) return;
  mkdir(second, 0755);
  if (strcmp(c->how, "binddir") == 0) {
    snprintf(binds, 4400, "%s=%s", first, second);
    return;
  }
  for (k = 0; k < 2; ++k) {
    snprintf(from, sizeof from, "%s/%s.%s", first, kModel, ext[k]);
    snprintf(to, sizeof to, "%s/%s.%s", second, kModel, ext[k]);
    if (strcmp(c->how, "bindfiles") == 0) {
      size_t n = strlen(binds);
      fclose(fopen(to, "w"));
      snprintf(binds + n, 4400 - n, "%s%s=%s", n > 0 ? ";" : "", from, to);
    } else {
      expect((strcmp(c->how, "symlink") == 0 ? symlink(from, to) : link(from, to)) == 0,
             "the second name is made");
    }
  }
}

/* True when the index file in DIR carries a mark of a writer. */
static int marked(const char* dir) {
  char path[1100], value[512];
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  return getxattr(path, "user.kvr7dbio.lock", value, sizeof value) >= 0 || errno != ENODATA;
}

/* Whether writers can be run in containers of their own here (unshare makes the
   namespaces as root, or in a user namespace); when not, one line says so. */
static int containersHere(const char* what) {
  static int allowed = -1;
  if (allowed < 0) {
    allowed = system("unshare -n -p -f -m --mount-proc --kill-child true >/dev/null 2>&1") == 0;
  }
  if (!allowed) printf("SKIPPED %s: unshare cannot make namespaces on this machine\n", what);
  return allowed;
}

static const char* const kWhere[] = {"both on the machine", "the second in a container",
                                     "the first in a container"};

/* While a writer appends through one name of the model, a second one through another
   name (WHERE: both on the machine, the second or the first in a container of its own) is
   refused: with 272 naming the first where both run in the same PID namespace, with 272 or
   275 (and a line that says what to do) where one runs in a container; nothing the first
   was answered 0 for is lost, no lock file nor mark stays, and the second is admitted once
   the first has closed. */
static void secondName(const Naming* c, int where) {
  char dir[1100], first[1100], second[1100], out[1100], path[1100], pid[32], binds[4400];
  const int wrapFirst = where == 2 ? CONTAINER : PLAIN;
  const int wrapSecond = where == 1 ? CONTAINER : bound(c) ? MOUNTNS : PLAIN;
  pid_t holder, next;
  int32_t code;
  if (where > 0 && !containersHere("a second writer in a container")) return;
  snprintf(dir, sizeof dir, "%s/%s.%s.%d", kRoot, c->name, gRecordLocks ? "locks" : "nolocks",
           where);
  twoNames(dir, c, binds);
  snprintf(first, sizeof first, "%s/first", dir);
  snprintf(second, sizeof second, "%s/%s", dir, strcmp(c->how, "same") == 0 ? "first" : "second");
  snprintf(out, sizeof out, "%s/out", dir);
  mkdir(out, 0777);
  gBinds[0] = '\0';
  holder = startWriter(first, "FIRST", out, "hold", NULL, wrapFirst);
  snprintf(path, sizeof path, "%s/held", first);
  expect(awaitFile(path, SECONDS), "the first writer holds the model");
  snprintf(gBinds, sizeof gBinds, "%s", binds);
  next = startWriter(second, "SECOND", out, "", NULL, wrapSecond);
  snprintf(path, sizeof path, "%s/SECOND.ans", out);
  code = next > 0 && waitWriter(next) ? kvwAnswered(path) : -1000;
  printf("%s, %s, %s: the second writer answered %d while the first held the model\n", c->name,
         gRecordLocks ? "record locks" : "lock files", kWhere[where], code);
  snprintf(pid, sizeof pid, "%d", (int)holder);
  if (where == 0) {
    expect(code == KVR_IERR_DATABASE_LOCKED && said(out, "SECOND", "DATABASE IS LOCKED", pid),
           "it is refused with 272 naming the first writer");
  } else {
    expect(code == KVR_IERR_DATABASE_LOCKED ||
               (code == KVR_IERR_NO_WRITE_LOCK && said(out, "SECOND", "by hand", NULL)),
           "it is refused, with 272 or with 275 and a line saying what to do");
  }
  snprintf(path, sizeof path, "%s/release", first);
  fclose(fopen(path, "w"));
  snprintf(path, sizeof path, "%s/FIRST.ans", out);
  expect(waitWriter(holder) && kvwAnswered(path) == 0, "the first writer ends with 0");
  expect(holdsLoadCase(first, "FIRST"), "its load case stands whole");
  snprintf(path, sizeof path, "%s/%s.M71.lock", first, kModel);
  expect(access(path, F_OK) != 0, "no lock file stays beside the model");
  snprintf(path, sizeof path, "%s/%s.M71.lock", second, kModel);
  expect(access(path, F_OK) != 0, "nor beside its second name");
  expect(!marked(first), "nor a mark on the index file");
  next = startWriter(second, "AGAIN", out, "", NULL, wrapSecond);
  snprintf(path, sizeof path, "%s/AGAIN.ans", out);
  expect(next > 0 && waitWriter(next) && kvwAnswered(path) == 0,
         "then the second name is admitted");
  gBinds[0] = '\0';
  expect(holdsLoadCase(first, "FIRST") && holdsLoadCase(first, "AGAIN"),
         "both load cases stand whole");
  expect(kvrLoadCasesOf(first) == 3, "and the list holds nothing else");
}

/* Two writers by two names, one of them in a container, released together so that they
   meet where the mark on the index file is made (the shim holds each back there until
   both arrived, and after it until both tried): in every trial exactly one is admitted,
   the other refused, and the list holds the one admitted's load case whole and nothing
   else. */
/* One trial of writers released together in DIR: the model under DIR/first and a hard
   link of its files under DIR/second (NAMING, BINDS as twoNames leaves them), an empty
   DIR/out for their messages and an empty DIR/barrier where they meet. */
static void trialNames(const char* dir, const Naming* naming, char binds[4400], char first[1100],
                       char second[1100], char out[1100], char barrier[1100]) {
  twoNames(dir, naming, binds);
  snprintf(first, 1100, "%s/first", dir);
  snprintf(second, 1100, "%s/second", dir);
  snprintf(out, 1100, "%s/out", dir);
  snprintf(barrier, 1100, "%s/barrier", dir);
  mkdir(out, 0777);
  mkdir(barrier, 0777);
}

static void releasedTogether(void) {
  enum { TRIALS = 16 };
  char dir[1100], first[1100], second[1100], out[1100], barrier[1100], path[1100], binds[4400];
  const Naming hardlink = {"together", "hardlink"};
  int k, met = 0, one = 0;
  if (!containersHere("writers released together")) return;
  for (k = 0; k < TRIALS; ++k) {
    pid_t a, b;
    int32_t codeA, codeB;
    snprintf(dir, sizeof dir, "%s/together", kRoot);
    trialNames(dir, &hardlink, binds, first, second, out, barrier);
    setenv("KVR_MARK_BARRIER", barrier, 1);
    /* Each direction in turn: the container's writer by the hard link, or by the model's
       own name. */
    a = startWriter(first, "A", out, "hold", NULL, k % 2 == 0 ? PLAIN : CONTAINER);
    b = startWriter(second, "B", out, "hold", NULL, k % 2 == 0 ? CONTAINER : PLAIN);
    unsetenv("KVR_MARK_BARRIER");
    /* The one admitted holds the model until the other has answered, however slowly it
       runs: both held at once is two writers admitted. */
    {
      char heldA[1100], heldB[1100];
      int status, aDone = 0, bDone = 0, both = 0;
      long waited;
      struct timespec pause = {0, 5 * 1000 * 1000};
      snprintf(heldA, sizeof heldA, "%s/held", first);
      snprintf(heldB, sizeof heldB, "%s/held", second);
      for (waited = 0; waited < SECONDS * 200L; ++waited) {
        const int inA = access(heldA, F_OK) == 0, inB = access(heldB, F_OK) == 0;
        aDone = aDone || (a > 0 && waitpid(a, &status, WNOHANG) == a);
        bDone = bDone || (b > 0 && waitpid(b, &status, WNOHANG) == b);
        both = both || (inA && inB);
        if (both || (aDone && bDone) || ((aDone || bDone) && (inA || inB))) break;
        nanosleep(&pause, NULL);
      }
      if (both) printf("  trial %d: both writers held the model at once\n", k + 1);
      snprintf(path, sizeof path, "%s/release", first);
      fclose(fopen(path, "w"));
      snprintf(path, sizeof path, "%s/release", second);
      fclose(fopen(path, "w"));
      if (aDone) a = 0;
      if (bDone) b = 0;
    }
    snprintf(path, sizeof path, "%s/A.ans", out);
    codeA = a == 0 || (a > 0 && waitWriter(a)) ? kvwAnswered(path) : -1000;
    snprintf(path, sizeof path, "%s/B.ans", out);
    codeB = b == 0 || (b > 0 && waitWriter(b)) ? kvwAnswered(path) : -1000;
    met += filesIn(barrier) == 4;
    if ((codeA == 0) != (codeB == 0) &&
        (codeA == 0 || codeA == KVR_IERR_DATABASE_LOCKED || codeA == KVR_IERR_NO_WRITE_LOCK) &&
        (codeB == 0 || codeB == KVR_IERR_DATABASE_LOCKED || codeB == KVR_IERR_NO_WRITE_LOCK) &&
        holdsLoadCase(first, codeA == 0 ? "A" : "B") && kvrLoadCasesOf(first) == 2 &&
        !marked(first)) {
      ++one;
    } else {
      printf("  trial %d: A answered %d, B answered %d, %d load cases listed\n", k + 1, codeA,
             codeB, kvrLoadCasesOf(first));
    }
  }
  printf("released together: %d trials, met at the mark in %d, one writer admitted in %d\n",
         TRIALS, met, one);
  expect(met == TRIALS, "the writers met at the mark in every trial");
  expect(one == TRIALS, "exactly one admitted in every trial, its load case alone listed");
}

/* Prints the lines of the message file of CASE in OUT, each after INDENT. */
static void printMessages(const char* out, const char* loadCase, const char* indent) {
  char path[1100], line[2048];
  FILE* f;
  snprintf(path, sizeof path, "%s/%s.msg", out, loadCase);
  f = fopen(path, "r");
  if (f == NULL) {
    printf("%s(no message file)\n", indent);
    return;
  }
  while (fgets(line, sizeof line, f) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    printf("%s%s\n", indent, line);
  }
  fclose(f);
}

/* The lock word of the model in DIR into *WORD, and whether the model reads back whole,
   with what is wrong with it into WHY; 0 when its files cannot be read. */
static int lockWordOf(const char* dir, int32_t* word, int* whole, char* why, size_t n) {
  char base[1100];
  KvrModel m;
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  why[0] = '\0';
  if (!kvrOpenModel(base, &m)) return 0;
  *word = kvrWord(&m.index, 1, 18);
  *whole = kvrModelWhole(&m, why, n);
  kvrCloseModel(&m);
  return 1;
}

/* Two writers by two names (the model's own and a hard link in another directory), each
   in a container of its own, where no record locks nor marks are kept: each the first
   process of its PID namespace, both write the same id into the lock word, and they share
   no lock file, no mark and no claim: nothing in the files tells them apart but the order
   of their writes. The shim releases them together as they make their lock files. Each
   trial, on a fresh copy of the model, is measured, not judged: whether both were
   admitted, whether a writer answered 0 without its load case listed whole, whether the
   model reads back whole and a writer on the machine that comes after both appends a load
   case of its own with 0; the summary gives the figures the documents quote. Only the
   meeting is checked. KVR_TOGETHER_TRIALS sets the number of trials. */
static void releasedTogetherNoMarks(void) {
  const char* const names[2] = {"A", "B"};
  const char* trialsText = getenv("KVR_TOGETHER_TRIALS");
  const int trials = trialsText != NULL && atoi(trialsText) > 0 ? atoi(trialsText) : 12;
  int k, both = 0, one = 0, none = 0, zeroNotWhole = 0, modelWhole = 0, nextZero = 0, met = 0;
  if (!containersHere("writers in two containers released together where no marks are kept")) {
    return;
  }
  gMarks = 0;
  for (k = 0; k < trials; ++k) {
    char name[64], dir[1100], first[1100], second[1100], out[1100], barrier[1100], path[1100];
    char binds[4400], why[256];
    const Naming hardlink = {name, "hardlink"};
    pid_t pids[2];
    int32_t codes[2], word = 0, next;
    int whole[2], j, listed, bothMet, modelRead, readWhole = 0, nextWhole, badZero = 0, ok;
    snprintf(name, sizeof name, "togethernm.%d", k + 1);
    snprintf(dir, sizeof dir, "%s/%s", kRoot, name);
    trialNames(dir, &hardlink, binds, first, second, out, barrier);
    setenv("KVR_LOCKFILE_BARRIER", barrier, 1);
    /* Each order of start in turn. */
    for (j = 0; j < 2; ++j) {
      const int w = (j + k) % 2;
      pids[w] = startWriter(w == 0 ? first : second, names[w], out, "", NULL, CONTAINER);
    }
    unsetenv("KVR_LOCKFILE_BARRIER");
    for (j = 0; j < 2; ++j) {
      snprintf(path, sizeof path, "%s/%s.ans", out, names[j]);
      codes[j] = pids[j] > 0 && waitWriter(pids[j]) ? kvwAnswered(path) : -1000;
      whole[j] = holdsLoadCase(first, names[j]);
      badZero += codes[j] == 0 && !whole[j];
    }
    bothMet = filesIn(barrier) == 2;
    met += bothMet;
    modelRead = lockWordOf(first, &word, &readWhole, why, sizeof why);
    listed = kvrLoadCasesOf(first);
    next = runWriter(first, "C", out, "", NULL);
    nextWhole = holdsLoadCase(first, "C");
    both += codes[0] == 0 && codes[1] == 0;
    one += (codes[0] == 0) != (codes[1] == 0);
    none += codes[0] != 0 && codes[1] != 0;
    zeroNotWhole += badZero > 0;
    modelWhole += listed >= 0;
    nextZero += next == 0;
    printf("  trial %d: A answered %d, its load case %s; B answered %d, its load case %s; "
           "%d load cases listed; the next append answered %d, its load case %s%s\n",
           k + 1, codes[0], whole[0] ? "whole" : "not whole", codes[1],
           whole[1] ? "whole" : "not whole", listed, next, nextWhole ? "whole" : "not whole",
           bothMet ? "" : "; the writers did not meet at their lock files");
    ok = badZero == 0 && listed >= 0 && next == 0 && nextWhole;
    if (!ok) {
      if (modelRead) {
        printf("    word 18 after both ended: %d; the model %s%s\n", (int)word,
               readWhole ? "whole" : "not whole: ", readWhole ? "" : why);
      } else {
        printf("    the model's files could not be read after both ended\n");
      }
      for (j = 0; j < 2; ++j) {
        printf("    %s's message file:\n", names[j]);
        printMessages(out, names[j], "      ");
      }
      printf("    C's message file:\n");
      printMessages(out, "C", "      ");
    }
    if (getenv("KVR_KEEP_CASES") == NULL) removeDir(dir);
  }
  printf("released together where no marks are kept, the same id in two containers: %d "
         "trials, both admitted in %d, one in %d, none in %d; a 0 without its load case whole "
         "in %d; the model whole after %d; the next append answered 0 in %d\n",
         trials, both, one, none, zeroNotWhole, modelWhole, nextZero);
  expect(met == trials, "the writers met at their lock files in every trial");
  gMarks = 1;
}

/* A writer that changes its working directory before its close removes its lock file. */
static void changesDirectory(void) {
  char dir[1100], out[1100], path[1100];
  freshCase("away", dir, out);
  expect(runWriter(dir, "AWAY", out, "away", NULL) == 0, "a writer that changes directory ends with 0");
  snprintf(path, sizeof path, "%s/%s.M71.lock", dir, kModel);
  expect(access(path, F_OK) != 0, "its lock file is gone");
  expect(runWriter(dir, "NEXT", out, "", NULL) == 0, "the next writer is admitted");
  expect(!said(out, "NEXT", "TAKEN OVER", NULL), "with nothing to take over");
  expect(holdsLoadCase(dir, "AWAY") && holdsLoadCase(dir, "NEXT"), "both load cases stand whole");
}

/* Writes WORD into the lock word of the model in DIR. */
static void plantLockWord(const char* dir, int32_t word) {
  char path[1100];
  FILE* f;
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  f = fopen(path, "r+b");
  if (f == NULL) return;
  fseek(f, 17 * 4, SEEK_SET);
  fwrite(&word, sizeof word, 1, f);
  fclose(f);
}

/* A lock word that no lock file stands beside: taken over when its process is gone or runs
   without the model open (its id given to another process), never while that process has
   the index file open (a writer through a name of another directory). */
static void plantedWord(void) {
  char dir[1100], out[1100], path[1100], pid[32];
  int fd;
  freshCase("word", dir, out);
  plantLockWord(dir, (int32_t)deadProcess());
  expect(runWriter(dir, "WDEAD", out, "", NULL) == 0 && said(out, "WDEAD", "TAKEN OVER", NULL),
         "the word of a process that is gone is taken over");
  plantLockWord(dir, (int32_t)getpid());
  expect(runWriter(dir, "WIDLE", out, "", NULL) == 0 && said(out, "WIDLE", "TAKEN OVER", NULL),
         "so is the word of a process that runs without the model open");
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  /* A reader (a viewer, tail -f) is no writer, whenever it opened the file. */
  fd = open(path, O_RDONLY);
  plantLockWord(dir, (int32_t)getpid());
  expect(runWriter(dir, "WREAD", out, "", NULL) == 0 &&
             said(out, "WREAD", "A PROCESS NOT WRITING IT TAKEN OVER", NULL),
         "so is the word of a process that has the model open only to read it");
  if (fd >= 0) close(fd);
  fd = open(path, O_RDWR);
  plantLockWord(dir, (int32_t)getpid());
  snprintf(pid, sizeof pid, "%d", (int)getpid());
  expect(runWriter(dir, "WLIVE", out, "", NULL) == KVR_IERR_DATABASE_LOCKED &&
             said(out, "WLIVE", "DATABASE IS LOCKED", pid),
         "the word of a process that has the model open to write is refused with 272 naming it");
  if (fd >= 0) close(fd);
  plantLockWord(dir, 0);
  expect(holdsLoadCase(dir, "WDEAD") && holdsLoadCase(dir, "WIDLE") && holdsLoadCase(dir, "WREAD"),
         "the load cases admitted stand");
}

/* A process of root's that idles, started now, its id planted in the word of the model in
   DIR and the index file's times then set to WRITTEN: a writer run as nobody, which may
   not see that process's open files, takes the word over as one of a process started
   after the last write (WHAT says so), with the notice. */
static void wordOfLaterProcess(const char* dir, const char* out, const struct timespec* written,
                               const char* loadCase, const char* what) {
  char path[1100];
  struct timespec times[2];
  pid_t idle;
  fflush(NULL);
  idle = fork();
  if (idle == 0) {
    pause();
    _exit(0);
  }
  plantLockWord(dir, (int32_t)idle);
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  times[0] = times[1] = *written;
  utimensat(AT_FDCWD, path, times, 0);
  expect(runWriter(dir, loadCase, out, "nobody", NULL) == 0 &&
             said(out, loadCase, "TAKEN OVER", NULL),
         what);
  if (idle > 0) {
    kill(idle, SIGKILL);
    waitpid(idle, NULL, 0);
  }
}

/* A lock word naming a process whose open files the writer may not see (the writer runs
   as nobody, the process is root's): refused, with marks or without, unless it started
   after the index file's last write, which its writer cannot have, and the step its
   refusal names lets the next writer in. */
static void unseenWriter(void) {
  char dir[1100], out[1100];
  struct timespec written, gap = {0, 300 * 1000 * 1000};
  const struct {
    int marks;
    const char* loadCase;
    const char* what;
  } doubt[] = {
      {1, "UMARK", "with marks, the word of another user's process that started before is "
                   "refused with 275 and the step that clears it"},
      {0, "UDOUBT", "without marks, it is refused with 275 and the step that clears it"},
  };
  size_t k;
  if (!nobodyCase("unseen", 0777, "a lock word of another user's process", dir, out)) return;
  /* Nothing this user can see tells whether that process wrote the word by another name:
     the mark this writer holds says only that no writer of this release holds the file,
     not that one of a release before marks (which makes none) does not. Refused, with the
     step that lets the next writer in, which does. */
  for (k = 0; k < sizeof doubt / sizeof doubt[0]; ++k) {
    gMarks = doubt[k].marks;
    plantLockWord(dir, (int32_t)getpid());
    keepCopy(dir);
    expect(runWriter(dir, doubt[k].loadCase, out, "nobody", NULL) == KVR_IERR_NO_WRITE_LOCK &&
               said(out, doubt[k].loadCase, "another user", "open the model once as root"),
           doubt[k].what);
    expect(asKept(dir) && !marked(dir), "the model's files are as they were, no mark left");
  }
  expect(runWriter(dir, "UROOT", out, "", NULL) == 0 && said(out, "UROOT", "TAKEN OVER", NULL),
         "the step taken: root on the machine takes the word over");
  expect(runWriter(dir, "UNEXT", out, "nobody", NULL) == 0, "and the next writer is admitted");
  expect(holdsLoadCase(dir, "UROOT") && holdsLoadCase(dir, "UNEXT") && kvrLoadCasesOf(dir) == 3,
         "their load cases stand whole, nothing else listed");
  /* A process started well after the index file's last write, and one started a third of
     a second after it: the file's time and the process's start are held against each
     other to the grain of the clocks, not to the second. */
  clock_gettime(CLOCK_REALTIME, &written);
  written.tv_sec -= 60;
  wordOfLaterProcess(dir, out, &written, "UNEW", "one that started after it is taken over");
  expect(holdsLoadCase(dir, "UNEW"), "its load case stands whole");
  clock_gettime(CLOCK_REALTIME, &written);
  nanosleep(&gap, NULL);
  wordOfLaterProcess(dir, out, &written, "USOON",
                     "so is one that started a third of a second after it");
  gMarks = 1;
}

/* What another writer, one that could not see this one (of another machine, or of a
   release that knows no marks), leaves while this one writes. */
typedef struct {
  const char* name;
  int recordLocks;
  int markReplaced; /* the mark replaced by another writer's, else word 18 taken over */
} TakenOver;

/* A writer whose lock another writer took over while it wrote finds out at its close: it
   answers 272 with a line saying so, lists nothing of its run, and leaves the other
   writer's word and mark as they stand. */
static void takenOverWhileWriting(const TakenOver* c) {
  char dir[1100], out[1100], path[1100];
  const int32_t other = 424242;
  pid_t writer;
  int32_t code;
  gRecordLocks = c->recordLocks;
  freshCase(c->name, dir, out);
  writer = startWriter(dir, "VICTIM", out, "hold", NULL, PLAIN);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the writer holds the model");
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  if (c->markReplaced) {
    const char line[] = "424242 elsewhere 1 boot pid:[1]\n";
    expect(removexattr(path, "user.kvr7dbio.lock") == 0 &&
               setxattr(path, "user.kvr7dbio.lock", line, strlen(line), XATTR_CREATE) == 0,
           "its mark is replaced by another writer's");
  } else {
    plantLockWord(dir, other);
  }
  code = releaseWriter(dir, writer, out, "VICTIM");
  printf("%s: the writer whose lock was taken over answered %d\n", c->name, code);
  expect(code == KVR_IERR_DATABASE_LOCKED && said(out, "VICTIM", "was taken over", NULL),
         "it answers 272, its line saying that its lock was taken over");
  expect(said(out, "VICTIM", "VICTIM is not listed", NULL), "and that its load case is not listed");
  {
    char base[1100];
    KvrModel m;
    KvrLoadCase lc;
    snprintf(base, sizeof base, "%s/%s", dir, kModel);
    expect(kvrOpenModel(base, &m), "the model reads back");
    expect(kvrFindLoadCase(&m, "VICTIM", &lc) == 0 && kvrLoadCasesInUse(&m) == 1 &&
               kvrModelWhole(&m, NULL, 0),
           "nothing of its run is listed, the list whole");
    expect(kvrWord(&m.index, 1, 18) == (c->markReplaced ? 0 : other) || c->markReplaced,
           "the other writer's word stands");
    kvrCloseModel(&m);
  }
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  if (c->markReplaced) {
    expect(marked(dir), "the other writer's mark stands");
    removexattr(path, "user.kvr7dbio.lock");
  }
  gRecordLocks = 0;
}

/* The model in DIR/first (DIR named NAME under the cases' directory), a hard link to its
   files in DIR/second, OUT beside them, and a writer of load case CASE through the first
   name, started as WRAPPED says, that holds the model open (hold): answers its process
   id. */
static pid_t heldBesideHardLink(const char* name, const char* loadCase, char first[1100],
                                char second[1100], char out[1100], int wrapped) {
  char dir[1100], path[1100], binds[4400];
  const Naming hardlink = {name, "hardlink"};
  pid_t writer;
  snprintf(dir, sizeof dir, "%s/%s", kRoot, name);
  twoNames(dir, &hardlink, binds);
  snprintf(first, 1100, "%s/first", dir);
  snprintf(second, 1100, "%s/second", dir);
  snprintf(out, 1100, "%s/out", dir);
  mkdir(out, 0777);
  writer = startWriter(first, loadCase, out, "hold", NULL, wrapped);
  snprintf(path, sizeof path, "%s/held", first);
  expect(awaitFile(path, SECONDS), "the writer holds the model");
  return writer;
}

/* A writer of another machine that takes a live run's lock over (a file system that
   grants no record locks and keeps no marks, the model reached by a hard link: it sees
   neither the run's lock file, nor its claim, nor its process) and appends a load case of
   its own between two of the run's datasets. The run finds it out before its next
   dataset: 272, nothing more written, nothing of it listed, and the other writer's load
   case stands whole. */
static void otherMachineMeanwhile(void) {
  char first[1100], second[1100], out[1100], path[1100];
  pid_t run, other;
  int32_t codeRun, codeOther;
  int whole;
  gMarks = 0;
  run = heldBesideHardLink("othermachine", "RUN", first, second, out, PLAIN);
  setenv("KVR_OTHER_MACHINE", "1", 1);
  other = startWriter(second, "OTHER", out, "", NULL, NETNS);
  unsetenv("KVR_OTHER_MACHINE");
  snprintf(path, sizeof path, "%s/OTHER.ans", out);
  codeOther = other > 0 && waitWriter(other) ? kvwAnswered(path) : -1000;
  codeRun = releaseWriter(first, run, out, "RUN");
  whole = holdsLoadCase(first, "OTHER");
  printf("another machine meanwhile: it answered %d, the run answered %d; its load case %s, "
         "%d load cases listed\n",
         codeOther, codeRun, whole ? "stands whole" : "does not stand whole",
         kvrLoadCasesOf(first));
  expect(codeOther == 0 && said(out, "OTHER", "TAKEN OVER", NULL),
         "the writer of another machine takes the run's lock over");
  expect(codeRun == KVR_IERR_DATABASE_LOCKED && said(out, "RUN", "was taken over", NULL),
         "the run answers 272 at its next dataset, saying its lock was taken over");
  expect(whole && kvrLoadCasesOf(first) == 2,
         "taken over between two of the run's datasets, the other writer's load case stands "
         "whole");
  {
    char base[1100];
    KvrModel m;
    KvrLoadCase lc;
    snprintf(base, sizeof base, "%s/%s", first, kModel);
    expect(kvrOpenModel(base, &m) && kvrFindLoadCase(&m, "RUN", &lc) == 0,
           "nothing of the run is listed");
    kvrCloseModel(&m);
  }
  gMarks = 1;
}

/* The first child of process PARENT (the process a writer started through unshare runs
   as, in a container); 0 where it has none. */
static long firstChildOf(pid_t parent) {
  char path[128], line[256];
  long child = 0;
  FILE* f;
  snprintf(path, sizeof path, "/proc/%d/task/%d/children", (int)parent, (int)parent);
  f = fopen(path, "r");
  if (f != NULL) {
    if (fgets(line, sizeof line, f) != NULL) child = strtol(line, NULL, 10);
    fclose(f);
  }
  return child;
}

/* A descriptor of the PID namespace of the first child of process PARENT, which keeps
   that namespace's number from being given to another while it is open; -1 where it
   cannot be had. */
static int namespaceOfChild(pid_t parent) {
  char path[128];
  const long child = firstChildOf(parent);
  if (child <= 0) return -1;
  snprintf(path, sizeof path, "/proc/%d/ns/pid", (int)child);
  return open(path, O_RDONLY | O_CLOEXEC);
}

/* A writer in a container holds its lock file and its mark, which name it by its PID
   namespace: root on the machine, which sees every namespace's processes, is refused 272
   while it lives, and once it is killed judges it gone and takes the lock file, the mark
   and the word over, nothing removed by hand. A writer run as nobody, which may not see
   the container's processes, is refused with one line that names every guard standing
   and the step that lifts them. */
static void killedInContainer(void) {
  char dir[1100], out[1100], path[1100], lockFile[1100];
  pid_t writer;
  int nobody, namespaceHeld;
  if (!containersHere("a writer killed in a container")) return;
  freshCase("killedns", dir, out);
  writer = startWriter(dir, "KA", out, "hold", NULL, CONTAINER);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the writer in the container holds the model");
  /* Its PID namespace kept while the case runs: a namespace freed once its processes have
     ended gives its number to the next one made, and the lock command's own container
     below would then be taken for the killed writer's, whose line it judges. */
  namespaceHeld = namespaceOfChild(writer);
  /* While it lives, root on the machine sees it by its namespace: 272, told to remove none
     of its guards. */
  expect(runWriter(dir, "KL", out, "", NULL) == KVR_IERR_DATABASE_LOCKED &&
             !said(out, "KL", "by hand", NULL),
         "while it lives, a writer on the machine is refused 272, told to remove nothing");
  kill(writer, SIGKILL);
  waitpid(writer, NULL, 0);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  /* The next writer another user, where one can reach the files. */
  openCaseToAll(dir, 0777, out);
  nobody = geteuid() == 0 && nobodyReaches(dir, out);
  if (nobody) {
    /* Another user may not see the container's processes: refused, one line naming the
       lock file, the mark that stands as well, and the step. */
    keepCopy(dir);
    expect(runWriter(dir, "KD", out, "nobody", NULL) == KVR_IERR_NO_WRITE_LOCK &&
               said(out, "KD", "NOLOCK.M71.lock names process", "kvr7lock --take") &&
               said(out, "KD", "as root on this machine", "user.kvr7dbio.lock") &&
               said(out, "KD", "stands as well", NULL),
           "as nobody, refused 275 with every guard that stands and the step, in one line");
    expect(lockCommand(dir, NULL, out, "KDSHOW", "nobody") == 2 &&
               said(out, "KDSHOW", "NOLOCK.M71.lock names process", "kvr7lock --take") &&
               said(out, "KDSHOW", "cannot be judged from here", NULL),
           "the lock command, as nobody, shows the guard it cannot judge and the step");
    expect(asKept(dir), "the model's files are as they were");
  }
  /* From a container of its own the command cannot judge the other container's writer:
     it says so, with the step, and takes nothing. */
  keepCopy(dir);
  expect(lockCommand(dir, "--take", out, "KCONT", "container") == 2 &&
             said(out, "KCONT", "cannot be told from here", "as root on the machine itself"),
         "the lock command in another container refuses with the step that clears it");
  expect(asKept(dir), "and changes nothing");
  if (geteuid() == 0) {
    /* The step taken: the lock command as root on the machine. */
    expect(lockCommand(dir, NULL, out, "KCSHOW", "") == 0 &&
               said(out, "KCSHOW", "has ended: the next writer takes it over", NULL),
           "the lock command, as root on the machine, finds the container's writer ended");
    expect(lockCommand(dir, "--take", out, "KCTAKE", "") == 0 &&
               said(out, "KCTAKE", "it is free", NULL),
           "and takes its lock over, leaving the model free");
    expect(access(lockFile, F_OK) != 0 && !marked(dir) && kvrLoadCasesOf(dir) == 1,
           "no lock file or mark left, no load case added or lost");
  }
  expect(runWriter(dir, "KE", out, "", NULL) == 0 &&
             said(out, "KE", "TAKEN OVER", NULL) == (geteuid() != 0),
         "then root on the machine is admitted (taking over what the command did not)");
  expect(access(lockFile, F_OK) != 0 && !marked(dir), "no lock file or mark left");
  if (nobody) expect(runWriter(dir, "KF", out, "nobody", NULL) == 0, "and nobody is admitted after it");
  expect(holdsLoadCase(dir, "KE") && (!nobody || holdsLoadCase(dir, "KF")) &&
             kvrLoadCasesOf(dir) == (nobody ? 3 : 2),
         "their load cases stand whole, the killed writer's is not listed");
  printf("killed in a container: judged from the machine by root and taken over%s\n",
         nobody ? ", nobody refused before with one line" : "");
  if (namespaceHeld >= 0) close(namespaceHeld);
}

/* On a file system that keeps no marks, a writer killed on the machine leaves its word,
   which a writer in a container cannot judge: refused with the step that clears it (a
   writer run as root on the machine), which then takes it over; the container's writer
   is admitted after it. */
static void noMarksKilled(void) {
  char first[1100], second[1100], out[1100], path[1100];
  pid_t writer;
  if (!containersHere("a writer in a container where no marks are kept")) return;
  gMarks = 0;
  writer = heldBesideHardLink("nomarks", "NA", first, second, out, PLAIN);
  if (geteuid() == 0) {
    /* The command never takes a live writer's lock: it is refused, naming it. */
    keepCopy(first);
    expect(lockCommand(second, NULL, out, "NASHOW", "") == 1 &&
               lockCommand(second, "--take", out, "NATAKE", "") == 1 &&
               said(out, "NATAKE", "held by process", NULL),
           "while it lives, the lock command as root shows it and takes nothing");
    expect(asKept(first), "the model's files are as they were");
  }
  {
    pid_t live = startWriter(second, "NLIVE", out, "", NULL, CONTAINER);
    snprintf(path, sizeof path, "%s/NLIVE.ans", out);
    expect(live > 0 && waitWriter(live) && kvwAnswered(path) == KVR_IERR_NO_WRITE_LOCK,
           "while it lives, a writer in a container by a hard link is refused with 275");
  }
  kill(writer, SIGKILL);
  waitpid(writer, NULL, 0);
  {
    pid_t next = startWriter(second, "NB", out, "", NULL, CONTAINER);
    snprintf(path, sizeof path, "%s/NB.ans", out);
    expect(next > 0 && waitWriter(next) && kvwAnswered(path) == KVR_IERR_NO_WRITE_LOCK &&
               said(out, "NB", "container", "open the model once as root"),
           "once it is killed, still refused, 275 with the step that clears its word");
  }
  if (geteuid() == 0) {
    expect(lockCommand(second, "--take", out, "NCTAKE", "") == 0 &&
               said(out, "NCTAKE", "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER", NULL) &&
               kvrLoadCasesOf(first) == 1,
           "the step taken: the lock command as root on the machine takes the word over, "
           "adding and losing no load case");
    expect(runWriter(second, "NC", out, "", NULL) == 0 && !said(out, "NC", "TAKEN OVER", NULL),
           "then root's writer finds the model free");
  } else {
    expect(runWriter(second, "NC", out, "", NULL) == 0 && said(out, "NC", "TAKEN OVER", NULL),
           "the step taken: root on the machine takes the word over");
  }
  {
    pid_t after = startWriter(second, "ND", out, "", NULL, CONTAINER);
    snprintf(path, sizeof path, "%s/ND.ans", out);
    expect(after > 0 && waitWriter(after) && kvwAnswered(path) == 0,
           "then the writer in the container is admitted");
  }
  expect(holdsLoadCase(first, "NC") && holdsLoadCase(first, "ND") && kvrLoadCasesOf(first) == 3,
         "their load cases stand whole, the killed writer's is not listed");
  gMarks = 1;
  printf("no marks: a killed writer's word cleared by root on the machine\n");
}

/* A writer in a container given the model's two files by binds of each onto files of
   another folder. */
typedef struct {
  const char* name;
  int nobody;   /* it runs as nobody, the folder of the mount points root's, of mode 0755 */
  int readOnly; /* that folder mounted read-only (a container whose own files are so) */
  int marks;    /* the file system keeps the writers' marks */
} BoundFiles;

/* The writer through the binds is admitted wherever it may write the model, whatever the
   folder of the mount points allows (written by root, or kept from it): it makes no lock
   file there, nor anywhere, and its mark (where marks are kept), the claim and the word
   stand for it. While it holds the model, a writer on the machine by the model's own name
   is refused 272, and a writer through the binds in another container refused; the lock
   command as root on the machine shows it at work. Killed, the command finds what it left
   ended and takes it over, leaving nothing beside the mount points or the model; the next
   writer through the binds is admitted, and only the load cases of the writers that
   answered 0 are listed. */
static void boundFiles(const BoundFiles* c) {
  char dir[1100], first[1100], second[1100], out[1100], path[1100], binds[4400];
  char lockFiles[2][1100];
  const Naming bindfiles = {c->name, "bindfiles"};
  const char* ext[] = {"M71", "V71"};
  const char* mode = c->nobody ? "nobody" : "";
  pid_t writer;
  int32_t code;
  int k, namespaceHeld;
  if (!containersHere("a writer in a container given the model's files by binds")) return;
  gMarks = c->marks;
  snprintf(dir, sizeof dir, "%s/%s", kRoot, c->name);
  twoNames(dir, &bindfiles, binds);
  snprintf(first, sizeof first, "%s/first", dir);
  snprintf(second, sizeof second, "%s/second", dir);
  snprintf(out, sizeof out, "%s/out", dir);
  mkdir(out, 0777);
  chmod(out, 0777);
  for (k = 0; k < 2; ++k) {
    snprintf(path, sizeof path, "%s/%s.%s", first, kModel, ext[k]);
    chmod(path, 0666);
  }
  snprintf(lockFiles[0], sizeof lockFiles[0], "%s/%s.M71.lock", first, kModel);
  snprintf(lockFiles[1], sizeof lockFiles[1], "%s/%s.M71.lock", second, kModel);
  if (c->nobody && !nobodyReaches(second, out)) {
    gMarks = 1;
    return;
  }
  if (c->readOnly) {
    snprintf(gBinds, sizeof gBinds, "ro:%s=%s;%s", second, second, binds);
  } else {
    snprintf(gBinds, sizeof gBinds, "%s", binds);
  }
  code = runWrapped(second, "BA", out, mode, NULL, CONTAINER);
  printf("%s: the writer through the binds answered %d\n", c->name, code);
  expect(code == 0 && holdsLoadCase(first, "BA"),
         "the writer through the binds is admitted, its load case whole");
  expect(access(lockFiles[0], F_OK) != 0 && access(lockFiles[1], F_OK) != 0 && !marked(first),
         "no lock file beside the mount points or the model, no mark left");
  writer = startWriter(second, "BB", out, c->nobody ? "nobodyhold" : "hold", NULL, CONTAINER);
  snprintf(path, sizeof path, "%s/held", c->nobody || c->readOnly ? out : second);
  expect(awaitFile(path, SECONDS), "a writer through the binds holds the model");
  namespaceHeld = namespaceOfChild(writer);
  expect(access(lockFiles[0], F_OK) != 0 && access(lockFiles[1], F_OK) != 0,
         "it holds no lock file");
  expect(marked(first) == c->marks, "its mark stands on the index file where marks are kept");
  {
    char saved[4400];
    snprintf(saved, sizeof saved, "%s", gBinds);
    gBinds[0] = '\0';
    code = runWriter(first, "BM", out, "", NULL);
    expect(code == KVR_IERR_DATABASE_LOCKED && said(out, "BM", "DATABASE IS LOCKED", NULL) &&
               access(lockFiles[0], F_OK) != 0,
           "a writer on the machine by the model's own name is refused 272, leaving no lock file");
    expect(lockCommand(first, NULL, out, "BLOOK", "") == 1,
           "the lock command as root on the machine shows a writer at work");
    snprintf(gBinds, sizeof gBinds, "%s", saved);
  }
  code = runWrapped(second, "BC", out, mode, NULL, CONTAINER);
  expect(code == KVR_IERR_DATABASE_LOCKED || code == KVR_IERR_NO_WRITE_LOCK,
         "a writer through the binds in another container is refused");
  /* The writer itself killed: one that became nobody no longer ends with its unshare. */
  {
    const long contained = firstChildOf(writer);
    if (contained > 0) kill((pid_t)contained, SIGKILL);
  }
  kill(writer, SIGKILL);
  waitpid(writer, NULL, 0);
  expect(lockCommand(first, NULL, out, "BSHOW", "") == 0,
         "killed, the lock command as root on the machine finds its writer ended");
  expect(lockCommand(first, "--take", out, "BTAKE", "") == 0 &&
             said(out, "BTAKE", "it is free", NULL) && said(out, "BTAKE", "TAKEN OVER", NULL),
         "and takes over what it left, with the notice");
  expect(access(lockFiles[0], F_OK) != 0 && access(lockFiles[1], F_OK) != 0 && !marked(first) &&
             kvrLoadCasesOf(first) == 2,
         "nothing left beside the mount points or the model, no load case added or lost");
  code = runWrapped(second, "BD", out, mode, NULL, CONTAINER);
  expect(code == 0 && holdsLoadCase(first, "BA") && holdsLoadCase(first, "BD") &&
             kvrLoadCasesOf(first) == 3,
         "then the next writer through the binds is admitted, the load cases whole");
  gBinds[0] = '\0';
  gMarks = 1;
  if (namespaceHeld >= 0) close(namespaceHeld);
}

/* Opens the model's files in DIR/first, DIR/second and OUT beside them to every user, so
   that a writer run as nobody reaches them. */
static void openToAll(const char* first, const char* second, const char* out) {
  openCaseToAll(first, 0777, out);
  chmod(second, 0777);
}

/* Starts a process of nobody's own that sleeps, the first of a PID namespace of its own,
   so that its own id is 1 (through unshare, which takes it along when it is killed);
   answers the id of the unshare once the process runs as nobody, 0 when it does not. */
static pid_t nobodyFirstOfNamespace(const char* out) {
  char file[1100];
  pid_t child;
  snprintf(file, sizeof file, "%s/sleeping", out);
  unlink(file);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    char* args[] = {"unshare", "-p", "-f", "--kill-child", gSelf, "sleeper", file, NULL};
    execvp("unshare", args);
    _exit(127);
  }
  if (child > 0 && awaitFile(file, SECONDS)) return child;
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  return 0;
}

/* Waits until a process started now starts certainly after the last write of the index
   file in DIR, as the start times of processes (whole seconds from the boot's) tell. */
static void pastLastWrite(const char* dir) {
  char path[1100];
  struct stat st;
  struct timespec step = {0, 50 * 1000 * 1000};
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  if (stat(path, &st) != 0) return;
  while (time(NULL) < st.st_mtime + 3) nanosleep(&step, NULL);
}

/* A writer in a container that holds the model through its first name, its word 1 (its id
   in its own PID namespace), and no mark made (a release before marks, or a file system
   without them); a writer on the machine by a hard link in another directory. */
typedef struct {
  const char* name;
  int marksSecond; /* the writer on the machine makes a mark */
  int sleeper;     /* also beside a process of nobody's own whose id is 1 */
  const char* what;
} Live;

/* The word of a live writer in a container is never taken over from the machine: as root,
   where every process's open files are seen, refused with 272 (the container's writer
   has the file open); as nobody, who cannot see what the machine's own process 1 (root's)
   has open, refused with 275 and the step that clears the word, also where a process of
   nobody's own whose id is 1 started after the writer's last write. The container's
   writer answers 0, its load case whole, and the next writer is admitted. */
static void containerWordLive(const Live* c) {
  char first[1100], second[1100], out[1100], path[1100], besideText[96] = "";
  pid_t holder;
  int32_t asNobody = -1, asRoot = -1, beside = -1, code;
  int nobody;
  if (!containersHere(c->what)) return;
  gMarks = 0;
  holder = heldBesideHardLink(c->name, "HELD", first, second, out, CONTAINER);
  openToAll(first, second, out);
  keepCopy(first);
  nobody = geteuid() == 0 && nobodyReaches(second, out);
  gMarks = c->marksSecond;
  if (nobody) {
    asNobody = runWriter(second, "NOBODY", out, "nobody", NULL);
    expect(asNobody == KVR_IERR_NO_WRITE_LOCK &&
               said(out, "NOBODY", "open the model once as root", NULL),
           "as nobody, refused with 275 and the step that clears the word");
  }
  if (geteuid() == 0) {
    asRoot = runWriter(second, "ROOT", out, "", NULL);
    expect(asRoot == KVR_IERR_DATABASE_LOCKED && said(out, "ROOT", "DATABASE IS LOCKED", NULL),
           "as root, refused with 272");
    expect(lockCommand(second, "--take", out, "ROOTCMD", "") == 1 &&
               said(out, "ROOTCMD", "held by process", NULL),
           "the lock command as root on the machine takes nothing from the live writer");
  }
  if (c->sleeper && nobody) {
    pid_t sleeper;
    pastLastWrite(first);
    sleeper = nobodyFirstOfNamespace(out);
    expect(sleeper > 0, "a process of nobody's own is the first of its PID namespace");
    beside = runWriter(second, "BESIDE", out, "nobody", NULL);
    expect(beside == KVR_IERR_NO_WRITE_LOCK &&
               said(out, "BESIDE", "open the model once as root", NULL),
           "beside a process of nobody's own whose id is 1, started after the last write, "
           "still refused with 275");
    if (sleeper > 0) {
      kill(sleeper, SIGKILL);
      waitpid(sleeper, NULL, 0);
    }
  }
  expect(asKept(first) && !marked(first), "the refused wrote nothing and left no mark");
  code = releaseWriter(first, holder, out, "HELD");
  if (c->sleeper && nobody) {
    snprintf(besideText, sizeof besideText,
             ", as nobody beside a process of its own whose id is 1 %d", (int)beside);
  }
  printf("%s: as nobody answered %d, as root %d%s; the container's writer answered %d\n",
         c->name, asNobody, asRoot, besideText, code);
  expect(code == 0 && holdsLoadCase(first, "HELD"),
         "the container's writer answers 0, its load case whole");
  snprintf(path, sizeof path, "%s/%s.M71.lock", first, kModel);
  expect(access(path, F_OK) != 0, "no lock file stays beside the model");
  snprintf(path, sizeof path, "%s/%s.M71.lock", second, kModel);
  expect(access(path, F_OK) != 0, "nor beside its second name");
  expect(!marked(first), "nor a mark on the index file");
  expect(runWriter(second, "NEXT", out, nobody ? "nobody" : "", NULL) == 0,
         "then the next writer is admitted");
  expect(holdsLoadCase(first, "HELD") && holdsLoadCase(first, "NEXT") &&
             kvrLoadCasesOf(first) == 3,
         "both load cases stand whole, nothing else listed");
  gMarks = 1;
}

/* The same files reached through two mounts, only one of which passes record locks on: a
   writer refused them holds the model by its lock file and mark; a writer granted a record
   lock is refused 272 naming it while it runs (and the lock command's take takes nothing),
   never admitted beside it; once it has ended, the next writer is admitted. */
static void mixedLocks(void) {
  char dir[1100], out[1100], path[1100], pid[32];
  pid_t holder;
  int32_t granted, code;
  freshCase("mixed", dir, out);
  gRecordLocks = 0;
  holder = startWriter(dir, "HELD", out, "hold", NULL, PLAIN);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the writer refused record locks holds the model");
  keepCopy(dir);
  gRecordLocks = 1;
  granted = runWriter(dir, "GRANTED", out, "", NULL);
  snprintf(pid, sizeof pid, "%d", (int)holder);
  expect(granted == KVR_IERR_DATABASE_LOCKED && said(out, "GRANTED", "DATABASE IS LOCKED", pid),
         "a writer granted a record lock is refused 272 naming the writer of the lock file");
  expect(lockCommand(dir, "--take", out, "GRANTEDCMD", "") == 1,
         "the lock command granted a record lock takes nothing");
  expect(asKept(dir), "the refused wrote nothing");
  code = releaseWriter(dir, holder, out, "HELD");
  printf("mixed: granted a record lock answered %d; the writer of the lock file %d\n", granted,
         code);
  expect(code == 0 && holdsLoadCase(dir, "HELD"), "the writer of the lock file answers 0, whole");
  expect(runWriter(dir, "NEXT", out, "", NULL) == 0 && holdsLoadCase(dir, "NEXT") &&
             kvrLoadCasesOf(dir) == 3,
         "then a writer granted a record lock is admitted, both load cases whole");
  gRecordLocks = 0;
}

/* A file system that answers the test of a record lock and refuses the lock, and keeps no
   marks: a writer holds the model by its lock file, and the look by a hard link in another
   directory sees only word 18. The lock command's look learns that record locks are
   refused as a writer would, and answers as that name's writer meets it: held (1, the
   writer refused 272), never free; once that writer has ended, free. */
static void lockTestAnswered(void) {
  char first[1100], second[1100], out[1100];
  pid_t holder;
  int look, after;
  int32_t writer;
  gLockRefusal = "ENOLCK:TESTED";
  gMarks = 0;
  holder = heldBesideHardLink("tested", "HELD", first, second, out, PLAIN);
  keepCopy(first);
  look = lockCommand(second, NULL, out, "LOOK", "");
  writer = runWriter(second, "SECOND", out, "", NULL);
  expect(look == 1 && said(out, "LOOK", "record lock: refused", NULL),
         "the look finds the record lock refused and the writer of the word: 1");
  expect(writer == KVR_IERR_DATABASE_LOCKED, "as that name's writer is refused 272");
  expect(asKept(first), "which wrote nothing");
  expect(releaseWriter(first, holder, out, "HELD") == 0 && holdsLoadCase(first, "HELD"),
         "the writer answers 0, its load case whole");
  after = lockCommand(second, NULL, out, "AFTER", "");
  printf("a lock test answered, the lock refused: the look answered %d while the writer held "
         "the model, %d after\n", look, after);
  expect(after == 0, "once it has ended, the look finds the model free");
  gLockRefusal = "EINVAL";
  gMarks = 1;
}

/* A live writer of root's, on the machine or in a container, by the same name as the next
   writer or by a hard link in another directory, with marks kept or not; the next writer
   (and the lock command's take) run as nobody where /proc hides other users' processes
   (hidepid=2: not listed; hidepid=1: listed, not readable), in a network namespace of
   their own with the machine's PID namespace. A process this user cannot list is not one
   seen gone: each is refused (272 where a guard's holder is asked by its id, 275 with
   the step otherwise), never admitted, never told that the writer ended; the live
   writer answers 0, its load case whole, and nothing else is listed. */
typedef struct {
  const char* name;
  int wrapped;      /* the live writer: PLAIN or CONTAINER */
  int hardLink;     /* the next writer reaches the model by a hard link */
  int marks;
  const char* hidepid;
} Hidden;

static void hiddenWriter(const Hidden* c) {
  char first[1100], second[1100], out[1100], path[1100];
  pid_t holder;
  int32_t asNobody, code;
  int take;
  if (geteuid() != 0) {
    printf("SKIPPED %s: this process is not root\n", c->name);
    return;
  }
  if (c->wrapped == CONTAINER && !containersHere(c->name)) return;
  gMarks = c->marks;
  if (c->hardLink) {
    holder = heldBesideHardLink(c->name, "HELD", first, second, out, c->wrapped);
    openToAll(first, second, out);
  } else {
    freshCase(c->name, first, out);
    snprintf(second, sizeof second, "%s", first);
    openCaseToAll(first, 0777, out);
    holder = startWriter(first, "HELD", out, "hold", NULL, c->wrapped);
    snprintf(path, sizeof path, "%s/held", first);
    expect(awaitFile(path, SECONDS), "the writer holds the model");
  }
  keepCopy(first);
  if (!nobodyReaches(second, out)) {
    snprintf(path, sizeof path, "%s/release", first);
    fclose(fopen(path, "w"));
    waitWriter(holder);
    gMarks = 1;
    return;
  }
  gHidepid = c->hidepid;
  asNobody = runWriter(second, "NOBODY", out, "nobody", NULL);
  take = lockCommand(second, "--take", out, "TAKE", "nobody");
  gHidepid = "";
  expect(asNobody == KVR_IERR_NO_WRITE_LOCK || asNobody == KVR_IERR_DATABASE_LOCKED,
         "the writer that cannot see the live one is refused");
  expect(!said(out, "NOBODY", "THAT ENDED", NULL), "and never told that the writer ended");
  expect(take == -1 || take == 1 || take == 2, "the lock command's take takes nothing");
  expect(take == -1 || !said(out, "TAKE", "THAT ENDED", NULL),
         "nor tells that the writer ended");
  expect(asKept(first), "the refused wrote nothing");
  code = releaseWriter(first, holder, out, "HELD");
  printf("%s: as nobody under hidepid=%s answered %d, the take %d; the live writer %d\n",
         c->name, c->hidepid, asNobody, take, code);
  expect(code == 0 && holdsLoadCase(first, "HELD") && kvrLoadCasesOf(first) == 2,
         "the live writer answers 0, its load case whole, nothing else listed");
  gMarks = 1;
}

/* Whether the message file of CASE in OUT says how the machine finds the model whose
   container's name it gives ("on the machine it is PATH within ..., inode N"), PATH and N
   naming there, where this test runs, the index file in DIR. */
static int saysMachineName(const char* out, const char* loadCase, const char* dir) {
  char path[1100], line[8192], model[1100], named[1100];
  const char* at;
  const char* inode;
  struct stat here, there;
  FILE* f;
  int found = 0;
  snprintf(path, sizeof path, "%s/%s.msg", out, loadCase);
  snprintf(model, sizeof model, "%s/%s.M71", dir, kModel);
  f = fopen(path, "r");
  if (f == NULL || stat(model, &here) != 0) {
    if (f != NULL) fclose(f);
    return 0;
  }
  while (!found && fgets(line, sizeof line, f) != NULL) {
    size_t n;
    at = strstr(line, "this container's name of the file: on the machine it is ");
    if (at == NULL) continue;
    at += strlen("this container's name of the file: on the machine it is ");
    n = strcspn(at, " ");
    if (n >= sizeof named) continue;
    memcpy(named, at, n);
    named[n] = '\0';
    inode = strstr(at, ", inode ");
    found = inode != NULL && stat(named, &there) == 0 && there.st_ino == here.st_ino &&
            there.st_dev == here.st_dev && strtoull(inode + 8, NULL, 10) == here.st_ino;
  }
  fclose(f);
  return found;
}

/* The step a writer in a container is told (on the machine, see whether the writer its
   lock file names still runs; once it does not, remove its lock file and mark) taken while
   that writer still runs: the container's writer is still refused, by the word it cannot
   judge, and writes nothing; the running writer's load case stands whole. */
static void stepTakenEarly(void) {
  char dir[1100], out[1100], path[1100], bound[1100];
  pid_t holder, contained;
  int32_t code;
  if (!containersHere("a step taken while the writer runs")) return;
  freshCase("early", dir, out);
  holder = startWriter(dir, "EA", out, "hold", NULL, PLAIN);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the writer on the machine holds the model");
  /* The container reaches the model by a bind of its directory at another name, which the
     machine does not have: its steps say how the machine finds the model. */
  snprintf(bound, sizeof bound, "%s/early.bound", kRoot);
  mkdir(bound, 0755);
  snprintf(gBinds, sizeof gBinds, "%s=%s", dir, bound);
  contained = startWriter(bound, "EB", out, "", NULL, CONTAINER);
  snprintf(path, sizeof path, "%s/EB.ans", out);
  expect(contained > 0 && waitWriter(contained) && kvwAnswered(path) == KVR_IERR_NO_WRITE_LOCK &&
             said(out, "EB", "of the machine this container runs on", "ls -l /proc/"),
         "a writer in a container is refused 275, told where the writer runs and how to see it");
  expect(said(out, "EB", "kvr7lock --take", "run there as root"),
         "and the command that takes the lock over on the machine once that writer has ended");
  expect(saysMachineName(out, "EB", dir), "with the name that finds the model on the machine");
  /* The guards removed all the same. */
  snprintf(path, sizeof path, "%s/%s.M71.lock", dir, kModel);
  expect(unlink(path) == 0, "the lock file removed by hand");
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  expect(removexattr(path, "user.kvr7dbio.lock") == 0, "and the mark");
  keepCopy(dir);
  contained = startWriter(bound, "EC", out, "", NULL, CONTAINER);
  gBinds[0] = '\0';
  snprintf(path, sizeof path, "%s/EC.ans", out);
  expect(contained > 0 && waitWriter(contained) && kvwAnswered(path) == KVR_IERR_NO_WRITE_LOCK &&
             said(out, "EC", "word 18", "open the model once as root"),
         "the container's writer is still refused, by the word it cannot judge");
  expect(saysMachineName(out, "EC", dir), "its step names the model as the machine finds it");
  expect(asKept(dir), "it wrote nothing");
  code = releaseWriter(dir, holder, out, "EA");
  expect(code == 0 && holdsLoadCase(dir, "EA") && kvrLoadCasesOf(dir) == 2,
         "the running writer answers 0, its load case whole");
  printf("a step taken early: the container's writer refused by the word, the writer answered %d\n",
         (int)code);
}

/* A shared directory with the sticky bit (mode 1777), written by two users: root's writer
   killed leaves a lock file that nobody may not remove. Nobody is refused 275 naming who
   can lift it and how, never 272 naming the ended process; the step taken (the lock
   command as root) admits nobody's writer next, and adds and loses no load case. */
static void stickyShared(void) {
  char dir[1100], out[1100], path[1100], lockFile[1100];
  pid_t writer;
  if (!nobodyCase("sticky", 01777, "a sticky directory of two users", dir, out)) return;
  writer = startWriter(dir, "SA", out, "hold", NULL, PLAIN);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "root's writer holds the model");
  kill(writer, SIGKILL);
  waitpid(writer, NULL, 0);
  unlink(path);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  expect(access(lockFile, F_OK) == 0, "the killed writer left its lock file");
  keepCopy(dir);
  expect(runWriter(dir, "SB", out, "nobody", NULL) == KVR_IERR_NO_WRITE_LOCK &&
             said(out, "SB", "which has ended, but this user may not remove it", "sticky bit") &&
             said(out, "SB", "root can lift it", "kvr7lock --take") &&
             !said(out, "SB", "HELD BY PROCESS", NULL),
         "as nobody, refused 275 naming who can lift the lock file and how");
  expect(lockCommand(dir, NULL, out, "SLOOK", "nobody") == 2 &&
             said(out, "SLOOK", "this user may not remove it", "kvr7lock --take"),
         "the lock command's look as nobody says the same, not that the model is free");
  expect(asKept(dir), "the model's files are as they were");
  expect(lockCommand(dir, "--take", out, "SCMD", "") == 0 && access(lockFile, F_OK) != 0 &&
             !marked(dir) && kvrLoadCasesOf(dir) == 1,
         "the step taken: the lock command as root lifts it, adding and losing no load case");
  expect(runWriter(dir, "SC", out, "nobody", NULL) == 0 && holdsLoadCase(dir, "SC") &&
             kvrLoadCasesOf(dir) == 2,
         "then nobody's writer is admitted, its load case whole");
  expect(access(lockFile, F_OK) != 0, "and leaves no lock file");
  printf("sticky directory: nobody refused 275 naming root, admitted once root's command ran\n");
}

/* The fgetxattr and fremovexattr calls on a writer's mark that a plain run makes. */
enum { MARK_GET = 0, MARK_REMOVE = 1 };

/* A writer whose mark cannot be read, or removed, once, with each of four errors, and
   each such call of its run in turn: its own mark is not another writer's, so it answers
   0 with its load case whole, and leaves no lock file. Where the read failed it leaves no
   mark either; where the removal did, a mark left behind must not keep the next writer
   out: the next writer is admitted. */
static void markFailsOnce(void) {
  const char* const errors[] = {"EIO", "EPERM", "ENOTSUP", "ENOMEM"};
  const char* const calls[] = {"get", "remove"};
  const int nErrors = (int)(sizeof errors / sizeof errors[0]);
  char dir[1100], out[1100], path[1100], lockFile[1100], number[32];
  long counts[2] = {-1, -1}, n;
  int k, e, runs = 0, good = 0;
  int32_t code;
  FILE* f;
  freshCase("markcount", dir, out);
  snprintf(path, sizeof path, "%s/marks.count", out);
  setenv("KVR_XATTR_COUNT", path, 1);
  code = runWriter(dir, "COUNT", out, "", NULL);
  unsetenv("KVR_XATTR_COUNT");
  f = fopen(path, "r");
  if (f != NULL) {
    if (fscanf(f, "%ld %ld", &counts[MARK_GET], &counts[MARK_REMOVE]) != 2) counts[0] = -1;
    fclose(f);
  }
  expect(code == 0 && counts[MARK_GET] > 0 && counts[MARK_REMOVE] > 0,
         "a plain writer reads and removes its mark");
  for (k = 0; k < 2; ++k) {
    for (n = 1; n <= counts[k]; ++n) {
      for (e = 0; e < nErrors; ++e) {
        int standing, left, lockLeft, ok;
        int32_t next;
        freshCase("markfail", dir, out);
        snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
        snprintf(number, sizeof number, "%ld", n);
        setenv("KVR_XATTR_FAIL_CALL", calls[k], 1);
        setenv("KVR_XATTR_FAIL_AT", number, 1);
        setenv("KVR_XATTR_FAIL_ERRNO", errors[e], 1);
        code = runWriter(dir, "MARK", out, "", NULL);
        unsetenv("KVR_XATTR_FAIL_CALL");
        unsetenv("KVR_XATTR_FAIL_AT");
        unsetenv("KVR_XATTR_FAIL_ERRNO");
        standing = code == 0 && holdsLoadCase(dir, "MARK");
        left = marked(dir);
        lockLeft = access(lockFile, F_OK) == 0;
        /* A failed read leaves nothing (the lock word free, no mark, no lock file) that
           could keep the next writer out; a failed removal may leave the mark. */
        if (k == MARK_GET) {
          next = 0;
          ok = standing && !left && !lockLeft && kvrLoadCasesOf(dir) == 2;
        } else {
          next = runWriter(dir, "NEXT", out, "", NULL);
          ok = standing && !lockLeft && next == 0 && holdsLoadCase(dir, "MARK") &&
               holdsLoadCase(dir, "NEXT") && kvrLoadCasesOf(dir) == 3 && !marked(dir);
        }
        ++runs;
        good += ok;
        if (!ok) {
          printf("  %s of the mark, call %ld failing with %s: answered %d, its load case %s, "
                 "%s, %s; the next writer answered %d\n",
                 k == MARK_GET ? "fgetxattr" : "fremovexattr", n, errors[e], code,
                 standing ? "whole" : "not whole", left ? "a mark left" : "no mark left",
                 lockLeft ? "a lock file left" : "no lock file left", k == MARK_GET ? 0 : next);
        }
      }
    }
  }
  printf("a writer's mark failing once: %ld reads and %ld removals, each with %d errors: "
         "%d of %d runs answered 0 with their load case whole, the next writer admitted\n",
         counts[MARK_GET], counts[MARK_REMOVE], nErrors, good, runs);
  expect(runs > 0 && good == runs,
         "a writer whose mark fails once answers 0 with its load case whole, the next "
         "writer admitted");
}

/* A writer's mark whose calls of one kind fail for good (every fgetxattr, fremovexattr or
   fsetxattr of the mark with EIO, from the first on, or from the read of the writer's last
   release on), a row each: what the writer answers, what it leaves, what the next writer
   meets under the same failure (a process of its own, and a second session of the
   writer's own process), and that a writer without it is admitted after. A run that
   leaves its own mark behind never answers 0: it answers 299, its line naming the mark as
   an attribute of the file, its load case standing whole, and the command that removes
   it; a refusal names the mark so too, what happened and the step, never a file to remove
   by hand nor a holder unknown. */
static int userAttributesKept(void);

typedef struct {
  const char* call;   /* KVR_XATTR_FAIL_CALL */
  int fromRelease;    /* failing from the read of the last release on, else from the first */
  int32_t first;      /* the writer's answer, its line's words, its load case whole */
  const char* firstSays;
  int whole;
  int32_t next;       /* the next writer's answer in a process of its own, its line's words */
  const char* nextSays;
  int32_t again;      /* the answer of the writer's own second session, its line's words */
  const char* againSays;
} MarkFails;

/* The message file of CASE in OUT says SAYS, on a line that names the command removing the
   mark where STEP, and nowhere a holder unknown. */
static int saidOfMark(const char* out, const char* loadCase, const char* says, int step) {
  return (says == NULL || said(out, loadCase, says, step ? "setfattr -x" : NULL)) &&
         !said(out, loadCase, "UNKNOWN", NULL) && !said(out, loadCase, "is a file", NULL);
}

static void markFailsForGood(const MarkFails* c) {
  static long releaseRead = -1;
  char name[64], dir[1100], out[1100], path[1100], from[32];
  int32_t first, next, again = -1000, after;
  int left, ok, step;
  pid_t writer;
  if (!userAttributesKept()) return;
  if (releaseRead < 0) {
    /* The reads of a plain writer's mark: the last is its release's. */
    long counts[3] = {-1, -1, -1};
    FILE* f;
    freshCase("markfails.count", dir, out);
    snprintf(path, sizeof path, "%s/marks.count", out);
    setenv("KVR_XATTR_COUNT", path, 1);
    runWriter(dir, "COUNT", out, "", NULL);
    unsetenv("KVR_XATTR_COUNT");
    f = fopen(path, "r");
    if (f != NULL) {
      if (fscanf(f, "%ld %ld %ld", &counts[0], &counts[1], &counts[2]) != 3) counts[0] = -1;
      fclose(f);
    }
    releaseRead = counts[0];
  }
  snprintf(name, sizeof name, "markfails.%s%s", c->call, c->fromRelease ? ".release" : "");
  snprintf(from, sizeof from, "%ld+", c->fromRelease ? releaseRead : 1L);
  freshCase(name, dir, out);
  setenv("KVR_XATTR_FAIL_CALL", c->call, 1);
  setenv("KVR_XATTR_FAIL_AT", from, 1);
  setenv("KVR_XATTR_FAIL_ERRNO", "EIO", 1);
  first = runWriter(dir, "FIRST", out, "", NULL);
  left = marked(dir);
  next = runWriter(dir, "NEXT", out, "", NULL);
  unsetenv("KVR_XATTR_FAIL_AT");
  after = runWriter(dir, "AFTER", out, "", NULL);
  /* The failing make of the mark leaves none to remove: its step is the failure's. */
  step = strcmp(c->call, "set") != 0;
  ok = releaseRead > 0 && first == c->first && (first != 0 || !left) &&
       saidOfMark(out, "FIRST", c->firstSays, step) &&
       (!c->whole || (said(out, "FIRST", "written whole", NULL) && holdsLoadCase(dir, "FIRST"))) &&
       next == c->next && saidOfMark(out, "NEXT", c->nextSays, step) && after == 0 &&
       holdsLoadCase(dir, "AFTER") && !marked(dir);
  /* The writer's own process, on a fresh model, then meets in its second session what its
     first left. */
  removeDir(dir);
  freshModel(dir);
  setenv("KVR_XATTR_FAIL_AT", from, 1);
  writer = startWriter(dir, "OWN", out, "twice", NULL, PLAIN);
  unsetenv("KVR_XATTR_FAIL_CALL");
  unsetenv("KVR_XATTR_FAIL_AT");
  unsetenv("KVR_XATTR_FAIL_ERRNO");
  if (writer > 0 && waitWriter(writer)) {
    snprintf(path, sizeof path, "%s/OWN2.ans", out);
    again = kvwAnswered(path);
  }
  ok = ok && again == c->again && saidOfMark(out, "OWN2", c->againSays, step) &&
       (!c->whole || c->again != 299 || holdsLoadCase(dir, "OWN2")) &&
       runWriter(dir, "AFTER2", out, "", NULL) == 0 && !marked(dir);
  printf("%s: the mark's %s failing for good from call %s: the writer answered %d, %s; the "
         "next writer %d; the writer's own second session %d; a writer without the failure "
         "%d\n",
         name, c->call, from, first, left ? "its mark left" : "no mark left", next, again, after);
  if (!ok) {
    printMessages(out, "FIRST", "  ");
    printMessages(out, "NEXT", "  ");
    printMessages(out, "OWN2", "  ");
  }
  expect(ok, "a mark that fails for good: each answer says what happened and its step, and "
             "no run that answered 0 leaves its mark");
}

/* The files of a create killed before it finished, where record locks are refused: its
   lock file and its mark stand, naming it. The lock command with --take answers 3 and says
   that the create did not finish, which guards of its writer it took over and removed, and
   that the create is to be run again; it leaves no lock file nor mark, and nothing in
   TMPDIR. The create run again then makes the model. */
static void killedCreateTaken(void) {
  char dir[1100], out[1100], lockFile[1100], tmp[1100], index[1100];
  const int marks = userAttributesKept();
  int32_t code;
  int ok;
  freshCase("killedcreate", dir, out);
  snprintf(index, sizeof index, "%s/%s.M71", dir, kModel);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  unlink(index);
  snprintf(tmp, sizeof tmp, "%s/%s.V71", dir, kModel);
  unlink(tmp);
  setenv("KVR_FAULT_AT", "3", 1);
  setenv("KVR_FAULT_ACTION", "kill", 1);
  code = runWriter(dir, "CREATE", out, "create", NULL);
  unsetenv("KVR_FAULT_AT");
  unsetenv("KVR_FAULT_ACTION");
  expect(code == -1000 && access(index, F_OK) == 0 && access(lockFile, F_OK) == 0 &&
             marked(dir) == marks,
         "a create killed before it finished leaves its files, its lock file and its mark");
  snprintf(tmp, sizeof tmp, "%s/tmp", out);
  mkdir(tmp, 0700);
  setenv("TMPDIR", tmp, 1);
  code = lockCommand(dir, "--take", out, "KCREATE", "");
  unsetenv("TMPDIR");
  ok = code == 3 && said(out, "KCREATE", "create did not finish", "create the model again") &&
       said(out, "KCREATE", "taken over and let go (the lock file", "NOLOCK.M71.lock") &&
       said(out, "KCREATE", "removed)", NULL) &&
       (!marks || said(out, "KCREATE", "the mark user.kvr7dbio.lock", NULL)) &&
       !said(out, "KCREATE", "nothing taken over", NULL);
  if (!ok) printMessages(out, "KCREATE", "  ");
  expect(ok, "the lock command answers 3, naming the create to run again and what it removed");
  expect(access(lockFile, F_OK) != 0 && !marked(dir) && filesIn(tmp) == 0,
         "no lock file nor mark left, nothing in TMPDIR");
  expect(runWriter(dir, "AGAIN", out, "create", NULL) == 0, "the create run again makes the model");
}

/* The content words of load case CASE in the model in DIR into WORDS, when it is listed
   once, in use, with both attributes, and reads back whole. */
static int loadCaseContent(const char* dir, const char* loadCase, KvrWords* words) {
  return loadCaseStands(dir, loadCase, words);
}

/* Load case CASE is listed in the model in DIR, whole or not. */
static int listedAtAll(const char* dir, const char* loadCase) {
  return loadCaseIn(dir, loadCase, 1, NULL);
}

/* Load case CASE is listed whole in the model in DIR, its content REF word for word. */
static int listedWhole(const char* dir, const char* loadCase, const KvrWords* ref) {
  KvrWords w = {0};
  const int whole = loadCaseContent(dir, loadCase, &w) && kvrSameWords(&w, ref);
  kvrFreeWords(&w);
  return whole;
}

/* How a model is copied, directory and all, into a directory TO: the command, %1$s the
   model's directory, %2$s its name within the cases' directory, %3$s TO (the copy is
   TO/NAME); with its attributes (the mark, the lock file's file word) or without, so that
   only the lock file's side file names the original. */
typedef struct {
  const char* tool;     /* what must be installed */
  const char* label;    /* the case's name */
  int attributes;       /* the copy carries the user attributes */
  const char* command;
} CopyTool;

/* The attribute NAME of PATH into VALUE, as text; "" where it is missing. */
static const char* attributeOf(const char* path, const char* name, char value[256]) {
  const ssize_t n = getxattr(path, name, value, 255);
  value[n > 0 ? n : 0] = '\0';
  return value;
}

/* What stands of the write lock of the model in DIR: the lock file's line, its side file
   and the mark on the index file, each "" where it is missing. */
typedef struct {
  char line[512];
  char side[128];
  char mark[512];
} LockStanding;

/* The first SIZE - 1 bytes at most of the file PATH, as text, into TEXT; "" where it is
   missing. */
static void smallFile(const char* path, char* text, size_t size) {
  FILE* f = fopen(path, "rb");
  size_t n = f != NULL ? fread(text, 1, size - 1, f) : 0;
  text[n] = '\0';
  if (f != NULL) fclose(f);
}

/* Reads what stands of the write lock of the model in DIR into G. */
static void lockStanding(const char* dir, LockStanding* g) {
  char path[1100];
  ssize_t n;
  snprintf(path, sizeof path, "%s/%s.M71.lock", dir, kModel);
  smallFile(path, g->line, sizeof g->line);
  snprintf(path, sizeof path, "%s/%s.M71.lock.guards", dir, kModel);
  smallFile(path, g->side, sizeof g->side);
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  n = getxattr(path, "user.kvr7dbio.lock", g->mark, sizeof g->mark - 1);
  g->mark[n > 0 ? n : 0] = '\0';
}

/* A and B stand alike, byte for byte. */
static int sameStanding(const LockStanding* a, const LockStanding* b) {
  return strcmp(a->line, b->line) == 0 && strcmp(a->side, b->side) == 0 &&
         strcmp(a->mark, b->mark) == 0;
}

/* "dev:ino" and a newline of the index file in DIR, as its lock file's side file names it. */
static void sideFileOf(const char* dir, char word[64]) {
  char path[1100];
  struct stat st;
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  if (stat(path, &st) != 0) memset(&st, 0, sizeof st);
  snprintf(word, 64, "%llu:%llu\n", (unsigned long long)st.st_dev, (unsigned long long)st.st_ino);
}

/* Whether user attributes are kept in the cases' directory: a copy carries the writer's
   mark only there. When not, one line says that the copies are skipped and why. */
static int userAttributesKept(void) {
  char path[1100];
  int kept;
  snprintf(path, sizeof path, "%s/xattr.probe", kRoot);
  fclose(fopen(path, "w"));
  kept = setxattr(path, "user.kvr7dbio.probe", "1", 1, 0) == 0;
  if (!kept) {
    printf("SKIPPED what needs user attributes (marks, copies made with them): the file "
           "system of %s keeps none (%s)\n",
           kRoot, strerror(errno));
  }
  unlink(path);
  return kept;
}

/* Starts a writer of LOADCASE in DIR, its message file in OUT, that the fault shim stops
   before its AT-th page write, saying so with the file PAUSED, until the file RELEASE is
   made. Answers its id once it is stopped there (IS_PAUSED 1), or once it ended first
   (ENDED 1, STATUS its wait status), or after SECONDS of neither. */
static pid_t pausedWriter(const char* dir, const char* loadCase, const char* out, long at,
                          const char* paused, const char* release, int* isPaused, int* ended,
                          int* status) {
  char number[32];
  struct timespec step = {0, 1000 * 1000};
  long waited;
  pid_t writer;
  snprintf(number, sizeof number, "%ld", at);
  setenv("KVR_FAULT_AT", number, 1);
  setenv("KVR_FAULT_ACTION", "pause", 1);
  setenv("KVR_FAULT_PAUSED", paused, 1);
  setenv("KVR_FAULT_RELEASE", release, 1);
  writer = startWriter(dir, loadCase, out, "", NULL, PLAIN);
  unsetenv("KVR_FAULT_AT");
  unsetenv("KVR_FAULT_ACTION");
  unsetenv("KVR_FAULT_PAUSED");
  unsetenv("KVR_FAULT_RELEASE");
  *isPaused = 0;
  *ended = 0;
  for (waited = 0; waited < SECONDS * 1000L; ++waited) {
    if (access(paused, F_OK) == 0) {
      *isPaused = 1;
      break;
    }
    if (writer <= 0 || waitpid(writer, status, WNOHANG) == writer) {
      *ended = 1;
      break;
    }
    nanosleep(&step, NULL);
  }
  return writer;
}

/* A model copied by TOOL, directory and all, with its attributes or without, while its
   writer is stopped before its second page write (the shim holds it there), with record
   locks and without, and then with marks (where ATTRIBUTES, the cases' file system keeps
   user attributes) and without: the copy carries the writer's id in word 18 and, where no
   record locks are kept, its lock file and the side file beside it, and with attributes its
   mark, all naming the original. A writer of the copy is admitted while the original's
   writer still runs, with the notice that its copied lock was taken over (a copy's) and that
   the word's process does not write the copy (never that it ended), and answers 0 with its
   load case whole, leaving no lock file nor side file in the copy; the original's lock file,
   side file and mark stand as they were meanwhile. The original's writer then goes on and
   answers 0, its own load case whole, and lets them go. */
static void copiedWhileWritten(const CopyTool* t, int marks, int attributes) {
  char name[96], dir[1100], out[1100], to[1100], copy[1100], copyOut[1100], path[1100];
  char paused[1100], release[1100], command[4400], number[32], why[256], side[64];
  char value[256];
  int32_t word = 0, code;
  int whole = 0, status = 0, isPaused = 0, ended = 0;
  const int markHeld = !gRecordLocks && marks && attributes;
  LockStanding before, after;
  pid_t writer;
  const char* how = gRecordLocks ? "record locks"
                    : marks      ? "lock files, marks kept"
                                 : "lock files, no marks";
  if (t->attributes && !attributes) return;
  snprintf(command, sizeof command, "command -v %s >/dev/null 2>&1", t->tool);
  if (system(command) != 0) {
    printf("SKIPPED a copy by %s while written, under %s: %s is not installed\n", t->label, how,
           t->tool);
    return;
  }
  gMarks = marks;
  snprintf(name, sizeof name, "copy.%s.%s", t->label,
           gRecordLocks ? "locks"
           : marks      ? "nolocks"
                        : "nolocks.nomarks");
  freshCase(name, dir, out);
  snprintf(to, sizeof to, "%s/%s.to", kRoot, name);
  snprintf(copy, sizeof copy, "%s/%s", to, name);
  snprintf(copyOut, sizeof copyOut, "%s/%s.out", to, name);
  removeDir(to);
  mkdir(to, 0755);
  mkdir(copyOut, 0777);
  snprintf(paused, sizeof paused, "%s/%s.paused", kRoot, name);
  snprintf(release, sizeof release, "%s/%s.release", kRoot, name);
  unlink(paused);
  unlink(release);
  writer = pausedWriter(dir, "ORIG", out, 2, paused, release, &isPaused, &ended, &status);
  expect(isPaused, "the original's writer stops mid-run");
  if (!isPaused) {
    gMarks = 1;
    return;
  }
  snprintf(command, sizeof command, t->command, dir, name, to);
  expect(system(command) == 0, "the model is copied while written");
  printf("%s, under %s: %s\n", t->label, how, command);
  expect(lockWordOf(copy, &word, &whole, why, sizeof why) && word == (int32_t)writer,
         "the copy carries the writer's id in word 18");
  lockStanding(dir, &before);
  if (!gRecordLocks) {
    sideFileOf(dir, side);
    lockStanding(copy, &after);
    expect(after.line[0] != '\0' && strcmp(after.side, side) == 0,
           "and its lock file, the side file beside it naming the original");
    expect(marked(copy) == (markHeld && t->attributes), "and its mark where attributes go with it");
    snprintf(path, sizeof path, "%s/%s.M71.lock", copy, kModel);
    if (!t->attributes) {
      expect(attributeOf(path, "user.kvr7dbio.guards", value)[0] == '\0',
             "without attributes, only the side file names the original");
    }
  }
  code = runWriter(copy, "COPY", copyOut, "", NULL);
  snprintf(number, sizeof number, "%d)", (int)writer);
  if (code != 0) printMessages(copyOut, "COPY", "    ");
  expect(code == 0, "the copy's writer is admitted and answers 0");
  expect(waitpid(writer, &status, WNOHANG) == 0, "while the original's writer still runs");
  expect(holdsLoadCase(copy, "COPY"), "its load case whole in the copy");
  expect(gRecordLocks || said(copyOut, "COPY", "WRITE LOCK OF A COPY MADE WHILE WRITTEN TAKEN OVER",
                              number),
         "the copied lock taken over, named a copy's");
  expect(said(copyOut, "COPY", "WRITE LOCK OF A PROCESS NOT WRITING IT TAKEN OVER", number),
         "the word taken over, its process not writing the copy");
  expect(!said(copyOut, "COPY", "THAT ENDED", NULL), "never said to have ended");
  lockStanding(copy, &after);
  expect(after.line[0] == '\0' && after.side[0] == '\0' && !marked(copy),
         "the copy's writer leaves no lock file, side file or mark in the copy");
  lockStanding(dir, &after);
  expect(sameStanding(&before, &after) &&
             (gRecordLocks || (before.line[0] != '\0' && strcmp(before.side, side) == 0)) &&
             (before.mark[0] != '\0') == markHeld,
         "the original's lock file, side file and mark untouched");
  fclose(fopen(release, "w"));
  snprintf(path, sizeof path, "%s/ORIG.ans", out);
  code = waitWriter(writer) ? kvwAnswered(path) : -1000;
  expect(code == 0 && holdsLoadCase(dir, "ORIG"),
         "the original's writer goes on and answers 0, its load case whole");
  lockStanding(dir, &after);
  expect(after.line[0] == '\0' && after.side[0] == '\0' && !marked(dir),
         "and lets its lock file, side file and mark go");
  gMarks = 1;
}

/* ---- the look beside the writer --------------------------------------------------- */

/* What stands of the write lock when the lock command's look, a writer and the command's
   take meet it. */
enum {
  STANDS_FREE,             /* nothing */
  STANDS_LIVE,             /* a live writer of root's by the same name */
  STANDS_HARD_LINK,        /* a live writer of root's by a hard link in another directory */
  STANDS_BARE,             /* a live writer whose lock file and mark were removed by hand */
  STANDS_KILLED,           /* a writer of root's killed: its lock file, mark and word */
  STANDS_STICKY,           /* the same, in a shared directory with the sticky bit */
  STANDS_BREAKER,          /* a dead holder's lock file, and beside it a breaker, as a copy
                              carries it along, naming a process that runs and writes no
                              model */
  STANDS_CONTAINER_KILLED, /* a writer of root's killed in a container */
  STANDS_CONTAINER_BOUND   /* a live writer in a container, by a bind of the directory */
};

typedef struct {
  const char* name;
  int stands;
  int granted; /* stands also where record locks are granted */
} LookState;

/* How the file system takes record locks: KVR_LOCK_REFUSE ("" where they are granted),
   and whether marks are kept. */
typedef struct {
  const char* name;
  const char* refusal;
  int marks;
} LockKind;

/* Who looks, and from where: "" root on the machine, "nobody" on the machine, or
   "container" root in a container of its own. */
typedef struct {
  const char* name;
  const char* mode;
} Looker;

static const LookState kLookStates[] = {
    {"free", STANDS_FREE, 1},
    {"live", STANDS_LIVE, 1},
    {"hardlink", STANDS_HARD_LINK, 1},
    {"bare", STANDS_BARE, 0},
    {"killed", STANDS_KILLED, 0},
    {"sticky", STANDS_STICKY, 0},
    {"breaker", STANDS_BREAKER, 0},
    {"killedcontainer", STANDS_CONTAINER_KILLED, 0},
    {"boundcontainer", STANDS_CONTAINER_BOUND, 1},
};
static const LockKind kLockKinds[] = {
    {"record locks refused, marks kept", "EINVAL", 1},
    {"the lock test answered, the lock refused, marks kept", "ENOLCK:TESTED", 1},
    {"the lock test answered, the lock refused, no marks", "ENOLCK:TESTED", 0},
    {"record locks granted", "", 1},
};
enum { LOOKERS = 3 };
static const Looker kLookers[LOOKERS] = {
    {"root on the machine", ""},
    {"nobody on the machine", "nobody"},
    {"root in a container", "container"},
};

/* STATE stands with a writer in a container. */
static int inContainer(const LookState* state) {
  return state->stands == STANDS_CONTAINER_KILLED || state->stands == STANDS_CONTAINER_BOUND;
}

/* A state set up: the model's directory as its writer reaches it, the directory the
   lookers reach it by, the directory of the writers' messages beside that, the live writer
   (0 for none) and the PID namespace of a killed container writer held open (-1 for
   none). */
typedef struct {
  char dir[1100];
  char at[1100];
  char out[1100];
  pid_t holder;
  int namespaceHeld;
} Standing;

/* What an answer could change of a state besides the model's bytes (which keepCopy
   holds): the guards beside the model and beside the name looked by, the breaker, and the
   index file's time of last write, by which a writer judges a word. */
typedef struct {
  LockStanding dir, at;
  char breaker[512];
  struct timespec written;
} LookSeen;

static void lookSeen(const Standing* s, LookSeen* seen) {
  char path[1100];
  struct stat st;
  lockStanding(s->dir, &seen->dir);
  lockStanding(s->at, &seen->at);
  snprintf(path, sizeof path, "%s/%s.M71.lock.break", s->dir, kModel);
  smallFile(path, seen->breaker, sizeof seen->breaker);
  snprintf(path, sizeof path, "%s/%s.M71", s->dir, kModel);
  if (stat(path, &st) != 0) memset(&st, 0, sizeof st);
  seen->written = st.st_mtim;
}

/* What changed of the state since SEEN found it and keepCopy kept the model; "" for
   nothing. */
/* What of the lock or the model changed since SEEN; with GONE_ONLY, a guard that is gone
   does not count: a take refused at the word has taken over the lines of a holder gone and
   let them go, as the look said it would, and leaves no line of its own. */
static const char* changedSince(const Standing* s, const LookSeen* seen, int goneOnly) {
  LookSeen now;
  lookSeen(s, &now);
#define KVR_CHANGED(field) (strcmp(now.field, seen->field) != 0 && !(goneOnly && now.field[0] == '\0'))
  if (!asKept(s->dir)) return "the model's files";
  if (KVR_CHANGED(dir.line) || KVR_CHANGED(at.line)) return "the lock file";
  if (KVR_CHANGED(dir.side) || KVR_CHANGED(at.side)) return "the lock file's side file";
  if (KVR_CHANGED(dir.mark)) return "the mark";
  if (KVR_CHANGED(breaker)) return "the breaker";
#undef KVR_CHANGED
  if (now.written.tv_sec != seen->written.tv_sec || now.written.tv_nsec != seen->written.tv_nsec) {
    return "the index file's time of last write";
  }
  return "";
}

/* The fields of /proc/PID/stat after the process's name (its state first), read into
   TEXT; NULL where they cannot be read. */
static const char* processStat(pid_t pid, char* text, size_t size) {
  char path[64];
  const char* rest;
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  smallFile(path, text, size);
  rest = strrchr(text, ')');
  return rest != NULL && rest[1] == ' ' ? rest + 2 : NULL;
}

/* Whether process PID runs: neither gone nor ended and waiting to be reaped. */
static int processRuns(pid_t pid) {
  char text[1024];
  const char* state = processStat(pid, text, sizeof text);
  return state != NULL && *state != 'Z' && *state != 'X';
}

/* When process PID started, in ticks since the boot (the 22nd field of its stat), as a
   lock line names it; 0 where that cannot be read. */
static long long processStart(pid_t pid) {
  char text[1024];
  const char* at = processStat(pid, text, sizeof text);
  int field;
  for (field = 3; at != NULL && field < 22; ++field) {
    at = strchr(at, ' ');
    if (at != NULL) ++at;
  }
  return at != NULL ? strtoll(at, NULL, 10) : 0;
}

/* Kills the writer HOLDER that holds the model; where it runs CONTAINED (through unshare),
   also waits until its process in the container, which its end takes along, has ended. */
static void killHolder(pid_t holder, int contained) {
  struct timespec step = {0, 2 * 1000 * 1000};
  const pid_t inner = contained ? firstChildOf(holder) : 0;
  int k;
  kill(holder, SIGKILL);
  waitpid(holder, NULL, 0);
  for (k = 0; inner > 0 && k < SECONDS * 500 && processRuns(inner); ++k) nanosleep(&step, NULL);
}

/* Sets up STATE in S, its files open to every user; false where it could not be. */
static int lookStandUp(const LookState* state, Standing* s) {
  char name[64], path[1100], bound[1100];
  const int stands = state->stands;
  const int contained = inContainer(state);
  snprintf(name, sizeof name, "look.%s", state->name);
  s->holder = 0;
  s->namespaceHeld = -1;
  if (stands == STANDS_HARD_LINK) {
    s->holder = heldBesideHardLink(name, "HELD", s->dir, s->at, s->out, PLAIN);
    openToAll(s->dir, s->at, s->out);
    snprintf(path, sizeof path, "%s/held", s->dir);
    return access(path, F_OK) == 0;
  }
  freshCase(name, s->dir, s->out);
  snprintf(s->at, sizeof s->at, "%s", s->dir);
  openCaseToAll(s->dir, stands == STANDS_STICKY ? 01777 : 0777, s->out);
  if (stands == STANDS_FREE) return 1;
  if (stands == STANDS_BREAKER) {
    snprintf(path, sizeof path, "%s/%s.M71.lock", s->dir, kModel);
    plantHolder(path, deadProcess(), NULL);
    snprintf(path, sizeof path, "%s/%s.M71.lock.break", s->dir, kModel);
    plantHolderStarted(path, getpid(), processStart(getpid()), NULL);
    return 1;
  }
  if (stands == STANDS_CONTAINER_BOUND) {
    snprintf(bound, sizeof bound, "%s.bound", s->dir);
    mkdir(bound, 0755);
    snprintf(gBinds, sizeof gBinds, "%s=%s", s->dir, bound);
  }
  s->holder = startWriter(stands == STANDS_CONTAINER_BOUND ? bound : s->dir, "HELD", s->out,
                          "hold", NULL, contained ? CONTAINER : PLAIN);
  gBinds[0] = '\0';
  snprintf(path, sizeof path, "%s/held", s->dir);
  if (s->holder <= 0 || !awaitFile(path, SECONDS)) return 0;
  if (stands == STANDS_BARE) {
    /* As a refusal's step has it done: the lock file (with its side file) and the mark. */
    snprintf(path, sizeof path, "%s/%s.M71.lock", s->dir, kModel);
    unlink(path);
    snprintf(path, sizeof path, "%s/%s.M71.lock.guards", s->dir, kModel);
    unlink(path);
    snprintf(path, sizeof path, "%s/%s.M71", s->dir, kModel);
    removexattr(path, "user.kvr7dbio.lock");
  }
  if (stands == STANDS_KILLED || stands == STANDS_STICKY || stands == STANDS_CONTAINER_KILLED) {
    /* A killed container writer's namespace kept: freed, its number would be given to the
       next container made, a looker's own. */
    if (contained) s->namespaceHeld = namespaceOfChild(s->holder);
    killHolder(s->holder, contained);
    s->holder = 0;
  }
  return 1;
}

/* Ends what S set up, letting its live writer go on: false, with a line naming the state
   of LABEL, where that writer does not then answer 0 with its load case whole. */
static int lookTearDown(Standing* s, const char* label) {
  int32_t code = 0;
  if (s->holder > 0) {
    code = releaseWriter(s->dir, s->holder, s->out, "HELD");
    if (code == 0 && !holdsLoadCase(s->dir, "HELD")) code = -1;
    s->holder = 0;
  }
  if (s->namespaceHeld >= 0) close(s->namespaceHeld);
  s->namespaceHeld = -1;
  if (code != 0) printf("  look table: %s: the live writer answered %d\n", label, (int)code);
  return code == 0;
}

/* The answer of a writer of load case CASE run at AT as LOOKER runs. */
static int32_t writerAs(const Looker* looker, const char* at, const char* loadCase,
                        const char* out) {
  char path[1100];
  pid_t writer;
  if (strcmp(looker->mode, "container") != 0) {
    return runWriter(at, loadCase, out, looker->mode, NULL);
  }
  writer = startWriter(at, loadCase, out, "", NULL, CONTAINER);
  snprintf(path, sizeof path, "%s/%s.ans", out, loadCase);
  return writer > 0 && waitWriter(writer) ? kvwAnswered(path) : -1000;
}

/* A writer's answer as the lock command's exit status tells it: 0 admitted, 1 a writer
   holds the model (272), 2 what stands cannot be judged from here (275); -1 for any
   other. */
static int asStatus(int32_t code) {
  return code == 0                          ? 0
         : code == KVR_IERR_DATABASE_LOCKED ? 1
         : code == KVR_IERR_NO_WRITE_LOCK   ? 2
                                            : -1;
}

/* After a take that answered 0: the model of S is free (no lock file, breaker or mark
   beside it nor beside the name looked by, word 18 free) and holds its one load case whole;
   WHY says otherwise. */
static int freeAfterTake(const Standing* s, char* why, size_t n) {
  char path[1100], reason[256];
  int32_t word = -1;
  int whole = 0, listed;
  why[0] = '\0';
  snprintf(path, sizeof path, "%s/%s.M71.lock", s->dir, kModel);
  if (access(path, F_OK) == 0) snprintf(why, n, "a lock file left");
  snprintf(path, sizeof path, "%s/%s.M71.lock", s->at, kModel);
  if (access(path, F_OK) == 0) snprintf(why, n, "a lock file left beside the name looked by");
  snprintf(path, sizeof path, "%s/%s.M71.lock.break", s->dir, kModel);
  if (access(path, F_OK) == 0) snprintf(why, n, "the breaker left");
  if (marked(s->dir)) snprintf(why, n, "a mark left");
  if (!lockWordOf(s->dir, &word, &whole, reason, sizeof reason) || word != 0) {
    snprintf(why, n, "word 18 %d", (int)word);
  }
  listed = kvrLoadCasesOf(s->dir);
  if (listed != 1) snprintf(why, n, "%d load cases listed whole", listed);
  return why[0] == '\0';
}

/* The cells of STATE for every lock kind and every looker present (HERE): each state set up
   once for all lookers and again wherever an answer changed it, so that the look, the
   writer and the take of a cell meet the same state. The lock command's lines go to
   MESSAGES. Answers how many cells disagree or leave the model otherwise than they should,
   with a line for each. */
static int lookCells(const LookState* state, const int here[LOOKERS], const char* messages) {
  const int contained = inContainer(state);
  int wrong = 0, serial = 0;
  size_t k, l;
  for (k = 0; k < sizeof kLockKinds / sizeof kLockKinds[0]; ++k) {
    const LockKind* kind = &kLockKinds[k];
    char label[256];
    Standing s;
    int up = 0;
    if (kind->refusal[0] == '\0' && !state->granted) continue;
    gLockRefusal = kind->refusal[0] != '\0' ? kind->refusal : "EINVAL";
    gRecordLocks = kind->refusal[0] == '\0';
    gMarks = kind->marks;
    snprintf(label, sizeof label, "%s, %s", state->name, kind->name);
    for (l = 0; l < LOOKERS; ++l) {
      const Looker* looker = &kLookers[l];
      char loadCase[16], lookName[64], takeName[64], why[256] = "";
      const char *lookChanged, *takeChanged = "";
      int look, writer, take, freed = 1;
      int32_t code;
      LookSeen seen;
      if (!here[l] || (contained && !here[2])) continue;
      ++serial;
      snprintf(loadCase, sizeof loadCase, "W%d", serial);
      snprintf(lookName, sizeof lookName, "%s.%d.look", state->name, serial);
      snprintf(takeName, sizeof takeName, "%s.%d.take", state->name, serial);
      if (!up && !(up = lookStandUp(state, &s))) break;
      keepCopy(s.dir);
      lookSeen(&s, &seen);
      look = lockCommand(s.at, NULL, messages, lookName, looker->mode);
      lookChanged = changedSince(&s, &seen, 0);
      code = writerAs(looker, s.at, loadCase, s.out);
      writer = asStatus(code);
      if (writer == 0 && !holdsLoadCase(s.dir, loadCase)) writer = -1;
      /* The take meets the state as the look and the writer met it. */
      if (lookChanged[0] != '\0' || changedSince(&s, &seen, 0)[0] != '\0') {
        wrong += !lookTearDown(&s, label);
        if (!(up = lookStandUp(state, &s))) break;
        keepCopy(s.dir);
        lookSeen(&s, &seen);
      }
      take = lockCommand(s.at, "--take", messages, takeName, looker->mode);
      if (take == 0) {
        freed = freeAfterTake(&s, why, sizeof why);
      } else {
        takeChanged = changedSince(&s, &seen, 1);
      }
      if (take == 0 || changedSince(&s, &seen, 0)[0] != '\0') {
        freed = lookTearDown(&s, label) && freed;
        up = 0;
      }
      if (look != writer || take != writer || lookChanged[0] != '\0' ||
          takeChanged[0] != '\0' || !freed) {
        ++wrong;
        printf("  look table: %s, %s: the look %d, the writer %d (answered %d), the take "
               "%d%s%s%s%s%s%s\n",
               label, looker->name, look, writer, (int)code, take,
               lookChanged[0] != '\0' ? "; the look changed " : "", lookChanged,
               takeChanged[0] != '\0' ? "; the take, refused, changed " : "", takeChanged,
               why[0] != '\0' ? "; after the take: " : "", why);
        printMessages(messages, lookName, "      ");
        printMessages(messages, takeName, "      ");
      }
    }
    if (up) {
      wrong += !lookTearDown(&s, label);
    } else if (l < LOOKERS) {
      /* Broken off where the state could not be set up. */
      printf("  look table: %s cannot be set up\n", label);
      ++wrong;
      lookTearDown(&s, label);
    }
  }
  gLockRefusal = "EINVAL";
  gRecordLocks = 0;
  gMarks = 1;
  return wrong;
}

/* The lock command's look (kvr7lock MODEL) answers, for the user who runs it and from where
   it runs, what that user's writer meets there (0 admitted, 1 a writer holds the model, 2
   cannot be judged from here), and its take (kvr7lock --take MODEL) takes what the look
   says it would: a table of states of the lock, lookers (root and nobody on the machine,
   root in a container) and lock kinds (record locks refused with marks kept; their test
   answered while the lock is refused, marks kept and not; record locks granted, where a
   state stands so). A take that answers 0 leaves the model free, its load case whole; one
   that does not changes nothing; a live writer answers 0 afterwards, its load case whole.
   The states run in processes of their own, a few at a time, each one's lines printed in
   turn. */
static void lookAsWriterMeets(void) {
  enum { AT_ONCE = 4, STATES = sizeof kLookStates / sizeof kLookStates[0] };
  char messages[1100], log[1100];
  pid_t runs[STATES];
  int here[LOOKERS] = {1, 0, 0}, cells = 0, skipped = 0, wrong = 0, running = 0;
  size_t st, k, l;
  struct timespec began, ended;
  if (getenv("KVR_LOCK_COMMAND") == NULL) {
    printf("SKIPPED the look beside the writer: KVR_LOCK_COMMAND is not set\n");
    return;
  }
  clock_gettime(CLOCK_MONOTONIC, &began);
  /* The lock command's lines kept apart from the cases, which are set up anew. */
  snprintf(messages, sizeof messages, "%s/look.messages", kRoot);
  mkdir(messages, 0777);
  {
    /* Nobody reaches the cases and runs the lock command (a copy of it) on a free model. */
    char dir[1100], out[1100];
    int status;
    here[1] = nobodyCase("look.probe", 0777, "the look beside the writer as nobody", dir, out);
    if (here[1] && (status = lockCommand(dir, NULL, messages, "probe", "nobody")) != 0) {
      printf("SKIPPED the look beside the writer as nobody: the lock command, run as nobody "
             "on a free model, answered %d\n",
             status);
      here[1] = 0;
    }
  }
  here[2] = containersHere("the look beside the writer in a container, and its container "
                           "writers");
  for (st = 0; st < STATES; ++st) {
    const int contained = inContainer(&kLookStates[st]);
    for (k = 0; k < sizeof kLockKinds / sizeof kLockKinds[0]; ++k) {
      if (kLockKinds[k].refusal[0] == '\0' && !kLookStates[st].granted) continue;
      for (l = 0; l < LOOKERS; ++l) {
        if (here[l] && (!contained || here[2])) {
          ++cells;
        } else {
          ++skipped;
        }
      }
    }
  }
  for (st = 0; st < STATES; ++st) {
    if (running == AT_ONCE) {
      int status = 0;
      const pid_t done = wait(&status);
      wrong += done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
      --running;
    }
    fflush(NULL);
    runs[st] = fork();
    if (runs[st] == 0) {
      const int failedBefore = failed;
      int n;
      snprintf(log, sizeof log, "%s/look.%s.msg", kRoot, kLookStates[st].name);
      if (freopen(log, "w", stdout) == NULL) _exit(1);
      n = lookCells(&kLookStates[st], here, messages) + failed - failedBefore;
      fflush(stdout);
      _exit(n > 100 ? 100 : n);
    }
    if (runs[st] < 0) {
      printf("FAILED the look beside the writer: no process for %s\n", kLookStates[st].name);
      ++wrong;
    } else {
      ++running;
    }
  }
  for (; running > 0; --running) {
    int status = 0;
    const pid_t done = wait(&status);
    wrong += done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  for (st = 0; st < STATES; ++st) {
    snprintf(log, sizeof log, "look.%s", kLookStates[st].name);
    if (runs[st] > 0) printMessages(kRoot, log, "");
  }
  clock_gettime(CLOCK_MONOTONIC, &ended);
  printf("the look beside the writer: %d cells (%d skipped here) in %.1f s, %d disagree\n",
         cells, skipped,
         (double)(ended.tv_sec - began.tv_sec) + (double)(ended.tv_nsec - began.tv_nsec) / 1e9,
         wrong);
  expect(wrong == 0,
         "the look, the writer and the take answer alike in every cell, the take leaving the "
         "model free or as it stood");
}

/* Runs the writer of load case CASE in DIR alone (its messages and answer in OUT), each of
   its page writes logged to LOG: answers how many it made (64 at most are kept), each
   one's file and kind into KINDS (".M71 page 1", ".V71 new page", ".M71 rewrite"), and its
   answer into CODE. */
static long runLogged(const char* dir, const char* loadCase, const char* out, const char* log,
                      char kinds[64][32], int32_t* code) {
  long count = 0;
  FILE* f;
  unlink(log);
  setenv("KVR_FAULT_LOG", log, 1);
  *code = runWriter(dir, loadCase, out, "", NULL);
  unsetenv("KVR_FAULT_LOG");
  memset(kinds, 0, 64 * sizeof kinds[0]);
  f = fopen(log, "r");
  if (f != NULL) {
    char suffix[16], kind[16];
    long at;
    while (fscanf(f, "%ld %15s %15s", &at, suffix, kind) == 3) {
      if (at >= 1 && at <= 64) {
        snprintf(kinds[at - 1], sizeof kinds[0], "%s %s", suffix,
                 strcmp(kind, "first") == 0    ? "page 1"
                 : strcmp(kind, "extend") == 0 ? "new page"
                                               : "rewrite");
      }
      count = at;
    }
    fclose(f);
  }
  return count;
}

/* What a process that does not write the model does to its files while a run writes it:
   times set (a touch, a backup or sync tool that puts the times it kept back), a read, a
   copy, a change of mode, an attribute of its own. */
typedef enum { TOUCHED, TIMES_RESTORED, READ_THROUGH, COPIED, MODE_CHANGED, ATTRIBUTE_SET } Bystander;

/* Does BY to both files of the model in DIR; TIMES the times they had before the run began
   (access, modification), which TIMES_RESTORED puts back. */
static void bystanderActs(const char* dir, Bystander by, struct timespec times[2][2]) {
  const char* ext[] = {"M71", "V71"};
  char path[1100], command[2400];
  int k;
  if (by == COPIED) {
    snprintf(command, sizeof command, "rm -rf %s.copy && cp -a %s %s.copy", dir, dir, dir);
    expect(system(command) == 0, "the model is copied with cp -a");
    return;
  }
  for (k = 0; k < 2; ++k) {
    snprintf(path, sizeof path, "%s/%s.%s", dir, kModel, ext[k]);
    if (by == TOUCHED) {
      /* An hour on: another time than any write of the run, however coarse the clock. */
      struct timespec later[2];
      clock_gettime(CLOCK_REALTIME, &later[0]);
      later[0].tv_sec += 3600;
      later[1] = later[0];
      expect(utimensat(AT_FDCWD, path, later, 0) == 0, "a file is touched");
    } else if (by == TIMES_RESTORED) {
      expect(utimensat(AT_FDCWD, path, times[k], 0) == 0, "a file's old times are put back");
    } else if (by == READ_THROUGH) {
      char buffer[4096];
      const int fd = open(path, O_RDONLY);
      ssize_t n;
      expect(fd >= 0, "a file is opened to read");
      while (fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0) {
      }
      if (fd >= 0) close(fd);
    } else if (by == MODE_CHANGED) {
      expect(chmod(path, 0640) == 0, "a file's mode is changed");
    } else if (by == ATTRIBUTE_SET) {
      expect(setxattr(path, "user.backup.checked", "1", 1, 0) == 0, "a user attribute is set");
    }
  }
}

/* A run that no other writer disturbs, held between its datasets or stopped before one of
   its page writes (the first of index page 1, the first new page of the data file), while
   another process touches its files, puts back the times they had, reads them, copies
   them, changes their mode or gives them an attribute of its own: nothing of that writes
   the model, and the run answers 0 with its load case listed whole. */
static void bystanders(void) {
  static const struct {
    const char* name;
    Bystander by;
  } acts[] = {
      {"touched", TOUCHED},         {"times restored", TIMES_RESTORED},
      {"read through", READ_THROUGH}, {"copied", COPIED},
      {"mode changed", MODE_CHANGED}, {"attribute set", ATTRIBUTE_SET},
  };
  const char* moments[] = {"held between datasets", "stopped before index page 1",
                           "stopped before a new data page"};
  char dir[1100], out[1100], path[1100], paused[1100], release[1100], kinds[64][32];
  long at[3] = {0, 0, 0}, count, n;
  int32_t code;
  KvrWords ref = {0};
  size_t a;
  int m, sound = 0, runs = 0;
  if (!userAttributesKept()) return;
  freshCase("bystander", dir, out);
  snprintf(path, sizeof path, "%s/log", out);
  count = runLogged(dir, "SOUND", out, path, kinds, &code);
  expect(code == 0 && loadCaseContent(dir, "SOUND", &ref), "the run alone answers 0");
  for (n = 1; n <= count && n <= 64; ++n) {
    if (at[1] == 0 && strcmp(kinds[n - 1], ".M71 page 1") == 0) at[1] = n;
    if (at[2] == 0 && strcmp(kinds[n - 1], ".V71 new page") == 0) at[2] = n;
  }
  expect(at[1] > 0 && at[2] > 0, "the run writes index page 1 and a new data page");
  for (m = 0; m < 3; ++m) {
    for (a = 0; a < sizeof acts / sizeof acts[0]; ++a) {
      struct timespec times[2][2];
      const char* ext[] = {"M71", "V71"};
      int k, status = 0, isPaused = 0, ended = 0, whole;
      pid_t writer;
      freshCase("bystander", dir, out);
      for (k = 0; k < 2; ++k) {
        struct stat st;
        snprintf(path, sizeof path, "%s/%s.%s", dir, kModel, ext[k]);
        stat(path, &st);
        times[k][0] = st.st_atim;
        times[k][1] = st.st_mtim;
      }
      if (m == 0) {
        writer = startWriter(dir, "SOUND", out, "hold", NULL, PLAIN);
        snprintf(path, sizeof path, "%s/held", dir);
        isPaused = awaitFile(path, SECONDS);
        snprintf(release, sizeof release, "%s/release", dir);
      } else {
        snprintf(paused, sizeof paused, "%s/bystander.paused", kRoot);
        snprintf(release, sizeof release, "%s/bystander.release", kRoot);
        unlink(paused);
        unlink(release);
        writer = pausedWriter(dir, "SOUND", out, at[m], paused, release, &isPaused, &ended,
                              &status);
      }
      expect(isPaused, "the run waits there");
      bystanderActs(dir, acts[a].by, times);
      fclose(fopen(release, "w"));
      snprintf(path, sizeof path, "%s/SOUND.ans", out);
      code = !ended && waitWriter(writer) ? kvwAnswered(path) : -1000;
      whole = listedWhole(dir, "SOUND", &ref) && kvrLoadCasesOf(dir) == 2;
      printf("  %s, %s: the run answered %d, its load case %s\n", moments[m], acts[a].name, code,
             whole ? "listed whole" : "not listed whole");
      if (code != 0) printMessages(out, "SOUND", "    ");
      ++runs;
      sound += code == 0 && whole;
    }
  }
  printf("files touched, their times put back, read, copied, their mode changed or given an "
         "attribute while a run writes them: %d of %d runs answered 0 with their load case "
         "listed whole\n",
         sound, runs);
  expect(sound == runs, "nothing that does not write the model ends a run");
  kvrFreeWords(&ref);
}

/* A run stopped just before each of its page writes in turn (the shim holds it there),
   while a writer standing for another machine (it sees no process of this one, and
   reaches the model by a hard link in another directory, where no record locks nor marks
   are kept) appends a load case of its own to its end; then the run goes on. Whatever
   write it was stopped at, the run answers 0 only where its load case is listed whole.
   One line a write says what each answered and what stands; what the other writer's load
   case comes to is shown, not held to anything. */
static void takenOverSweep(void) {
  const Naming hardlink = {"sweep", "hardlink"};
  char dir[1100], first[1100], second[1100], out[1100], path[1100], binds[4400];
  char paused[1100], release[1100], standing[96];
  char kinds[64][32];
  KvrWords refRun = {0}, refOther = {0};
  long count, n;
  int runWhole = 0, runRefused = 0, otherWhole = 0, modelWhole = 0, stopped = 0;
  int otherGone = 0, otherDamaged = 0, otherDamagedLater = 0, runDamagedLater = 0;
  int nextAdmitted = 0;
  int32_t code;
  pid_t writer;
  if (!containersHere("a run taken over before each of its writes")) return;
  gMarks = 0;
  snprintf(dir, sizeof dir, "%s/sweep", kRoot);
  snprintf(first, sizeof first, "%s/first", dir);
  snprintf(second, sizeof second, "%s/second", dir);
  snprintf(out, sizeof out, "%s/out", dir);
  /* Each writer alone: the run's page writes counted, each with its file and kind, and
     what each load case holds. */
  twoNames(dir, &hardlink, binds);
  mkdir(out, 0777);
  snprintf(path, sizeof path, "%s/log", dir);
  count = runLogged(first, "A", out, path, kinds, &code);
  expect(code == 0 && count > 0 && count <= 64 && loadCaseContent(first, "A", &refRun),
         "the run alone answers 0, its page writes counted");
  if (count > 64) count = 64;
  twoNames(dir, &hardlink, binds);
  mkdir(out, 0777);
  setenv("KVR_OTHER_MACHINE", "1", 1);
  writer = startWriter(second, "B", out, "", NULL, NETNS);
  unsetenv("KVR_OTHER_MACHINE");
  snprintf(path, sizeof path, "%s/B.ans", out);
  code = writer > 0 && waitWriter(writer) ? kvwAnswered(path) : -1000;
  expect(code == 0 && loadCaseContent(first, "B", &refOther), "the other writer alone answers 0");
  for (n = 1; n <= count; ++n) {
    int32_t codeRun = -1000, codeOther = -1;
    int status = 0, ended = 0, isPaused = 0, aWhole, bWhole, listed, bListed, aAfter, bAfter;
    int32_t next;
    pid_t run, other;
    twoNames(dir, &hardlink, binds);
    mkdir(out, 0777);
    snprintf(paused, sizeof paused, "%s/paused", dir);
    snprintf(release, sizeof release, "%s/release", dir);
    run = pausedWriter(first, "A", out, n, paused, release, &isPaused, &ended, &status);
    stopped += isPaused;
    if (isPaused) {
      setenv("KVR_OTHER_MACHINE", "1", 1);
      other = startWriter(second, "B", out, "", NULL, NETNS);
      unsetenv("KVR_OTHER_MACHINE");
      snprintf(path, sizeof path, "%s/B.ans", out);
      codeOther = other > 0 && waitWriter(other) ? kvwAnswered(path) : -1000;
    }
    fclose(fopen(release, "w"));
    snprintf(path, sizeof path, "%s/A.ans", out);
    if (ended ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : waitWriter(run)) {
      codeRun = kvwAnswered(path);
    }
    aWhole = listedWhole(first, "A", &refRun);
    bWhole = listedWhole(first, "B", &refOther);
    bListed = listedAtAll(first, "B");
    listed = kvrLoadCasesOf(first);
    /* A next append, as any writer makes once both have ended: what the two left may show
       only then, as pages of theirs that it writes over. */
    next = runWriter(first, "C", out, "", NULL);
    bAfter = listedWhole(first, "B", &refOther);
    aAfter = listedWhole(first, "A", &refRun);
    otherGone += !bListed;
    otherDamaged += bListed && !bWhole;
    otherDamagedLater += bWhole && !bAfter;
    runDamagedLater += codeRun == 0 && aWhole && !aAfter;
    nextAdmitted += next == 0;
    runWhole += codeRun == 0 && aWhole;
    runRefused += codeRun == KVR_IERR_DATABASE_LOCKED;
    otherWhole += bWhole;
    modelWhole += listed >= 0;
    if (listed >= 0) {
      snprintf(standing, sizeof standing, "the model whole, %d load case%s listed", listed,
               listed == 1 ? "" : "s");
    } else {
      snprintf(standing, sizeof standing, "the model not whole");
    }
    printf("  write %2ld (%s)%s: A answered %d, its load case %s; B answered %d, its load case "
           "%s; %s; a next append answered %d, after it A's load case %s, B's %s\n",
           n, kinds[n - 1], isPaused ? "" : ", not reached", codeRun,
           aWhole ? "whole" : "not whole", codeOther,
           bWhole ? "whole" : bListed ? "listed, not whole" : "not listed", standing, next,
           aAfter ? "whole" : "not whole", bAfter ? "whole" : "not whole");
    expect(codeRun != 0 || aWhole, "the run answers 0 only with its load case listed whole");
    /* Stopped inside a guarded write of index page 1, the run puts its own id back over the
       other writer's cleared word: the other's load case changed data page 1, and the run
       stops there all the same. The run's last write, the clear of its word, is not
       guarded. */
    if (isPaused && n < count && strcmp(kinds[n - 1], ".M71 page 1") == 0) {
      expect(codeRun == KVR_IERR_DATABASE_LOCKED,
             "taken over and ended while the run wrote index page 1, the run answers 272");
    }
  }
  printf("taken over before each of %ld writes: A answered 0 with its load case whole at %d "
         "of %ld; 272 at %d; B's load case whole at %d of %ld (not listed at %d, listed but "
         "not whole at %d); the model whole at %d of %ld; a next append admitted at %d, after "
         "which B's load case, whole before, was not at %d, nor A's answered 0 at %d\n",
         count, runWhole, count, runRefused, otherWhole, count, otherGone, otherDamaged,
         modelWhole, count, nextAdmitted, otherDamagedLater, runDamagedLater);
  expect(stopped == count, "the run stopped at every one of its writes");
  kvrFreeWords(&refRun);
  kvrFreeWords(&refOther);
  gMarks = 1;
}

/* Reads TEXT (N bytes), a lock file's or a mark's line, as every release before the lock's
   lines named their file reads it: one line ended by a newline and nothing after it, of
   three or five words of the characters '!' to '~' parted by blanks, the first a process id
   above 0 and the third a start time of digits, signed or not, each of at most 18
   characters. Anything else those releases refuse as no lock file they can read. Answers
   the number of words (3 or 5), each into WORDS; 0 where they refuse it. */
static int olderReleaseReads(const char* text, long n, char words[5][256]) {
  int count = 0;
  long k, length = 0;
  const char* end = n > 0 ? memchr(text, '\n', (size_t)n) : NULL;
  if (n <= 0 || n >= 512 || end == NULL || end + 1 != text + n) return 0;
  for (k = 0; k < end - text; ++k) {
    const char c = text[k];
    if (c == ' ') {
      if (length > 0) words[count++][length] = '\0';
      length = 0;
    } else if (c >= '!' && c <= '~') {
      if (count == 5 || length == 255) return 0;
      words[count][length++] = c;
    } else {
      return 0;
    }
  }
  if (length > 0) words[count++][length] = '\0';
  if (count != 3 && count != 5) return 0;
  if (strlen(words[0]) > 18 || strspn(words[0], "0123456789") != strlen(words[0]) ||
      atoll(words[0]) < 1 || atoll(words[0]) > 0x7fffffff) {
    return 0;
  }
  k = words[2][0] == '-';
  if (words[2][k] == '\0' || strlen(words[2] + k) > 18 ||
      strspn(words[2] + k, "0123456789") != strlen(words[2] + k)) {
    return 0;
  }
  return count;
}

/* TEXT (N bytes) is read by an older release as naming process PID of this host, boot and
   PID namespace, which has ended: a holder it takes over. */
static int olderReleaseFindsGone(const char* text, long n, pid_t pid) {
  char words[5][256], host[256], boot[128], ns[128], number[32];
  identity(host, sizeof host, boot, sizeof boot, ns, sizeof ns);
  snprintf(number, sizeof number, "%d", (int)pid);
  return olderReleaseReads(text, n, words) == 5 && strcmp(words[0], number) == 0 &&
         strcmp(words[1], host) == 0 && strcmp(words[3], boot) == 0 && strcmp(words[4], ns) == 0 &&
         kill(pid, 0) != 0 && errno == ESRCH;
}

/* A writer of this release killed while it holds the model where record locks are refused,
   with marks kept (KEPT) and without: its lock file and its mark hold a line that every
   release before the lock's lines named their file reads, naming a process of this host,
   boot and PID namespace that has ended, which such a release takes over as this one does.
   The file they guard is named beside the line, in an attribute of the lock file and one of
   the index file, where attributes are kept, and in the lock file's side file either way.
   The next writer takes them over, with the notice naming the killed writer, and leaves
   none of them. */
static void killedLeavesOlderLines(int kept) {
  char name[64], dir[1100], out[1100], path[1100], index[1100], lockFile[1100], pid[32];
  char value[256], fileWord[64], side[64];
  LockStanding left;
  unsigned char* line;
  long size = -1;
  ssize_t n;
  struct stat st;
  pid_t writer;
  if (kept && !userAttributesKept()) return;
  gMarks = kept;
  snprintf(name, sizeof name, "killedold.%s", kept ? "marks" : "nomarks");
  freshCase(name, dir, out);
  snprintf(index, sizeof index, "%s/%s.M71", dir, kModel);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  writer = startWriter(dir, "KILLED", out, "hold", NULL, PLAIN);
  snprintf(path, sizeof path, "%s/held", dir);
  expect(awaitFile(path, SECONDS), "the writer holds the model");
  kill(writer, SIGKILL);
  waitpid(writer, NULL, 0);
  line = readAll(lockFile, &size);
  expect(line != NULL && olderReleaseFindsGone((const char*)line, size, writer),
         "its lock file holds a line an older release reads, naming the writer, ended");
  free(line);
  stat(index, &st);
  snprintf(fileWord, sizeof fileWord, "%llu:%llu", (unsigned long long)st.st_dev,
           (unsigned long long)st.st_ino);
  if (kept) {
    n = getxattr(index, "user.kvr7dbio.lock", value, sizeof value);
    expect(n > 0 && olderReleaseFindsGone(value, (long)n, writer),
           "and its mark the same line, which an older release reads");
    expect(strcmp(attributeOf(lockFile, "user.kvr7dbio.guards", value), fileWord) == 0 &&
               strcmp(attributeOf(index, "user.kvr7dbio.lock.file", value), fileWord) == 0,
           "the index file they guard named beside the line, of the lock file and the mark");
  } else {
    expect(!marked(dir) && attributeOf(lockFile, "user.kvr7dbio.guards", value)[0] == '\0',
           "where no attributes are kept: no mark, and no attribute names the file");
  }
  sideFileOf(dir, side);
  lockStanding(dir, &left);
  expect(strcmp(left.side, side) == 0, "the lock file's side file names the index file");
  expect(runWriter(dir, "NEXT", out, "", NULL) == 0, "the next writer is admitted");
  snprintf(pid, sizeof pid, "%d)", (int)writer);
  expect(said(out, "NEXT", "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER", pid),
         "with the notice naming the killed writer");
  expect(holdsLoadCase(dir, "NEXT") && kvrLoadCasesOf(dir) == 2,
         "its load case whole, the killed writer's not listed");
  lockStanding(dir, &left);
  expect(access(lockFile, F_OK) != 0 && left.side[0] == '\0' && !marked(dir) &&
             attributeOf(index, "user.kvr7dbio.lock.file", value)[0] == '\0',
         "no lock file, side file, mark or file word left");
  gMarks = 1;
  printf("%s: a killed writer's lock file%s read by an older release as one that ended\n", name,
         kept ? " and mark" : "");
}

/* What a writer of an older release that was killed leaves: its id in word 18 and a lock
   file without a file word beside its line: five words (with its mark, the same line,
   where attributes are kept), or three, as releases before the boot and PID namespace
   were recorded wrote. Five words naming a process that has ended are taken over by the
   next writer, with the notice naming it. Three words do not say where their process ran:
   refused with 275 and the step, as since the five words, and once the lock file is
   removed by hand, taken over with the notice. */
static void olderReleaseKilled(void) {
  char dir[1100], out[1100], index[1100], lockFile[1100], pid[32], host[256], boot[128], ns[128];
  unsigned char* line;
  long size = -1;
  pid_t dead = deadProcess();
  FILE* f;
  freshCase("olderkilled", dir, out);
  snprintf(index, sizeof index, "%s/%s.M71", dir, kModel);
  snprintf(lockFile, sizeof lockFile, "%s/%s.M71.lock", dir, kModel);
  snprintf(pid, sizeof pid, "%d)", (int)dead);
  plantHolder(lockFile, dead, NULL);
  line = readAll(lockFile, &size);
  if (line != NULL && userAttributesKept()) {
    expect(setxattr(index, "user.kvr7dbio.lock", line, (size_t)size, XATTR_CREATE) == 0,
           "an older release's mark planted");
  }
  free(line);
  plantLockWord(dir, (int32_t)dead);
  expect(runWriter(dir, "FIVE", out, "", NULL) == 0 &&
             said(out, "FIVE", "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER", pid),
         "five words of an older release's killed writer taken over, with the notice");
  expect(holdsLoadCase(dir, "FIVE") && access(lockFile, F_OK) != 0 && !marked(dir),
         "its load case whole, no lock file or mark left");

  dead = deadProcess();
  snprintf(pid, sizeof pid, "%d)", (int)dead);
  identity(host, sizeof host, boot, sizeof boot, ns, sizeof ns);
  f = fopen(lockFile, "w");
  if (f != NULL) {
    fprintf(f, "%d %s 0\n", (int)dead, host);
    fclose(f);
  }
  plantLockWord(dir, (int32_t)dead);
  keepCopy(dir);
  expect(runWriter(dir, "THREE", out, "", NULL) == KVR_IERR_NO_WRITE_LOCK &&
             said(out, "THREE", "NOLOCK.M71.lock names process",
                  "did not record its boot and PID namespace") &&
             said(out, "THREE", "ls -l /proc/", "by hand"),
         "three words refuse with 275, naming where to look and the step");
  expect(asKept(dir), "the model's files as they were");
  unlink(lockFile);
  expect(runWriter(dir, "AFTER", out, "", NULL) == 0 &&
             said(out, "AFTER", "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER", pid),
         "removed by hand, the word of the older release's writer taken over, with the notice");
  expect(holdsLoadCase(dir, "AFTER") && kvrLoadCasesOf(dir) == 3, "the load cases whole");
  printf("an older release's killed writer: five words taken over, three refused with the step\n");
}

int main(int argc, char** argv) {
  pid_t child;
  int status = -1;
  size_t k;
  char base[1100];
  const Impossible impossible[] = {
      {"nowrite", NULL, 1, "may not be written"},
      {"nospace", "ENOSPC", 0, "no space is left"},
      {"noquota", "EDQUOT", 0, "quota"},
  };
  const Planted planted[] = {
      {"link", ".lock", 0, "symbolic link"},
      {"breaklink", ".lock.break", 0, "symbolic link"},
      {"directory", ".lock", 1, "a directory"},
  };
  const Nobody nobody[] = {
      {"empty", "", 0, 0, 0, "it is empty"},
      {"text", "the model is being written\n", 27, 0, 0, "names no process"},
      {"binary", "\177ELF\002\001\001\000\377\376\n\000\020", 13, 0, 0,
       "more than one short line"},
      {"mebibyte", NULL, 0, 0, 0, "more than one short line"},
      {"pidzero", "", 0, 1, 0, "names no process"},
      {"negative", "", 0, 1, -4242, "names no process"},
      {"pidalone", "4242", 4, 0, 0, "not ended"},
      {"pidline", "4242\n", 5, 0, 0, "names no process"},
      {"pidhost", "4242 localhost\n", 15, 0, 0, "names no process"},
  };
  const Killed killed[] = {
      {"killline", "line", 0, 0},
      {"killlink", "link", 0, 0},
      {"inplace", "inplace", 1, 0},
      {"killtakeover", "link2", 0, 1},
  };
  const TakenOver takenOver[] = {
      {"wordtaken.locks", 1, 0},
      {"wordtaken.nolocks", 0, 0},
      {"marktaken", 0, 1},
  };
  const Live live[] = {
      {"live", 0, 1, "a live writer's word in a container"},
      {"olderrelease", 1, 0, "a live writer's word in a container, of a release before marks"},
  };
  const Hidden hidden[] = {
      {"hidden.same", PLAIN, 0, 1, "2"},
      {"hidden.hardlink", PLAIN, 1, 1, "2"},
      {"hidden.hardlink.nomarks", PLAIN, 1, 0, "2"},
      {"hidden.container", CONTAINER, 0, 1, "2"},
      {"hidden.container.hardlink", CONTAINER, 1, 1, "2"},
      {"hidden.container.nomarks", CONTAINER, 1, 0, "2"},
      {"unreadable.hardlink.nomarks", PLAIN, 1, 0, "1"},
      {"unreadable.container", CONTAINER, 0, 1, "1"},
      {"unreadable.container.nomarks", CONTAINER, 1, 0, "1"},
  };
  const BoundFiles boundFilesCases[] = {
      {"boundfiles.root", 0, 0, 1},
      {"boundfiles.root.readonly", 0, 1, 1},
      {"boundfiles.nobody", 1, 0, 1},
      {"boundfiles.nobody.nomarks", 1, 0, 0},
  };
  const Naming naming[] = {
      {"same", "same"},
      {"symlink", "symlink"},
      {"linkdir", "linkdir"},
      {"hardlink", "hardlink"},
      {"bindfiles", "bindfiles"},
      {"binddir", "binddir"},
  };
  const CopyTool copyTools[] = {
      {"cp", "cp-a", 1, "cp -a %1$s %3$s/"},
      {"rsync", "rsync-aX", 1, "rsync -aX %1$s %3$s/"},
      {"tar", "tar-xattrs", 1,
       "tar --xattrs -C %1$s/.. -cf %3$s/model.tar %2$s && "
       "tar --xattrs --xattrs-include='user.*' -C %3$s -xf %3$s/model.tar"},
      {"cp", "cp-r", 0, "cp -r %1$s %3$s/"},
      {"rsync", "rsync-a", 0, "rsync -a %1$s %3$s/"},
      {"tar", "tar", 0,
       "tar --no-xattrs -C %1$s/.. -cf %3$s/model.tar %2$s && "
       "tar --no-xattrs -C %3$s -xf %3$s/model.tar"},
  };
  if (argc > 5 && strcmp(argv[1], "writer") == 0) return writerStep(argc, argv);
  if (argc == 3 && strcmp(argv[1], "sleeper") == 0) return sleeperStep(argv[2]);
  if (realpath(argv[0], gSelf) == NULL) snprintf(gSelf, sizeof gSelf, "%s", argv[0]);
  if (getenv("KVR_PAGEFAULT_SHIM") == NULL) {
    printf("KVR_PAGEFAULT_SHIM is not set\n");
    return 1;
  }
  snprintf(kRoot, sizeof kRoot, "/tmp/kvrnolockXXXXXX");
  if (mkdtemp(kRoot) == NULL || chmod(kRoot, 0755) != 0) {
    printf("FAILED no directory under /tmp for the cases: %s\n", strerror(errno));
    return 1;
  }
  snprintf(base, sizeof base, "%s/base", kRoot);
  mkdir(base, 0755);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int32_t code;
    if (chdir(base) != 0) _exit(1);
    code = kvwStart("create.msg", 1, "");
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
    code = kvwFirst(code, kvwLoadCase("LOAD1", NODES));
    code = kvwFirst(code, kvwStop(1));
    _exit(code == 0 ? 0 : 1);
  }
  waitpid(child, &status, 0);
  expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the model is created");
  if (failed == 0) {
    for (k = 0; k < sizeof impossible / sizeof impossible[0]; ++k) impossibleLockFile(&impossible[k]);
    for (k = 0; k < sizeof planted / sizeof planted[0]; ++k) plantedName(&planted[k]);
    leftBehind();
    for (k = 0; k < sizeof nobody / sizeof nobody[0]; ++k) namesNobody(&nobody[k]);
    createOverNobody();
    for (k = 0; k < sizeof killed / sizeof killed[0]; ++k) killedAtLockFile(&killed[k]);
    killedLeavesOlderLines(1);
    killedLeavesOlderLines(0);
    olderReleaseKilled();
    twoNamespaces();
    changesDirectory();
    plantedWord();
    unseenWriter();
    for (gRecordLocks = 0; gRecordLocks < 2; ++gRecordLocks) {
      int where;
      for (where = 0; where < 3; ++where) {
        for (k = 0; k < sizeof naming / sizeof naming[0]; ++k) secondName(&naming[k], where);
      }
    }
    gRecordLocks = 0;
    for (k = 0; k < sizeof takenOver / sizeof takenOver[0]; ++k) takenOverWhileWriting(&takenOver[k]);
    otherMachineMeanwhile();
    releasedTogether();
    releasedTogetherNoMarks();
    killedInContainer();
    noMarksKilled();
    for (k = 0; k < sizeof boundFilesCases / sizeof boundFilesCases[0]; ++k) {
      boundFiles(&boundFilesCases[k]);
    }
    for (k = 0; k < sizeof live / sizeof live[0]; ++k) containerWordLive(&live[k]);
    for (k = 0; k < sizeof hidden / sizeof hidden[0]; ++k) hiddenWriter(&hidden[k]);
    mixedLocks();
    lockTestAnswered();
    markFailsOnce();
    {
      /* The answers under each failing call: the writer's, the next writer's in a process
         of its own, and the writer's own second session's. */
      const MarkFails markFails[] = {
          {"get", 0, 275, "cannot be read", 0, 275, "cannot be read", 275, "cannot be read"},
          {"get", 1, 299, "could not be removed", 1, 299, "could not be removed", 275,
           "cannot be read"},
          {"remove", 0, 299, "could not be removed", 1, 275, "could not be removed", 299,
           "could not be removed"},
          {"set", 0, 275, "cannot be made", 0, 275, "cannot be made", 275, "cannot be made"},
      };
      for (k = 0; k < sizeof markFails / sizeof markFails[0]; ++k) markFailsForGood(&markFails[k]);
    }
    killedCreateTaken();
    stickyShared();
    lookAsWriterMeets();
    stepTakenEarly();
    bystanders();
    {
      /* Under record locks no mark is made: one round. */
      const int attributes = userAttributesKept();
      int marks;
      for (gRecordLocks = 0; gRecordLocks < 2; ++gRecordLocks) {
        for (marks = 1; marks >= gRecordLocks; --marks) {
          for (k = 0; k < sizeof copyTools / sizeof copyTools[0]; ++k) {
            copiedWhileWritten(&copyTools[k], marks, attributes);
          }
        }
      }
      gRecordLocks = 0;
    }
    takenOverSweep();
  }
  if (failed == 0 && getenv("KVR_KEEP_CASES") == NULL) {
    removeDir(kRoot);
  } else {
    printf("the cases' files stay in %s\n", kRoot);
  }
  return report();
}
