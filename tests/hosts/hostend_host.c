/* SPDX-License-Identifier: MIT */
/* Host program: a host's life around the writing road, each host a process of its own
   (this program started again with a session's arguments, faultrun.h), without the stop
   hook:

   - A normal end with the run open (exit(0), exit(3), a return from main) after each
     stage of a create (the model, then each of the two attributes of LOAD1 and LOAD2)
     and of an append (the model header, then the same for LOAD2 and LOAD3): the host's
     own exit status, word 18 free, a line in the message file saying the run ended
     without dll_distp, each load case whose datasets answered 0 listed once, whole, with
     those attributes, and the next append answers 0.
   - dll_dierr level 2, and a refused dll_dilim, then exit(0): the host's status, the
     abandoned load case absent, the next append 0.
   - Two threads released together by a barrier, each running a whole append session on
     units of its own, 100 trials in one process: no signal, every call returns, and each
     session answers 0 with its load case listed once and whole, or answers 297 (the run
     is the other thread's) with its load case absent.
   - The host's SIGINT handler still runs after dll_diini2 and after dll_distp.
   - A child forked (without exec) with the run open: its exit writes none of the
     message lines a second time, and once its parent is killed the next writer is not
     refused while the child lives.
   - A run ended by its host between two datasets of a load case, then the run again:
     its first dataset is refused 235, and the lines after it say that the load case was
     kept when a host ended without dll_distp, name each results attribute that stands in
     it (the other load case of that run with both, this one with its first alone) and
     say that the results not named are missing; none says it stands whole.
   - 150 hostile call sequences (the calls of a create and its load cases, some replaced
     by calls drawn at random), each ended by a return from main: no failed page transfer
     (299, 298), the host's own status, the lock free.
   - A create whose datasets were sent but not processed when main returns (both the
     coordinates and the topology; the coordinates alone; the topology alone after the
     coordinates were processed; the coordinates of a larger plate, whose stream records
     the library keeps in memory and reads back after the statics are gone): the model is
     abandoned with 043, no model file is left,
     nothing reaches the host's standard output, no line of a failed page transfer is
     written, and the create done again answers 0. */
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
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

enum { NX = 3, NY = 3, NODES = (NX + 1) * (NY + 1), STEP_SECONDS = 120, TRIALS = 100 };
static const char* kModel = "HE";
static const char* kRoot = "hostend.run";
static const char* kEndLine = "RUN ENDED AT EXIT OR UNLOAD WITHOUT DLL_DISTP";

/* ---- sessions, each in a process of its own ---------------------------------------- */

/* How a session ends after its stage: 0 exit(0), 1 exit(3), 2 a return from main. */
static int endKind(int kind) {
  if (kind == 0) exit(0);
  if (kind == 1) exit(3);
  return 0;
}

/* A create (KIND "create") or an append ("append") that ends without dll_distp after
   stage STAGE: 1 the model (the plate, or the append's model header), 2-5 the DISPL and
   TEMP datasets of the first and the second load case (LOAD1 and LOAD2 of a create,
   LOAD2 and LOAD3 of an append). */
static int endingSession(const char* kind, int stage, int ending) {
  const int create = strcmp(kind, "create") == 0;
  const char* cases[2] = {create ? "LOAD1" : "LOAD2", create ? "LOAD2" : "LOAD3"};
  int32_t code = kvwStart("session.msg", 1, "");
  int s;
  code = kvwFirst(code, create ? kvwPlate(kModel, NX, NY) : kvwHeader(1, 2, kModel, kvwUnits[0]));
  for (s = 2; s <= stage && code == 0; ++s) {
    const int which = (s - 2) / 2, temp = (s - 2) % 2;
    code = kvwAttribute(cases[which], temp ? "TEMP" : "DISPL", temp ? 1 : 3, NODES);
  }
  kvwAnswer("answer.txt", code);
  return endKind(ending);
}

