/* SPDX-License-Identifier: MIT */
/* Host program: two appends to one model released together, each a process of its own,
   as a restart started while the old run still closes, or two load steps submitted at
   once. Both processes wait on a pipe until the parent closes it, send their records,
   say they are ready and wait on a second pipe, so that both ask to open the model (the
   first dll_dilim) at once; each appends a load case of two attributes. 100 trials over
   a fresh copy of the model each, then 50 after a writer that was killed while it held
   the lock.

   That the two meet owes nothing to the machine's speed. The fault shim, preloaded
   (kvrLockMeetArm), holds each writer at its ask for the write lock until the other has
   come to its own: both are inside the lock taking at once. And an admitted writer keeps
   the model open, before its second attribute, until the other's open has answered: the
   one that asks second asks while the first holds the lock.

   Each process notes when its first dll_dilim began (D) and ended (L), and when its
   dll_distp began (S) and ended (E). Their opens overlap, each first dll_dilim began
   before the other ended, in every trial: exactly one writer is refused, with 272. Two
   writers admitted held the lock at once when [L, S] of the one meets [L, S] of the
   other, which must never be; never are both refused. After each trial the model reads
   back whole:
   every load case listed is whole, the admitted ones are listed once each with both
   attributes, the refused one not at all, nor the killed writer's, the model's own
   load case stays, record 103 counts what is listed and the lock is free; the writer
   that took a killed writer's lock over says so in its message file. RACE_TRACE set in
   the environment prints the times of each trial. With KVR_RACE_HARD_LINKS set, the
   second writer of every second trial reaches the model through hard links in another
   directory: one writer all the same. */
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelreader.h"
#include "modelwriter.h"

enum { NX = 10, NY = 10, NODES = (NX + 1) * (NY + 1), TRIALS = 100, KILLED_TRIALS = 50 };
static const char* kModel = "RACE";
static const char* kRoot = "race.run";

typedef struct {
  int32_t code;
  int met; /* held at its ask for the write lock until the other came to its own */
  double d, l, s, e;
} Outcome;

/* The pipes by which one writer meets the other: it closes ARRIVED at its ask for the
   write lock (in the shim) and ANSWERED when its open has answered, and reads the
   other's ends from OTHER_ARRIVED and OTHER_ANSWERED. */
typedef struct {
  int arrived, otherArrived, answered, otherAnswered;
} Meeting;

/* The shim's meeting at the lock (pagefault.c). */
typedef void (*MeetArmFn)(int, int);
typedef int (*MetFn)(void);
static MeetArmFn meetArm = NULL;
static MetFn lockMet = NULL;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* Waits until the other end of the pipe whose read end is FD is closed. */
static void awaitGate(int fd) {
  char c;
  while (read(fd, &c, 1) > 0) {
  }
}

/* An append of load case CASE in the directory the process is in, timed; MESSAGES names
   its message file. Everything before the processing that opens the model is done
   first; then the process says so on READY and waits for GATE, so that both writers
   open the model at once, and meets the other at the ask for the write lock (MEET). A
   writer admitted holds the model open before its second attribute until the other's
   open has answered. */
