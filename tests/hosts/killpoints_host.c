/* SPDX-License-Identifier: MIT */
/* Host program: runs killed before every page write, each run a process of its own (this
   program started again under the page-write fault shim, faultrun.h), and what the next
   runs make of the files they leave. The shim first counts a run's page writes; then one
   run is killed before each of them in turn, in a directory of its own (where
   KVR_SWEEP_STRIDE asks for fewer, before the subset of faultrun.h's sweepPoints, which
   holds the first and last write and each kind of write).

   - An append of load case LOAD2 (two attributes, DISPL and TEMP) to a model created
     with LOAD1: after each kill, LOAD1 is word for word as before (page words and all),
     LOAD2 is listed only whole (equal in content to an append that was not killed), the
     next append (LOAD3) answers 0 with a line in its message file when it took over the
     killed run's lock, and the retry of LOAD2 then answers 0; at the end LOAD1, LOAD2
     and LOAD3 are listed once each, whole, and record 103 counts 3.
   - A create with LOAD1: after each kill, an append of LOAD3 either answers 0 (the
     create had finished) or refuses with 35 (it had not), and then the create
     done again answers 0, replacing the files with a line in its message file, and the
     append answers 0; LOAD1 is retried when it is not listed; at the end LOAD1 and LOAD3
     are listed once each, whole and equal in content to those of runs never killed.

   The kill points run in a worker process per core, at most 8 at once. A run of the program with the
   arguments "create CASE ANSWER" or "append CASE ANSWER" is one session: it writes the
   first code that was not 0 to the file ANSWER. */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelreader.h"
#include "modelwriter.h"
#include "sessionstep.h"

enum { NX = 6, NY = 6, NODES = (NX + 1) * (NY + 1), MAX_WORKERS = 8, STEP_SECONDS = 60 };
static const char* kModel = "KP";
static const char* kRoot = "killpoints.run";

/* ---- one session, in a process of its own ---------------------------------------- */

static int session(const char* kind, const char* loadCase, const char* answer) {
  char messages[64];
  int32_t code;
  snprintf(messages, sizeof messages, "%s_%s.msg", kind, loadCase);
  code = kvwStart(messages, 1, "");
  if (strcmp(kind, "create") == 0) {
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
  } else {
    code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  }
  code = kvwFirst(code, kvwLoadCase(loadCase, NODES));
  code = kvwFirst(code, kvwStop(1));
  kvwAnswer(answer, code);
  return 0;
}

/* ---- the parent's steps ------------------------------------------------------------ */

/* NAME in DIR, in one of a few buffers used in turn, so that a call may take the result
   of another; the paths here are short. */
/* Runs the session KIND of load case CASE in DIR under FAULT (or none); answers its
   code, or -1000 when it left none (killed). KILLED receives 1 when a signal ended it. */
static int32_t step(const char* dir, const char* kind, const char* loadCase, const Fault* fault,
                    int* killed) {
  return runSession("killpoints_host", dir, kind, loadCase, fault, STEP_SECONDS, killed);
}

static void makeDir(const char* path) { mkdir(path, 0755); }

static void copyModel(const char* from, const char* to) { copyModelFiles(kModel, from, to); }

/* The words of load case CASE of the model in DIR (EXACT or by content) into OUT;
   answers the number of such load cases in use, or -1 when one read back broken. */
static int caseWords(const char* dir, const char* loadCase, int exact, KvrWords* out) {
  KvrModel m;
  KvrLoadCase c;
  int n;
  char base[1100];
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  if (!kvrOpenModel(base, &m)) return 0;
  n = kvrFindLoadCase(&m, loadCase, &c);
  if (n > 0 && c.state != 1) n = 0;
  if (n > 0 && !kvrLoadCaseWords(&m, &c, exact, out)) n = -1;
  kvrCloseModel(&m);
  return n;
}

static int32_t modelWordOf(const char* dir, int k, int* inUse) {
  KvrModel m;
  char base[1100];
  int32_t w = -1;
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  *inUse = -1;
  if (kvrOpenModel(base, &m)) {
    w = kvrModelWord(&m, k);
    *inUse = kvrLoadCasesInUse(&m);
  }
  kvrCloseModel(&m);
  return w;
}

static int32_t lockWordOf(const char* dir) {
  KvrPaged f;
  char path[1100];
  int32_t w;
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  if (!kvrReadPaged(path, 100, &f)) return 0;
  w = kvrWord(&f, 1, 18);
  free(f.w);
  return w;
}

/* ---- checks of one kill point ------------------------------------------------------ */

static int gPassed = 0, gFailed = 0;