/* A whole session with distp: a create of LOAD1, or an append of CASE. */
static int wholeSession(const char* kind, const char* loadCase) {
  int32_t code = kvwStart("session.msg", 1, "");
  if (strcmp(kind, "create") == 0) {
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
  } else {
    code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  }
  code = kvwFirst(code, kvwLoadCase(loadCase, NODES));
  code = kvwFirst(code, kvwStop(1));
  kvwAnswer("answer.txt", code);
  return 0;
}

/* An append of LOAD2's DISPL, then dll_dierr level 2 ("dierr"), or a results dataset of
   LOAD2 refused by dll_dilim (values missing, "refused"); then exit(0). */
static int abandoningSession(const char* how) {
  int32_t code = kvwStart("session.msg", 1, "");
  code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  if (strcmp(how, "dierr") == 0) {
    int32_t level = 2, ierr = -1, unit = 0;
    code = kvwFirst(code, kvwAttribute("LOAD2", "DISPL", 3, NODES));
    dll_dierr(&level, &ierr, &unit);
    code = kvwFirst(code, ierr);
  } else {
    char attnam[KVR_DIRHA_ATTNAM_LENGTH];
    int32_t unit = kvwUnits[0], ncomps = 1, irtype = 1, numvar = 0, ierr = -1;
    code = kvwFirst(code, kvwHeader(100, 1, "LOAD2", unit));
    pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "TEMP");
    dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
    code = kvwFirst(code, ierr);
    /* no values: the dataset is incomplete */
    code = kvwFirst(code, kvwProcess(unit) != 0 ? 0 : -1);
  }
  kvwAnswer("answer.txt", code);
  exit(0);
}

/* A create of the plate whose datasets are sent but not all processed, then a return
   from main with the host's standard output in the file stdout.txt. UNSENT: "both" the
   coordinates and the topology sent, neither processed; "coordinates" the coordinates
   sent alone; "topology" the coordinates processed and the topology sent; "held" the
   coordinates of a plate of 60 x 60 sent alone, many stream records, which the library
   keeps in memory and reads back at the process end. */
static int unsentSession(const char* unsent) {
  const int held = strcmp(unsent, "held") == 0;
  const int nx = held ? 60 : NX, ny = held ? 60 : NY;
  const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int32_t unit = kvwUnits[0], code, id = 0, i, j;
  if (out < 0 || dup2(out, 1) < 0) return 2;
  close(out);
  code = kvwStart("session.msg", 1, "");
  code = kvwFirst(code, kvwHeader(1, 1, kModel, unit));
  code = kvwFirst(code, kvwHeader(2, 1, "", unit));
  for (j = 0; j <= ny && code == 0; ++j) {
    for (i = 0; i <= nx && code == 0; ++i) {
      float x = (float)i, y = (float)j, z = 0.0f;
      int32_t isys = 0, ierr = -1;
      ++id;
      dll_dicor(&id, &x, &y, &z, &isys, &ierr, &unit);
      code = kvwFirst(code, ierr);
    }
  }
  if (strcmp(unsent, "topology") == 0) code = kvwFirst(code, kvwProcess(unit));
  if (strcmp(unsent, "coordinates") != 0 && !held) {
    unit = kvwUnits[1];
    code = kvwFirst(code, kvwHeader(3, 1, "", unit));
    id = 0;
    for (j = 0; j < NY && code == 0; ++j) {
      for (i = 0; i < NX && code == 0; ++i) {
        int32_t n1 = 1 + i + (NX + 1) * j, qu4 = 9, one = 1, zero = 0, ierr = -1;
        int32_t list[4];
        list[0] = n1;
        list[1] = n1 + 1;
        list[2] = n1 + NX + 2;
        list[3] = n1 + NX + 1;
        ++id;
        dll_ditop(&id, &qu4, &one, &one, list, &zero, &ierr, &unit);
        code = kvwFirst(code, ierr);
      }
    }
  }
  kvwAnswer("answer.txt", code);
  return 0;
}

/* A hostile session of seed SEED: the steps of a create with its load cases in order,
   each taken or (three times in ten) replaced by a call drawn at random (a header, records,
   a processing, a clean-up, an append header) on either unit; then a return from main. */