static Outcome timedAppend(const char* loadCase, const char* messages, int ready, int gate,
                           Meeting meet) {
  Outcome o;
  int32_t code = kvwStart(messages, 1, ""), unit = kvwUnits[0];
  memset(&o, 0, sizeof o);
  code = kvwFirst(code, kvwHeader(1, 2, kModel, unit));
  code = kvwFirst(code, kvwHeader(100, 1, loadCase, unit));
  if (code == 0) {
    /* The first attribute's records, then its processing, which opens the model. */
    static const char* names[3] = {"C1", "C2", "C3"};
    char attnam[KVR_DIRHA_ATTNAM_LENGTH];
    int32_t ncomps = 3, irtype = 1, numvar = 0, ierr = 0, k, node;
    pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "DISPL");
    dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
    for (k = 0; k < ncomps && ierr == 0; ++k) {
      char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
      char compn2[KVR_DIRHB_COMPN2_LENGTH];
      int32_t inmenu = 1, ctype = 2, index1 = k + 1, index2 = 0, iexist = 0;
      pad(compnm, KVR_DIRHB_COMPNM_LENGTH, names[k]);
      pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
      pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
      dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr, &unit);
    }
    for (node = 1; node <= NODES && ierr == 0; ++node) {
      float values[3];
      int32_t numres = 3;
      for (k = 0; k < 3; ++k) values[k] = kvwValue(loadCase, node, k);
      dll_dinia(&node, values, &numres, &ierr, &unit);
    }
    code = ierr;
  }
  if (write(ready, "r", 1) != 1) code = kvwFirst(code, -1);
  meetArm(meet.arrived, meet.otherArrived);
  awaitGate(gate);
  o.d = now();
  code = kvwFirst(code, kvwProcess(unit));
  o.l = now();
  o.met = lockMet();
  close(meet.answered);
  if (code == 0) {
    awaitGate(meet.otherAnswered);
    code = kvwAttribute(loadCase, "TEMP", 1, NODES);
  }
  o.s = now();
  code = kvwFirst(code, kvwStop(1));
  o.e = now();
  o.code = code;
  return o;
}

/* A writer that appends load case CASE and is killed with the model open, after its
   first attribute went in. */
static void killedWriter(const char* loadCase) {
  pid_t child;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int32_t code = kvwStart("killed.msg", 1, ""), unit = kvwUnits[0];
    code = kvwFirst(code, kvwHeader(1, 2, kModel, unit));
    code = kvwFirst(code, kvwAttribute(loadCase, "DISPL", 3, NODES));
    if (code == 0) kill(getpid(), SIGKILL);
    _exit(1);
  }
  if (child > 0) waitpid(child, NULL, 0);
}

/* True when the second writer of trial T reaches the model through hard links in a
   directory of its own ("other"): every second trial where KVR_RACE_HARD_LINKS is set, as
   for a file system that refuses record locks, where each name has a lock file of its
   own. */
static int hardLinked(int t) { return getenv("KVR_RACE_HARD_LINKS") != NULL && t % 2 == 0; }

/* Runs the two writers of a trial released together; their outcomes into OUT. With
   OTHER the second one works in the directory "other". */
static void race(const char* first, const char* second, int other, Outcome out[2]) {
  int gate[2], open[2], ready[2], results[2][2], arrived[2][2], answered[2][2], k;
  pid_t pids[2];
  const char* cases[2] = {first, second};
  char c;
  if (pipe(gate) != 0 || pipe(open) != 0 || pipe(ready) != 0) return;
  /* Pipe K of each pair is written by writer K alone and read by the other alone. */
  for (k = 0; k < 2; ++k) {
    if (pipe(arrived[k]) != 0 || pipe(answered[k]) != 0) return;
  }
  fflush(NULL);
  for (k = 0; k < 2; ++k) {
    if (pipe(results[k]) != 0) return;
    pids[k] = fork();
    if (pids[k] == 0) {
      char messages[64];
      Outcome o;
      const Meeting meet = {arrived[k][1], arrived[1 - k][0], answered[k][1],
                            answered[1 - k][0]};
      close(gate[1]);
      close(open[1]);
      close(ready[0]);
      close(results[k][0]);
      close(arrived[k][0]);
      close(arrived[1 - k][1]);
      close(answered[k][0]);
      close(answered[1 - k][1]);
      awaitGate(gate[0]);
      snprintf(messages, sizeof messages, "%s%s.msg", other && k == 1 ? "../" : "", cases[k]);
      if (other && k == 1 && chdir("other") != 0) _exit(2);
      o = timedAppend(cases[k], messages, ready[1], open[0], meet);
      if (write(results[k][1], &o, sizeof o) != (ssize_t)sizeof o) _exit(2);
      _exit(0);
    }
    close(results[k][1]);
  }
  for (k = 0; k < 2; ++k) {
    close(arrived[k][0]);
    close(arrived[k][1]);
    close(answered[k][0]);
    close(answered[k][1]);
  }
  close(gate[0]);
  close(open[0]);
  close(ready[1]);
  close(gate[1]); /* both start */
  for (k = 0; k < 2; ++k) {
    if (read(ready[0], &c, 1) != 1) break;
  }
  close(ready[0]);
  close(open[1]); /* both open the model */
  for (k = 0; k < 2; ++k) {
    memset(&out[k], 0, sizeof out[k]);
    out[k].code = -1000;
    if (read(results[k][0], &out[k], sizeof out[k]) != (ssize_t)sizeof out[k]) out[k].code = -1000;
    close(results[k][0]);
    if (pids[k] > 0) waitpid(pids[k], NULL, 0);
  }
}