static void check(int ok, const char* sweep, long point, const char* what) {
  if (ok) {
    ++gPassed;
  } else {
    ++gFailed;
    printf("FAILED %s, kill before page write %ld: %s\n", sweep, point, what);
    fflush(stdout);
  }
}

typedef struct {
  KvrWords load1Exact; /* LOAD1 as the base model holds it */
  KvrWords load1, load2, load3; /* by content, from runs never killed */
} References;

/* Compares load case CASE of DIR with REF by content; answers the count listed. */
static int sameCase(const char* sweep, long n, const char* dir, const char* loadCase,
                    const KvrWords* ref) {
  KvrWords w = {0};
  char what[128];
  int count = caseWords(dir, loadCase, 0, &w);
  snprintf(what, sizeof what, "%s listed once, whole, as a run never killed writes it", loadCase);
  check(count == 1 && kvrSameWords(&w, ref), sweep, n, what);
  kvrFreeWords(&w);
  return count;
}

static void appendPoint(long n, const References* r) {
  char dir[256];
  KvrWords w = {0};
  Fault kill = {0, "kill", 0, NULL, NULL, NULL, 0, NULL, 0, NULL, 0};
  int killed = 0, listed;
  int32_t code, holder, counter;
  int inUse = 0;
  snprintf(dir, sizeof dir, "%s/a%03ld", kRoot, n);
  removeDir(dir);
  copyModel(in(kRoot, "base"), dir);
  kill.at = n;
  step(dir, "append", "LOAD2", &kill, &killed);
  check(killed, "append", n, "the run is killed");
  holder = lockWordOf(dir);

  check(caseWords(dir, "LOAD1", 1, &w) == 1 && kvrSameWords(&w, &r->load1Exact), "append", n,
        "LOAD1 word for word as before");
  kvrFreeWords(&w);
  listed = caseWords(dir, "LOAD2", 0, &w);
  check(listed == 0 || (listed == 1 && kvrSameWords(&w, &r->load2)), "append", n,
        "LOAD2 is listed whole or not at all");
  kvrFreeWords(&w);

  code = step(dir, "append", "LOAD3", NULL, NULL);
  check(code == 0, "append", n, "the next append answers 0");
  check(holder == 0 || fileHas(in(dir, "append_LOAD3.msg"), "WRITE LOCK OF A WRITER THAT ENDED"),
        "append", n, "the next append's message file names the lock it took over");
  if (caseWords(dir, "LOAD2", 0, &w) == 0) {
    code = step(dir, "append", "LOAD2", NULL, NULL);
    check(code == 0, "append", n, "the retry of LOAD2 answers 0");
  }
  kvrFreeWords(&w);

  check(caseWords(dir, "LOAD1", 1, &w) == 1 && kvrSameWords(&w, &r->load1Exact), "append", n,
        "LOAD1 word for word at the end");
  kvrFreeWords(&w);
  sameCase("append", n, dir, "LOAD2", &r->load2);
  sameCase("append", n, dir, "LOAD3", &r->load3);
  counter = modelWordOf(dir, 15, &inUse);
  check(inUse == 3 && counter == 3, "append", n, "three load cases listed and counted");
  if (gFailed == 0) removeDir(dir);
}

static void createPoint(long n, const References* r) {
  char dir[256];
  KvrWords w = {0};
  Fault kill = {0, "kill", 0, NULL, NULL, NULL, 0, NULL, 0, NULL, 0};
  int killed = 0, inUse = 0;
  int32_t code, counter;
  snprintf(dir, sizeof dir, "%s/c%03ld", kRoot, n);
  removeDir(dir);
  makeDir(dir);
  kill.at = n;
  step(dir, "create", "LOAD1", &kill, &killed);
  check(killed, "create", n, "the run is killed");

  code = step(dir, "append", "LOAD3", NULL, NULL);
  if (code != 0) {
    check(code == 35, "create", n, "an unfinished model refuses 35");
    code = step(dir, "create", "LOAD1", NULL, NULL);
    check(code == 0, "create", n, "the create done again answers 0");
    check(fileHas(in(dir, "create_LOAD1.msg"), "FILES OF A MODEL NEVER FINISHED REPLACED"),
          "create", n, "its message file says the files were replaced");
    code = step(dir, "append", "LOAD3", NULL, NULL);
    check(code == 0, "create", n, "then the append answers 0");
  }
  if (caseWords(dir, "LOAD1", 0, &w) == 0) {
    code = step(dir, "append", "LOAD1", NULL, NULL);
    check(code == 0, "create", n, "the retry of LOAD1 answers 0");
  }
  kvrFreeWords(&w);
  sameCase("create", n, dir, "LOAD1", &r->load1);
  sameCase("create", n, dir, "LOAD3", &r->load3);
  counter = modelWordOf(dir, 15, &inUse);
  check(inUse == 2 && counter == 2, "create", n, "two load cases listed and counted");
  if (gFailed == 0) removeDir(dir);
}