static unsigned hostileState;
static int draw(int n) {
  hostileState = hostileState * 1103515245u + 12345u;
  return (int)((hostileState >> 16) % (unsigned)n);
}

static int hostileSession(unsigned seed) {
  static const int script[] = {0, 1, 3, 5, 2, 4, 6, 7, 7, 7, 7};
  const int scripted = (int)(sizeof script / sizeof script[0]);
  int32_t nodeId = 0, elementId = 0;
  int steps, next = 0, k;
  hostileState = seed;
  steps = 3 + draw(25);
  kvwStart("session.msg", 1, "");
  for (k = 0; k < steps; ++k) {
    int32_t unit = kvwUnits[draw(2)], ierr = -1, level;
    int op = draw(11), j;
    if (draw(10) < 7 && next < scripted) {
      op = script[next];
      unit = kvwUnits[next >= 4 && next <= 6 ? 1 : 0];
      ++next;
    }
    switch (op) {
      case 0: kvwHeader(1, 1 + (draw(4) == 0), kModel, unit); break;
      case 1: kvwHeader(2, 1, "", unit); break;
      case 2: kvwHeader(3, 1, "", unit); break;
      case 3:
        for (j = 0; j < NODES; ++j) {
          float x = (float)(j % (NX + 1)), y = (float)(j / (NX + 1)), z = 0.0f;
          int32_t isys = 0;
          ++nodeId;
          dll_dicor(&nodeId, &x, &y, &z, &isys, &ierr, &unit);
        }
        break;
      case 4:
        for (j = 0; j < NX * NY; ++j) {
          int32_t n1 = 1 + j % NX + (NX + 1) * (j / NX), qu4 = 9, one = 1, zero = 0;
          int32_t list[4];
          list[0] = n1;
          list[1] = n1 + 1;
          list[2] = n1 + NX + 2;
          list[3] = n1 + NX + 1;
          ++elementId;
          dll_ditop(&elementId, &qu4, &one, &one, list, &zero, &ierr, &unit);
        }
        break;
      case 5: kvwProcess(unit); break;
      case 6: kvwProcess(unit); break;
      case 7: kvwAttribute(draw(2) ? "LOAD1" : "LOAD2", draw(2) ? "DISPL" : "TEMP", 1, NODES); break;
      case 8:
        level = 1 + draw(2);
        dll_dierr(&level, &ierr, &unit);
        break;
      case 9: kvwHeader(100, 1, "LOAD3", unit); break;
      default: kvwHeader(1, 2, kModel, unit); break;
    }
  }
  return 0;
}

/* ---- two threads ---------------------------------------------------------------------- */

typedef struct {
  pthread_barrier_t* barrier;
  int thread;   /* 0 or 1 */
  int trial;
  int32_t code; /* the first code not 0 of the session */
} ThreadRun;

static void* threadSession(void* data) {
  ThreadRun* run = (ThreadRun*)data;
  char messages[32], loadCase[8];
  int32_t code;
  kvwUnits[0] = 31 + 10 * run->thread;
  kvwUnits[1] = 32 + 10 * run->thread;
  kvwMessageUnit = 20 + run->thread;
  snprintf(messages, sizeof messages, "thread%d.msg", run->thread);
  snprintf(loadCase, sizeof loadCase, "%c%03d", 'A' + run->thread, run->trial);
  pthread_barrier_wait(run->barrier);
  code = kvwStart(messages, 1, "");
  code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  code = kvwFirst(code, kvwLoadCase(loadCase, NODES));
  code = kvwFirst(code, kvwStop(1));
  run->code = code;
  return NULL;
}