static int gOverlaps = 0, gRefused = 0, gFailures = 0;

static int admittedBoth(const Outcome o[2]) { return o[0].code == 0 && o[1].code == 0; }

static void fail(int trial, const char* what) {
  if (gFailures++ < 20) printf("FAILED trial %d: %s\n", trial, what);
}

/* One trial in the directory DIR over a fresh copy of the model; with KILLED a writer
   killed while it held the lock goes first. */
static void trial(int t, int killed, const char* base) {
  char dir[256], path[600], from[600], names[2][16], dead[16];
  Outcome o[2];
  KvrModel m;
  KvrLoadCase c = {0, 0, 0, ""};
  int k, admitted = 0, overlap;
  snprintf(dir, sizeof dir, "%s/t%03d%s", kRoot, t, killed ? "k" : "");
  mkdir(dir, 0755);
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  snprintf(from, sizeof from, "%s.M71", base);
  copyFile(from, path);
  snprintf(path, sizeof path, "%s/%s.V71", dir, kModel);
  snprintf(from, sizeof from, "%s.V71", base);
  copyFile(from, path);
  if (chdir(dir) != 0) return;
  if (hardLinked(t)) {
    mkdir("other", 0755);
    snprintf(path, sizeof path, "%s.M71", kModel);
    snprintf(from, sizeof from, "other/%s.M71", kModel);
    if (link(path, from) != 0) fail(t, "the hard link of the index file is made");
    snprintf(path, sizeof path, "%s.V71", kModel);
    snprintf(from, sizeof from, "other/%s.V71", kModel);
    if (link(path, from) != 0) fail(t, "the hard link of the data file is made");
  }

  snprintf(dead, sizeof dead, "D%03d", t);
  if (killed) killedWriter(dead);
  snprintf(names[0], sizeof names[0], "A%03d", t);
  snprintf(names[1], sizeof names[1], "B%03d", t);
  race(names[0], names[1], hardLinked(t), o);

  for (k = 0; k < 2; ++k) {
    if (o[k].code == 0) {
      ++admitted;
    } else if (o[k].code != 272) {
      fail(t, "a writer answered neither 0 nor 272");
    }
  }
  /* Their opens overlap: each processing that opens the model began before the other
     ended, as it must when both met at the lock. */
  overlap = o[0].d < o[1].l && o[1].d < o[0].l;
  if (!o[0].met || !o[1].met) fail(t, "the writers met inside the lock taking");
  /* Two writers admitted whose holds certainly met. */
  if (admittedBoth(o) && o[0].l < o[1].s && o[1].l < o[0].s) fail(t, "both held the lock at once");
  if (getenv("RACE_TRACE") != NULL) {
    const double z = o[0].d < o[1].d ? o[0].d : o[1].d;
    printf("%3d A %3d D %.4f L %.4f S %.4f E %.4f | B %3d D %.4f L %.4f S %.4f E %.4f\n", t,
           o[0].code, o[0].d - z, o[0].l - z, o[0].s - z, o[0].e - z, o[1].code, o[1].d - z,
           o[1].l - z, o[1].s - z, o[1].e - z);
  }
  gOverlaps += overlap;
  gRefused += admitted == 1;
  if (admitted == 0) fail(t, "both writers refused");
  /* An admitted writer held the lock until the other's open answered: the second ask
     came while the first held the lock, so two admitted is always one too many. */
  if (admitted == 2) fail(t, "both writers admitted while their opens overlapped");

  if (!kvrOpenModel(kModel, &m)) {
    fail(t, "the model reads back");
  } else {
    KvrLoadCase all[16];
    int n = kvrLoadCases(&m, all, 16), used = 0;
    for (k = 0; k < n && k < 16; ++k) {
      KvrWords w = {0};
      if (all[k].state <= 0) continue;
      ++used;
      if (all[k].state != 1 || !kvrLoadCaseWords(&m, &all[k], 0, &w)) {
        fail(t, "a load case listed reads back whole");
      }
      kvrFreeWords(&w);
    }
    for (k = 0; k < 2; ++k) {
      const int listed = kvrFindLoadCase(&m, names[k], &c);
      if (listed != (o[k].code == 0 ? 1 : 0)) fail(t, "a load case listed once when admitted");
      if (listed == 1 && kvrAttributeCount(&m, &c) != 2) fail(t, "with both its attributes");
    }
    if (kvrFindLoadCase(&m, dead, &c) != 0) fail(t, "the killed writer's load case is gone");
    if (kvrFindLoadCase(&m, "LOAD1", &c) != 1) fail(t, "the model's own load case stays");
    if (used != 1 + admitted || kvrModelWord(&m, 15) != used) {
      fail(t, "record 103 counts the load cases listed");
    }
    if (kvrWord(&m.index, 1, 18) != 0) fail(t, "the lock is free at the end");
  }
  kvrCloseModel(&m);
  if (killed) {
    /* The writer admitted first took the lock over. */
    int took = 0;
    for (k = 0; k < 2; ++k) {
      char messages[40];
      snprintf(messages, sizeof messages, "%s.msg", names[k]);
      took += fileHas(messages, "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER");
    }
    if (took != 1) fail(t, "one writer says it took the killed writer's lock over");
  }
  if (chdir("../..") != 0) return;
  if (gFailures == 0) removeDir(dir);
}

