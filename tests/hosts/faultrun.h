/* SPDX-License-Identifier: MIT */
/* Runs one step of a host program in a child process of its own, under the page-write
   fault shim (shim/pagefault.c) when one is asked for: the child is the same program,
   started again with the step's arguments, so that it loads the library afresh as a new
   analysis run does. The shim's path comes from KVR_PAGEFAULT_SHIM (set by the test).

   The child's standard input is a pipe that the parent holds open and never writes to,
   so a child that reads its input waits for ever there: the caller gives a time limit,
   and a child still running at the limit is killed and reported as hung. */
#ifndef KVR_FAULTRUN_H
#define KVR_FAULTRUN_H

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "hostcheck.h"

/* How a child step ended. */
typedef struct {
  int exited;   /* 1: it returned from main (or called exit) */
  int status;   /* its exit status when it exited */
  int signal;   /* the signal that ended it, or 0 */
  int hung;     /* 1: killed at the time limit */
} StepEnd;

/* The fault of one step: AT the page write it strikes (0: none, writes only counted),
   ACTION "ENOSPC", "EIO" or "kill", ONCE 1 for one failed write only, COUNT_FILE a file
   for the count of page writes (or NULL), MATCH the file-name suffixes (or NULL for the
   model database's two files), LOG_FILE a file for the kind of every page write (or
   NULL), which sweepPoints reads; SYNC_FAIL_AT the force to the disk (fdatasync or fsync of
   those files, from 1) that fails with EIO, that one only (0: none); LOCK_REFUSE the error
   with which every record lock of fcntl fails ("EINVAL", "ENOSYS", "ENOLCK"; NULL: none);
   SYNC_KILL 1 to kill the process before force SYNC_FAIL_AT instead of failing it;
   SYNC_COUNT_FILE a file for the count of those forces (or NULL); SYNC_SKIP 1 to let
   every other force answer at once without forcing (runs that are ended, not machines). */
typedef struct {
  long at;
  const char* action;
  int once;
  const char* countFile;
  const char* match;
  const char* logFile;
  long syncFailAt;
  const char* lockRefuse;
  int syncKill;
  const char* syncCountFile;
  int syncSkip;
} Fault;

/* Runs PROGRAM with ARGS (NULL-terminated, ARGS[0] the program) under FAULT (or none when
   NULL) in DIRECTORY (or the current one when NULL), for at most SECONDS seconds. */
static inline StepEnd runStep(const char* program, char* const args[], const Fault* fault,
                              const char* directory, int seconds) {
  StepEnd end = {0, -1, 0, 0};
  int input[2];
  pid_t child;
  if (pipe(input) != 0) return end;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    char number[32];
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    if (directory != NULL && chdir(directory) != 0) _exit(126);
    if (fault != NULL) {
      const char* shim = getenv("KVR_PAGEFAULT_SHIM");
      if (shim == NULL || *shim == '\0') _exit(125);
      setenv("LD_PRELOAD", shim, 1);
      /* a sanitizer build wants its runtime first; the shim only wraps pwrite */
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
      snprintf(number, sizeof number, "%ld", fault->at);
      setenv("KVR_FAULT_AT", number, 1);
      setenv("KVR_FAULT_ACTION", fault->action != NULL ? fault->action : "ENOSPC", 1);
      setenv("KVR_FAULT_ONCE", fault->once ? "1" : "0", 1);
      if (fault->countFile != NULL) setenv("KVR_FAULT_COUNT", fault->countFile, 1);
      if (fault->match != NULL) setenv("KVR_FAULT_MATCH", fault->match, 1);
      if (fault->logFile != NULL) setenv("KVR_FAULT_LOG", fault->logFile, 1);
      if (fault->syncFailAt > 0) {
        snprintf(number, sizeof number, "%ld", fault->syncFailAt);
        setenv("KVR_SYNC_FAIL_AT", number, 1);
      }
      if (fault->lockRefuse != NULL) setenv("KVR_LOCK_REFUSE", fault->lockRefuse, 1);
      if (fault->syncKill) setenv("KVR_SYNC_ACTION", "kill", 1);
      if (fault->syncCountFile != NULL) setenv("KVR_SYNC_COUNT", fault->syncCountFile, 1);
      if (fault->syncSkip) setenv("KVR_SYNC_SKIP", "1", 1);
    }
    execv(program, args);
    _exit(127);
  }
  close(input[0]);
  if (child < 0) {
    close(input[1]);
    return end;
  }
  {
    int status = 0;
    struct timespec pause10ms = {0, 10 * 1000 * 1000};
    long waited = 0, limit = (long)seconds * 100;
    pid_t done;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && waited < limit) {
      nanosleep(&pause10ms, NULL);
      ++waited;
    }
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.hung = 1;
    }
    if (WIFEXITED(status)) {
      end.exited = !end.hung;
      end.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      end.signal = end.hung ? 0 : WTERMSIG(status);
    }
  }
  close(input[1]);
  return end;
}