/* TRIALS trials of two threads; each trial's two codes go to threads.txt. */
static int threadsSession(void) {
  FILE* out = fopen("threads.txt", "w");
  int trial;
  if (out == NULL) return 1;
  for (trial = 1; trial <= TRIALS; ++trial) {
    pthread_barrier_t barrier;
    pthread_t ids[2];
    ThreadRun runs[2];
    int t;
    pthread_barrier_init(&barrier, NULL, 2);
    for (t = 0; t < 2; ++t) {
      runs[t].barrier = &barrier;
      runs[t].thread = t;
      runs[t].trial = trial;
      runs[t].code = -1;
      pthread_create(&ids[t], NULL, threadSession, &runs[t]);
    }
    for (t = 0; t < 2; ++t) pthread_join(ids[t], NULL);
    pthread_barrier_destroy(&barrier);
    fprintf(out, "%d %d %d\n", trial, (int)runs[0].code, (int)runs[1].code);
  }
  fclose(out);
  return 0;
}

/* ---- signals ---------------------------------------------------------------------- */

static volatile sig_atomic_t interrupts = 0;
static void hostHandler(int signal) {
  (void)signal;
  ++interrupts;
}

/* The host's own SIGINT handler, asked after dll_diini2 and after dll_distp. */
static int signalSession(void) {
  struct sigaction mine, now;
  int32_t code;
  memset(&mine, 0, sizeof mine);
  mine.sa_handler = hostHandler;
  sigemptyset(&mine.sa_mask);
  mine.sa_flags = SA_RESTART;
  sigaction(SIGINT, &mine, NULL);
  code = kvwStart("session.msg", 1, "");
  expect(code == 0, "the run starts");
  sigaction(SIGINT, NULL, &now);
  expect(now.sa_handler == hostHandler && (now.sa_flags & SA_RESTART) != 0,
         "after dll_diini2 SIGINT is still the host's, as the host set it");
  raise(SIGINT);
  expect(interrupts == 1, "the host's handler runs after dll_diini2");
  code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  code = kvwFirst(code, kvwLoadCase("SIG", NODES));
  code = kvwFirst(code, kvwStop(1));
  expect(code == 0, "the run answers 0");
  raise(SIGINT);
  expect(interrupts == 2, "the host's handler runs after dll_distp");
  return report();
}

/* ---- fork ------------------------------------------------------------------------- */

/* The run open with LOAD F1 processed, then a fork. "lines": the child exits at once and
   the parent ends the run with dll_distp. "lock": the parent writes the child's pid to
   child.pid and is killed; the child lives until the pipe whose read end is the first
   number of FDS is closed by every writer (the test lets it go so), then exits. It keeps
   open the write end of a second pipe, the second number, never writing to it: its end
   closes it, which tells the test that it has ended. */
static int forkSession(const char* how, const char* fds) {
  int32_t code = kvwStart("session.msg", 1, "");
  pid_t child;
  code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  code = kvwFirst(code, kvwLoadCase("F1", NODES));
  kvwAnswer("answer.txt", code);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    if (strcmp(how, "lock") == 0) {
      int hold = -1, gone = -1;
      char c;
      ssize_t n;
      if (sscanf(fds, "%d %d", &hold, &gone) != 2) exit(2);
      do {
        n = read(hold, &c, 1);
      } while (n > 0 || (n < 0 && errno == EINTR));
    }
    exit(0);
  }
  if (strcmp(how, "lock") == 0) {
    /* Written whole before the kill: the test reads it once this process has ended. */
    kvwAnswer("child.pid", (int32_t)child);
    kill(getpid(), SIGKILL);
  }
  waitpid(child, NULL, 0);
  code = kvwFirst(code, kvwStop(1));
  kvwAnswer("answer.txt", code);
  return 0;
}

/* ---- the parent's steps ------------------------------------------------------------ */

/* Runs this program with ARGS (up to three) in DIR; END receives how it ended. Answers
   the code it left in answer.txt, -1000 when it left none. */
static int32_t step(const char* dir, const char* a1, const char* a2, const char* a3,
                    StepEnd* end) {
  char* args[5] = {"hostend_host", (char*)a1, (char*)a2, (char*)a3, NULL};
  StepEnd ended;
  remove(in(dir, "answer.txt"));
  ended = runStep(selfProgram(), args, NULL, dir, STEP_SECONDS);
  if (end != NULL) *end = ended;
  return kvwAnswered(in(dir, "answer.txt"));
}