int main(void) {
  pid_t child;
  int t, status = -1;
  char base[64];
  removeDir(kRoot);
  mkdir(kRoot, 0755);
  snprintf(base, sizeof base, "%s/base/%s", kRoot, kModel);
  meetArm = (MeetArmFn)dlsym(RTLD_DEFAULT, "kvrLockMeetArm");
  lockMet = (MetFn)dlsym(RTLD_DEFAULT, "kvrLockMet");
  expect(meetArm != NULL && lockMet != NULL, "the fault shim is preloaded (LD_PRELOAD)");
  if (failed != 0) return report();

  /* The model, created by a process of its own: this one never starts the road. */
  mkdir("race.run/base", 0755);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int32_t code;
    if (chdir("race.run/base") != 0) _exit(1);
    code = kvwStart("create.msg", 1, "");
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
    code = kvwFirst(code, kvwLoadCase("LOAD1", NODES));
    code = kvwFirst(code, kvwStop(1));
    _exit(code == 0 ? 0 : 1);
  }
  waitpid(child, &status, 0);
  expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the model is created");
  if (failed != 0) return report();

  for (t = 1; t <= TRIALS; ++t) trial(t, 0, base);
  printf("%d trials: opens overlapped in %d, one writer refused in %d\n", TRIALS, gOverlaps,
         gRefused);
  expect(gFailures == 0, "every trial of two writers");
  expect(gOverlaps == TRIALS, "opens overlapped in every trial");
  gOverlaps = gRefused = 0;
  gFailures = 0;
  for (t = 1; t <= KILLED_TRIALS; ++t) trial(t, 1, base);
  printf("%d trials after a killed writer: opens overlapped in %d, one writer refused in %d\n",
         KILLED_TRIALS, gOverlaps, gRefused);
  expect(gFailures == 0, "every trial after a killed writer");
  if (failed == 0) removeDir(kRoot);
  return report();
}