/* Reads the count of page writes that the shim left in FILE; -1 when there is none. */
static inline long readFaultCount(const char* file) {
  long n = -1;
  FILE* f = fopen(file, "r");
  if (f == NULL) return -1;
  if (fscanf(f, "%ld", &n) != 1) n = -1;
  fclose(f);
  return n;
}

/* The points of a sweep over the COUNT page writes of a run, into POINTS (COUNT entries,
   ascending); answers how many. Every write is a point unless KVR_SWEEP_STRIDE holds a
   stride S above 1 (the sanitizer build sets it: each of its runs takes many times as
   long). Then the points are the first and the last write, every S-th write from the
   first, and the first write of each kind that the counting run logged in LOG (a file
   and whether its first page, a page past its end or one rewritten: see
   shim/pagefault.c), so that each kind of write is still struck. A point runs once. */
static inline long sweepPoints(const char* log, long count, long* points) {
  enum { KINDS = 16 };
  char kinds[KINDS][48], suffix[16], kind[16];
  long n, stride = 1, chosen = 0;
  int k, kindCount = 0;
  const char* text = getenv("KVR_SWEEP_STRIDE");
  char* keep;
  FILE* f;
  if (text != NULL && atol(text) > 1) stride = atol(text);
  if (count <= 0) return 0;
  keep = (char*)calloc((size_t)count + 1, 1);
  if (keep == NULL) stride = 1;
  if (stride == 1) {
    for (n = 1; n <= count; ++n) points[chosen++] = n;
    free(keep);
    return chosen;
  }
  keep[1] = keep[count] = 1;
  for (n = 1; n <= count; n += stride) keep[n] = 1;
  f = log != NULL ? fopen(log, "r") : NULL;
  while (f != NULL && fscanf(f, "%ld %15s %15s", &n, suffix, kind) == 3) {
    char name[48];
    snprintf(name, sizeof name, "%s %s", suffix, kind);
    for (k = 0; k < kindCount && strcmp(kinds[k], name) != 0; ++k) {
    }
    if (k == kindCount && kindCount < KINDS) {
      snprintf(kinds[kindCount++], sizeof kinds[0], "%s", name);
      if (n >= 1 && n <= count) keep[n] = 1;
    }
  }
  if (f != NULL) fclose(f);
  for (n = 1; n <= count; ++n) {
    if (keep[n]) points[chosen++] = n;
  }
  free(keep);
  return chosen;
}

/* DIR/NAME, in one of eight buffers that take turns: a few such paths may be in use at
   once. */
static inline const char* in(const char* dir, const char* name) {
  static char paths[8][1100];
  static int next = 0;
  char* path = paths[next++ % 8];
  snprintf(path, sizeof paths[0], "%s/%s", dir, name);
  return path;
}

/* Removes PATH and, for a directory, everything under it (links themselves, never what
   they name); answers 1 when nothing of it is left. */
static inline int removeTree(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0) return 1;
  if (S_ISDIR(st.st_mode)) {
    DIR* d = opendir(path);
    struct dirent* e;
    if (d != NULL) {
      while ((e = readdir(d)) != NULL) {
        size_t n = strlen(path), m = strlen(e->d_name);
        char* child;
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        child = (char*)malloc(n + m + 2);
        if (child == NULL) continue;
        memcpy(child, path, n);
        child[n] = '/';
        memcpy(child + n + 1, e->d_name, m + 1);
        removeTree(child);
        free(child);
      }
      closedir(d);
    }
    return rmdir(path) == 0;
  }
  return unlink(path) == 0;
}

static inline void removeDir(const char* dir) {
  if (!removeTree(dir)) printf("could not remove %s\n", dir);
}

static inline int fileHas(const char* path, const char* text) { return linesWith(path, text) > 0; }

#endif