/* Load case CASE of the model in DIR: the number listed in use; ATTRIBUTES receives its
   attribute count, WHOLE 1 when it reads back whole. */
static int listed(const char* dir, const char* loadCase, int* attributes, int* whole) {
  KvrModel m;
  KvrLoadCase c;
  KvrWords w = {0};
  int n;
  *attributes = 0;
  *whole = 0;
  if (!kvrOpenModel(in(dir, kModel), &m)) return 0;
  n = kvrFindLoadCase(&m, loadCase, &c);
  if (n > 0) {
    *attributes = kvrAttributeCount(&m, &c);
    *whole = kvrLoadCaseWords(&m, &c, 0, &w);
  }
  kvrFreeWords(&w);
  kvrCloseModel(&m);
  return n;
}

static int32_t lockWord(const char* dir) {
  KvrPaged f;
  int32_t w;
  if (!kvrReadPaged(in(dir, "HE.M71"), 100, &f)) return -1;
  w = kvrWord(&f, 1, 18);
  free(f.w);
  return w;
}

/* Expects load case CASE of DIR listed once, whole, with ATTRIBUTES attributes, or (0)
   not listed. */
static void expectCase(const char* dir, const char* loadCase, int attributes, const char* what) {
  int count, whole, found = listed(dir, loadCase, &count, &whole);
  char text[256];
  snprintf(text, sizeof text, "%s: %s %s", what, loadCase,
           attributes == 0 ? "absent" : "listed once, whole, with its processed attributes");
  expect(attributes == 0 ? found == 0 : found == 1 && whole && count == attributes, text);
}

/* A fresh directory DIR holding the model created with LOAD1 by a whole session. */
static void baseModel(const char* dir) {
  removeDir(dir);
  mkdir(dir, 0755);
  expect(step(dir, "whole", "create", "LOAD1", NULL) == 0, "the base model");
}

static void endingPoints(const char* kind) {
  const int create = strcmp(kind, "create") == 0;
  const char* cases[2] = {create ? "LOAD1" : "LOAD2", create ? "LOAD2" : "LOAD3"};
  static const int statuses[3] = {0, 3, 0};
  int stage;
  for (stage = 1; stage <= 5; ++stage) {
    const int ending = (stage - 1) % 3;
    char dir[256], number[8], what[128];
    StepEnd end;
    int32_t code;
    int k;
    snprintf(dir, sizeof dir, "%s/%s%d", kRoot, kind, stage);
    if (create) {
      removeDir(dir);
      mkdir(dir, 0755);
    } else {
      baseModel(dir);
    }
    snprintf(number, sizeof number, "%d", stage);
    code = step(dir, "end", kind, number, &end);
    snprintf(what, sizeof what, "%s ended after stage %d (%s)", kind, stage,
             ending == 0 ? "exit(0)" : ending == 1 ? "exit(3)" : "return from main");
    expect(code == 0, what);
    expect(end.exited && end.signal == 0 && end.status == statuses[ending] && !end.hung,
           "the host ends with its own status, no signal");
    expect(lockWord(dir) == 0, "the lock is released");
    expect(linesWith(in(dir, "session.msg"), kEndLine) == 1,
           "the message file says the run ended without dll_distp");
    for (k = 0; k < 2; ++k) {
      const int attributes = stage >= 3 + 2 * k ? 2 : stage == 2 + 2 * k ? 1 : 0;
      expectCase(dir, cases[k], attributes, what);
    }
    if (!create) expectCase(dir, "LOAD1", 2, what);
    expect(step(dir, "whole", "append", "LOAD9", NULL) == 0, "the next append answers 0");
    expectCase(dir, "LOAD9", 2, "after the next append");
    expect(linesWith(in(dir, "session.msg"), kEndLine) == 0, "a run with dll_distp says nothing");
    if (failed == 0) removeDir(dir);
  }
}