/* Runs POINT for the kill points of the counted run in DIR, of COUNT page writes
   (sweepPoints), in a worker process per core (2 to MAX_WORKERS); adds their counts. */
static void sweep(const char* dir, long count, void (*point)(long, const References*),
                  const References* r) {
  pid_t pids[MAX_WORKERS];
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int workers = cores < 2 ? 2 : cores > MAX_WORKERS ? MAX_WORKERS : (int)cores;
  long* points = (long*)malloc((size_t)(count > 0 ? count : 1) * sizeof(long));
  long chosen = points != NULL ? sweepPoints(in(dir, "writes.log"), count, points) : 0;
  int w;
  expect(chosen > 0, "kill points to sweep");
  fflush(NULL);
  for (w = 0; w < workers; ++w) {
    pids[w] = fork();
    if (pids[w] == 0) {
      long n;
      FILE* f;
      char name[64];
      gPassed = gFailed = 0;
      for (n = w; n < chosen; n += workers) point(points[n], r);
      snprintf(name, sizeof name, "%s/worker%d.txt", kRoot, w);
      f = fopen(name, "w");
      if (f != NULL) {
        fprintf(f, "%d %d\n", gPassed, gFailed);
        fclose(f);
      }
      fflush(NULL);
      _exit(0);
    }
  }
  for (w = 0; w < workers; ++w) {
    char name[64];
    int p = 0, q = 1;
    FILE* f;
    if (pids[w] > 0) waitpid(pids[w], NULL, 0);
    snprintf(name, sizeof name, "%s/worker%d.txt", kRoot, w);
    f = fopen(name, "r");
    if (f == NULL || fscanf(f, "%d %d", &p, &q) != 2) {
      printf("FAILED worker %d left no counts\n", w);
      p = 0;
      q = 1;
    }
    if (f != NULL) fclose(f);
    passed += p;
    failed += q;
  }
  printf("kill points: %ld of %ld page writes\n", chosen, count);
  free(points);
}

int main(int argc, char** argv) {
  References r;
  Fault counting = {0, "kill", 0, NULL, NULL, NULL, 0, NULL, 0, NULL, 0};
  char countFile[1024];
  long appendWrites, createWrites;
  if (argc == 4) return session(argv[1], argv[2], argv[3]);
  memset(&r, 0, sizeof r);
  removeDir(kRoot);
  makeDir(kRoot);

  /* The base model, the references and the counts of page writes. */
  makeDir(in(kRoot, "base"));
  expect(step(in(kRoot, "base"), "create", "LOAD1", NULL, NULL) == 0, "the base model");
  expect(caseWords(in(kRoot, "base"), "LOAD1", 1, &r.load1Exact) == 1, "LOAD1 of the base");
  expect(caseWords(in(kRoot, "base"), "LOAD1", 0, &r.load1) == 1, "LOAD1 by content");
  copyModel(in(kRoot, "base"), in(kRoot, "ref"));
  snprintf(countFile, sizeof countFile, "%s/%s/count.txt", kRoot, "ref");
  counting.countFile = "count.txt";
  counting.logFile = "writes.log";
  expect(step(in(kRoot, "ref"), "append", "LOAD2", &counting, NULL) == 0, "the counted append");
  appendWrites = readFaultCount(countFile);
  expect(step(in(kRoot, "ref"), "append", "LOAD3", NULL, NULL) == 0, "the reference LOAD3");
  expect(caseWords(in(kRoot, "ref"), "LOAD2", 0, &r.load2) == 1, "LOAD2 by content");
  expect(caseWords(in(kRoot, "ref"), "LOAD3", 0, &r.load3) == 1, "LOAD3 by content");
  makeDir(in(kRoot, "cref"));
  snprintf(countFile, sizeof countFile, "%s/%s/count.txt", kRoot, "cref");
  expect(step(in(kRoot, "cref"), "create", "LOAD1", &counting, NULL) == 0, "the counted create");
  createWrites = readFaultCount(countFile);
  printf("page writes: append %ld, create %ld\n", appendWrites, createWrites);
  expect(appendWrites > 10 && createWrites > appendWrites, "runs of several page writes");

  if (failed == 0) {
    sweep(in(kRoot, "ref"), appendWrites, appendPoint, &r);
    sweep(in(kRoot, "cref"), createWrites, createPoint, &r);
  }
  kvrFreeWords(&r.load1Exact);
  kvrFreeWords(&r.load1);
  kvrFreeWords(&r.load2);
  kvrFreeWords(&r.load3);
  if (failed == 0) removeDir(kRoot);
  return report();
}