static void abandoning(const char* how) {
  char dir[256];
  StepEnd end;
  snprintf(dir, sizeof dir, "%s/%s", kRoot, how);
  baseModel(dir);
  expect(step(dir, "abandon", how, "", &end) == 0, how);
  expect(end.exited && end.signal == 0 && end.status == 0, "exit(0) after it ends with 0");
  expect(lockWord(dir) == 0, "the lock is released");
  expectCase(dir, "LOAD2", 0, how);
  expectCase(dir, "LOAD1", 2, how);
  expect(step(dir, "whole", "append", "LOAD2", NULL) == 0, "the next append answers 0");
  expectCase(dir, "LOAD2", 2, "after the next append");
  if (failed == 0) removeDir(dir);
}

/* Lines of FILE holding both A and B. */
static int linesWithBoth(const char* file, const char* a, const char* b) {
  char line[512];
  int n = 0;
  FILE* f = fopen(file, "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL) n += strstr(line, a) != NULL && strstr(line, b) != NULL;
  fclose(f);
  return n;
}

static void keptInPart(void) {
  /* The load case run again after a create ended after its stage 4 (LOAD1 whole, then
     LOAD2's DISPL), and which of DISPL and TEMP stand in it. */
  static const struct {
    const char* loadCase;
    int displ, temp;
  } cases[2] = {{"LOAD2", 1, 0}, {"LOAD1", 1, 1}};
  static const char* kStanding = "RESULTS STANDING IN THE LOAD CASE";
  int k;
  for (k = 0; k < 2; ++k) {
    char dir[256], what[128];
    const char* msg;
    StepEnd end;
    snprintf(dir, sizeof dir, "%s/inpart-%s", kRoot, cases[k].loadCase);
    removeDir(dir);
    mkdir(dir, 0755);
    msg = in(dir, "session.msg");
    expect(step(dir, "end", "create", "4", &end) == 0 && end.exited, "a create ended by its host");
    snprintf(what, sizeof what, "%s run again is refused 235", cases[k].loadCase);
    expect(step(dir, "whole", "append", cases[k].loadCase, NULL) == 235, what);
    expect(linesWithBoth(msg, "LOAD CASE KEPT AT EXIT OR UNLOAD WITHOUT DLL_DISTP",
                         cases[k].loadCase) == 1,
           "the line after 235 says the load case was kept at a host's end");
    expect(linesWith(msg, "STANDS WHOLE") == 0, "no line says it stands whole");
    expect(linesWith(msg, kStanding) == cases[k].displ + cases[k].temp,
           "one line for each results attribute standing in it");
    expect(linesWithBoth(msg, kStanding, "(DISPL ") == cases[k].displ &&
               linesWithBoth(msg, kStanding, "(TEMP ") == cases[k].temp,
           "the lines name the attributes that stand");
    expect(linesWithBoth(msg, "RESULTS NOT NAMED ABOVE ARE MISSING FROM IT", cases[k].loadCase) == 1,
           "and say that the results not named are missing");
    if (failed == 0) removeDir(dir);
  }
}

static void unsentDatasets(void) {
  static const char* cases[4] = {"both", "coordinates", "topology", "held"};
  int k;
  for (k = 0; k < 4; ++k) {
    char dir[256], what[128];
    struct stat st;
    StepEnd end;
    snprintf(dir, sizeof dir, "%s/unsent-%s", kRoot, cases[k]);
    removeDir(dir);
    mkdir(dir, 0755);
    snprintf(what, sizeof what, "a create with %s unsent, ended by a return from main", cases[k]);
    expect(step(dir, "unsent", cases[k], "", &end) == 0, what);
    expect(end.exited && end.signal == 0 && end.status == 0 && !end.hung,
           "the host ends with its own status, no signal");
    expect(stat(in(dir, "stdout.txt"), &st) == 0 && st.st_size == 0,
           "nothing reaches the host's standard output");
    expect(linesWith(in(dir, "session.msg"), "DI043 : DIBLD") == 1 &&
               linesWith(in(dir, "session.msg"), "WHOLE MODEL ABANDONED") == 1,
           "the message file says the model was abandoned for want of its mesh (043)");
    expect(linesWith(in(dir, "session.msg"), "DI299") == 0 &&
               linesWith(in(dir, "session.msg"), "PAGWR") == 0 &&
               linesWith(in(dir, "session.msg"), "PAGRD") == 0,
           "no page transfer fails");
    expect(access(in(dir, "HE.M71"), F_OK) != 0 && access(in(dir, "HE.V71"), F_OK) != 0,
           "no model file is left");
    expect(step(dir, "whole", "create", "LOAD1", NULL) == 0, "the create done again answers 0");
    expectCase(dir, "LOAD1", 2, "after the create done again");
    if (failed == 0) removeDir(dir);
  }
}

/* Hostile call sequences, each ended by a return from main: no page transfer fails, the
   host ends with its own status, and the lock is left free. */
static void hostileSequences(void) {
  enum { SEQUENCES = 150 };
  char dir[256], seed[16];
  int k, broken = 0;
  snprintf(dir, sizeof dir, "%s/hostile", kRoot);
  for (k = 1; k <= SEQUENCES; ++k) {
    StepEnd end;
    removeDir(dir);
    mkdir(dir, 0755);
    snprintf(seed, sizeof seed, "%d", k);
    step(dir, "hostile", seed, "", &end);
    if (!(end.exited && end.status == 0 && end.signal == 0) ||
        linesWith(in(dir, "session.msg"), "DI299") != 0 ||
        linesWith(in(dir, "session.msg"), "DI298") != 0 ||
        (access(in(dir, "HE.M71"), F_OK) == 0 && lockWord(dir) != 0)) {
      ++broken;
      printf("hostile sequence %d: status %d signal %d\n", k, end.status, end.signal);
    }
  }
  expect(broken == 0, "hostile sequences ended from main: no failed transfer, the lock free");
  if (failed == 0) removeDir(dir);
}

static void threads(void) {
  char dir[256], line[64];
  StepEnd end;
  FILE* f;
  int trials = 0, both = 0, refused = 0, wrong = 0, broken = 0;
  snprintf(dir, sizeof dir, "%s/threads", kRoot);
  baseModel(dir);
  step(dir, "threads", "", "", &end);
  expect(end.exited && end.status == 0 && end.signal == 0 && !end.hung,
         "two threads: no signal, every call returns");
  f = fopen(in(dir, "threads.txt"), "r");
  while (f != NULL && fgets(line, sizeof line, f) != NULL) {
    int trial, codes[2], t;
    if (sscanf(line, "%d %d %d", &trial, &codes[0], &codes[1]) != 3) continue;
    ++trials;
    both += codes[0] == 0 && codes[1] == 0;
    for (t = 0; t < 2; ++t) {
      char loadCase[8];
      int count, whole, n;
      snprintf(loadCase, sizeof loadCase, "%c%03d", 'A' + t, trial);
      n = listed(dir, loadCase, &count, &whole);
      if (codes[t] == 0) {
        broken += !(n == 1 && whole && count == 2);
      } else if (codes[t] == KVR_IERR_OTHER_THREAD) {
        ++refused;
        broken += n != 0;
      } else {
        ++wrong;
        printf("trial %d thread %d answered %d\n", trial, t, codes[t]);
      }
    }
  }
  if (f != NULL) fclose(f);
  printf("threads: %d trials, %d with both runs whole, %d runs refused 297\n", trials, both,
         refused);
  expect(trials == TRIALS, "every trial ran");
  expect(wrong == 0, "each run answers 0 or 297");
  expect(broken == 0, "each run whole (listed once) or refused (absent)");
  expect(lockWord(dir) == 0, "the lock is released");
  expect(step(dir, "whole", "append", "LOAD9", NULL) == 0, "the next append answers 0");
  if (failed == 0) removeDir(dir);
}

static void signals(void) {
  char dir[256];
  StepEnd end;
  snprintf(dir, sizeof dir, "%s/signals", kRoot);
  baseModel(dir);
  step(dir, "signals", "", "", &end);
  expect(end.exited && end.status == 0, "the host's SIGINT handler stays its own");
  if (failed == 0) removeDir(dir);
}

/* Whether the pipe's read end FD reaches its end (every writer closed) within SECONDS
   (0: already). */
static int pipeEnded(int fd, int seconds) {
  struct pollfd p = {fd, POLLIN, 0};
  char c;
  int ready;
  do {
    ready = poll(&p, 1, seconds * 1000);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && read(fd, &c, 1) == 0;
}

static void forks(void) {
  char dir[256], fds[32];
  StepEnd end;
  int32_t child;
  int hold[2], gone[2];
  snprintf(dir, sizeof dir, "%s/forklines", kRoot);
  baseModel(dir);
  expect(step(dir, "fork", "lines", "", &end) == 0 && end.exited && end.status == 0,
         "a run with a forked child answers 0");
  expect(linesWith(in(dir, "session.msg"), "MODEL OPENED TO APPEND") == 1,
         "the child's exit writes no message line a second time");
  expect(linesWith(in(dir, "session.msg"), kEndLine) == 0, "the child does not end the run");
  expectCase(dir, "F1", 2, "fork");
  if (failed == 0) removeDir(dir);

  /* The forked child holds HOLD's read end and GONE's write end; this process keeps
     the other two ends, which no step inherits. */
  snprintf(dir, sizeof dir, "%s/forklock", kRoot);
  baseModel(dir);
  if (pipe(hold) != 0 || pipe(gone) != 0) {
    expect(0, "two pipes for the forked child");
    return;
  }
  fcntl(hold[1], F_SETFD, FD_CLOEXEC);
  fcntl(gone[0], F_SETFD, FD_CLOEXEC);
  snprintf(fds, sizeof fds, "%d %d", hold[0], gone[1]);
  step(dir, "fork", "lock", fds, &end);
  close(hold[0]);
  close(gone[1]);
  expect(end.signal == SIGKILL, "the parent is killed with the run open");
  child = kvwAnswered(in(dir, "child.pid"));
  expect(child > 0 && kill((pid_t)child, 0) == 0 && !pipeEnded(gone[0], 0), "its child lives");
  expect(step(dir, "whole", "append", "LOAD2", NULL) == 0,
         "the next writer is not refused while the child lives");
  expect(!pipeEnded(gone[0], 0), "the child lived through that writer");
  close(hold[1]);
  expect(pipeEnded(gone[0], STEP_SECONDS), "the child ends once let go");
  close(gone[0]);
  expectCase(dir, "LOAD2", 2, "after the writer that followed the fork");
  if (failed == 0) removeDir(dir);
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "end") == 0) {
    return endingSession(argv[2], atoi(argv[3]), (atoi(argv[3]) - 1) % 3);
  }
  if (argc == 4 && strcmp(argv[1], "whole") == 0) return wholeSession(argv[2], argv[3]);
  if (argc == 4 && strcmp(argv[1], "abandon") == 0) return abandoningSession(argv[2]);
  if (argc == 4 && strcmp(argv[1], "threads") == 0) return threadsSession();
  if (argc == 4 && strcmp(argv[1], "signals") == 0) return signalSession();
  if (argc == 4 && strcmp(argv[1], "fork") == 0) return forkSession(argv[2], argv[3]);
  if (argc == 4 && strcmp(argv[1], "unsent") == 0) return unsentSession(argv[2]);
  if (argc == 4 && strcmp(argv[1], "hostile") == 0) return hostileSession((unsigned)atoi(argv[2]));
  removeDir(kRoot);
  mkdir(kRoot, 0755);
  endingPoints("create");
  endingPoints("append");
  abandoning("dierr");
  abandoning("refused");
  unsentDatasets();
  keptInPart();
  hostileSequences();
  threads();
  signals();
  forks();
  if (failed == 0) removeDir(kRoot);
  return report();
}
