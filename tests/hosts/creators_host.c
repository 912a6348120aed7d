/* SPDX-License-Identifier: MIT */
/* Host program: a model that one process writes while another asks to create it or to
   append to it, each a process of its own. The writer holds its run open, waiting on a
   pipe, at the point a case names: after the model header and the coordinates, after the
   topology too, or in the middle of a load case it appends to the finished model. The
   other process is then refused with KVR_IERR_DATABASE_LOCKED, its error line naming the
   writer's process id:
   - a create sent while the writer holds the model: at dll_dihed2, with no unit
     blocked (dll_dierr level 1 finds no error);
   - a create whose header was taken before the writer made the files: at its dll_dilim,
     every unit blocked, and its clean-up with dll_dierr level 2 deletes nothing;
   - with word 18 of the index file cleared while the writer holds the model (a writer
     that has not named itself there yet), a create or an append still names the writer
     where a lock file stands for the file's lock (the run under the fault shim with
     KVR_LOCK_REFUSE set, as ctest's creators_host_nolocks runs it), and says UNKNOWN
     where an open file description's record lock decides, which names no process: never
     process 0.
   The refused process changes no byte of the writer's files. The writer then finishes
   whole: its model reads back with every page, its nodes and elements and its load case,
   the lock word free. Then, with no writer, a create of the finished model answers 38. */
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"
#include "modelreader.h"
#include "modelwriter.h"

enum { NX = 2, NY = 2, NODES = (NX + 1) * (NY + 1), ELEMENTS = NX * NY, ANSWERS = 4 };
static const char* kModel = "MIX";

/* ---- the processes --------------------------------------------------------------------- */

/* What a child does, and where it holds its run open. */
enum Role {
  kMakeModel,      /* creates the model whole, without a pause */
  kHoldCoords,     /* creates it, held after the coordinates */
  kHoldTopology,   /* creates it, held after the topology */
  kHoldAppend,     /* appends load case LOADW to it, held between its two attributes */
  kCreateNow,      /* sends a create of the model */
  kCreateLate,     /* sends a create and its coordinates, held before its dll_dilim */
  kAppendNow       /* appends load case LOADS */
};

static int gReady = -1, gGate = -1;

/* In a child: says that its hold point is reached, then waits until the parent closes
   the gate. */
static void holdHere(void) {
  char c = 'r';
  if (write(gReady, &c, 1) != 1) return;
  while (read(gGate, &c, 1) > 0) {
  }
}

static int32_t dierr(int32_t level, int32_t unit) {
  int32_t ierr = -1;
  dll_dierr(&level, &ierr, &unit);
  return ierr;
}

/* Runs ROLE with the message file MESSAGES; the codes that tell how it went into OUT:
   the writers the first code that was not 0; kCreateNow the header's code, then
   dll_dierr level 1's and dll_distp's; kCreateLate the header's, dll_dilim's, dll_dierr
   level 2's and dll_distp's; kAppendNow the load case's first code that was not 0, then
   dll_dierr level 2's and dll_distp's. */
static void runRole(enum Role role, const char* messages, int32_t out[ANSWERS]) {
  int32_t code = kvwStart(messages, 1, ""), u0 = kvwUnits[0], u1 = kvwUnits[1];
  switch (role) {
    case kMakeModel:
    case kHoldCoords:
    case kHoldTopology:
      code = kvwFirst(code, kvwHeader(1, 1, kModel, u0));
      code = kvwFirst(code, kvwPlateNodes(NX, NY, u0));
      code = kvwFirst(code, kvwProcess(u0));
      if (role == kHoldCoords) holdHere();
      code = kvwFirst(code, kvwPlateElements(NX, NY, u1));
      if (role == kHoldTopology) holdHere();
      out[0] = kvwFirst(code, kvwStop(1));
      break;
    case kHoldAppend:
      code = kvwFirst(code, kvwHeader(1, 2, kModel, u0));
      code = kvwFirst(code, kvwAttribute("LOADW", "DISPL", 3, NODES));
      holdHere();
      code = kvwFirst(code, kvwAttribute("LOADW", "TEMP", 1, NODES));
      out[0] = kvwFirst(code, kvwStop(1));
      break;
    case kCreateNow:
      out[0] = kvwFirst(code, kvwHeader(1, 1, kModel, u0));
      out[1] = dierr(1, u0);
      out[2] = kvwStop(1);
      break;
    case kCreateLate:
      out[0] = kvwFirst(code, kvwHeader(1, 1, kModel, u0));
      code = kvwPlateNodes(NX, NY, u0);
      holdHere();
      out[1] = kvwFirst(code, kvwProcess(u0));
      out[2] = dierr(2, u0);
      out[3] = kvwStop(1);
      break;
    case kAppendNow:
      code = kvwFirst(code, kvwHeader(1, 2, kModel, u0));
      out[0] = kvwFirst(code, kvwAttribute("LOADS", "DISPL", 3, NODES));
      out[1] = dierr(2, u0);
      out[2] = kvwStop(1);
      break;
  }
}

/* A child process and the pipes the parent holds: READY (it reached its hold point, or
   ended), GATE (closed to let it go on), ANSWER (its codes). */
typedef struct {
  pid_t pid;
  int ready, gate, answer;
} Child;

/* The parent's ends of the pipes of the children still running: a child closes them
   all, or a gate it kept open would hold the other child at its hold point. */
static int gParentEnds[16];
static int gParentEndCount = 0;

static void keepEnd(int fd) {
  if (gParentEndCount < (int)(sizeof gParentEnds / sizeof gParentEnds[0])) {
    gParentEnds[gParentEndCount++] = fd;
  }
}

static void closeEnd(int fd) {
  int k;
  for (k = 0; k < gParentEndCount; ++k) {
    if (gParentEnds[k] == fd) gParentEnds[k] = gParentEnds[--gParentEndCount];
  }
  close(fd);
}

static Child spawn(enum Role role, const char* messages) {
  Child c = {-1, -1, -1, -1};
  int ready[2], gate[2], answer[2];
  if (pipe(ready) != 0 || pipe(gate) != 0 || pipe(answer) != 0) return c;
  fflush(NULL);
  c.pid = fork();
  if (c.pid == 0) {
    int32_t out[ANSWERS] = {-1000, -1000, -1000, -1000};
    int k;
    for (k = 0; k < gParentEndCount; ++k) close(gParentEnds[k]);
    close(ready[0]);
    close(gate[1]);
    close(answer[0]);
    gReady = ready[1];
    gGate = gate[0];
    runRole(role, messages, out);
    if (write(answer[1], out, sizeof out) != (ssize_t)sizeof out) _exit(2);
    _exit(0);
  }
  close(ready[1]);
  close(gate[0]);
  close(answer[1]);
  c.ready = ready[0];
  c.gate = gate[1];
  c.answer = answer[0];
  keepEnd(c.ready);
  keepEnd(c.gate);
  keepEnd(c.answer);
  return c;
}

/* Waits until child C reached its hold point; 0 when it ended first. */
static int awaitHold(const Child* c) {
  char r;
  return c->pid > 0 && read(c->ready, &r, 1) == 1;
}

/* Lets child C go on, waits for its end and reads its codes into OUT; 1 when it ended
   normally with all of them. */
static int finish(Child* c, int32_t out[ANSWERS]) {
  int status = -1, got = 0, k;
  size_t have = 0;
  ssize_t n = 0;
  for (k = 0; k < ANSWERS; ++k) out[k] = -1000;
  if (c->gate >= 0) closeEnd(c->gate);
  c->gate = -1;
  while (have < sizeof(int32_t) * ANSWERS &&
         (n = read(c->answer, (char*)out + have, sizeof(int32_t) * ANSWERS - have)) > 0) {
    have += (size_t)n;
  }
  got = have == sizeof(int32_t) * ANSWERS;
  if (c->pid > 0) waitpid(c->pid, &status, 0);
  closeEnd(c->ready);
  closeEnd(c->answer);
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/* ---- what the parent reads ------------------------------------------------------------ */

typedef struct {
  char* bytes;
  long size;
} Bytes;

static Bytes snapshot(const char* path) {
  Bytes b = {NULL, -1};
  FILE* f = fopen(path, "rb");
  if (f == NULL) return b;
  if (fseek(f, 0, SEEK_END) == 0 && (b.size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0) {
    b.bytes = malloc((size_t)b.size + 1);
    if (b.bytes == NULL || fread(b.bytes, 1, (size_t)b.size, f) != (size_t)b.size) b.size = -1;
  }
  fclose(f);
  return b;
}

static int sameBytes(const Bytes* a, const Bytes* b) {
  return a->size >= 0 && a->size == b->size && memcmp(a->bytes, b->bytes, (size_t)a->size) == 0;
}

/* Word 18 of index page 1, set to VALUE. */
/* Word 18 of the model's index file set to VALUE, the file's times kept as they were: this
   stands for what the writer's own steps leave in the file (a word not written yet), not for
   another writer's write, which a writer that holds the lock finds out by the time it
   leaves. */
static void setLockWord(int32_t value) {
  struct stat st;
  struct timespec times[2];
  FILE* f;
  if (stat("MIX.M71", &st) != 0) return;
  f = fopen("MIX.M71", "r+b");
  if (f == NULL) return;
  if (fseek(f, 17 * 4, SEEK_SET) == 0) fwrite(&value, sizeof value, 1, f);
  fclose(f);
  times[0] = st.st_atim;
  times[1] = st.st_mtim;
  utimensat(AT_FDCWD, "MIX.M71", times, 0);
}

/* The error line of 272 under ROUTINE naming process PID, or UNKNOWN when PID is 0. */
static void lockedLine(char* line, size_t size, const char* routine, long pid) {
  char value[32];
  if (pid != 0) {
    snprintf(value, sizeof value, "%8ld            ", pid);
  } else {
    snprintf(value, sizeof value, "%-20s", "UNKNOWN");
  }
  snprintf(line, size, " DI272 : %-6s: %-50s : (%s)", routine,
           "DATABASE IS LOCKED. WRITE ACCESS HELD BY PROCESS", value);
}

/* The model stands whole: every page reads back (every load case in use whole), its
   nodes and elements, load case LOADW with both attributes when APPENDED and no LOADS,
   and the lock word free. */
static int modelWhole(int appended, char* why, size_t n) {
  KvrModel m;
  KvrLoadCase c;
  int ok;
  if (!kvrOpenModel(kModel, &m)) {
    snprintf(why, n, "the model cannot be read");
    return 0;
  }
  ok = kvrModelWhole(&m, why, n);
  if (ok && (kvrModelWord(&m, 13) != NODES || kvrModelWord(&m, 14) != ELEMENTS)) {
    snprintf(why, n, "the model counts %d nodes and %d elements", (int)kvrModelWord(&m, 13),
             (int)kvrModelWord(&m, 14));
    ok = 0;
  }
  if (ok && appended && (kvrFindLoadCase(&m, "LOADW", &c) != 1 || kvrAttributeCount(&m, &c) != 2)) {
    snprintf(why, n, "load case LOADW is not whole");
    ok = 0;
  }
  if (ok && kvrFindLoadCase(&m, "LOADS", &c) != 0) {
    snprintf(why, n, "the refused load case LOADS stands in the model");
    ok = 0;
  }
  if (ok && kvrWord(&m.index, 1, 18) != 0) {
    snprintf(why, n, "word 18 holds %d", (int)kvrWord(&m.index, 1, 18));
    ok = 0;
  }
  kvrCloseModel(&m);
  return ok;
}

/* ---- the cases ---------------------------------------------------------------------- */

typedef struct {
  const char* what;
  enum Role writer;  /* kHoldCoords, kHoldTopology or kHoldAppend */
  enum Role other;   /* kCreateNow, kCreateLate or kAppendNow */
  int clearWord;     /* word 18 set to 0 while the writer holds the model */
} Case;

static const Case cases[] = {
    {"a create while the writer has sent the coordinates", kHoldCoords, kCreateNow, 0},
    {"a create while the writer has sent the topology too", kHoldTopology, kCreateNow, 0},
    {"a create while the writer appends", kHoldAppend, kCreateNow, 0},
    {"a create whose header came before the writer's files", kHoldCoords, kCreateLate, 0},
    {"a create, word 18 cleared", kHoldTopology, kCreateNow, 1},
    {"an append, word 18 cleared", kHoldAppend, kAppendNow, 1},
};

/* The index of the answer that is 272 for each other role, and the routine named. */
static int lockedAnswer(enum Role other) { return other == kCreateLate ? 1 : 0; }

static void runCase(const Case* c, int index, int lockFiles) {
  char dir[32], what[256], line[256];
  int32_t out[ANSWERS], made[ANSWERS];
  Bytes index0, data0, index1, data1;
  Child writer, other = {-1, -1, -1, -1};
  long named;
  int k;
  snprintf(dir, sizeof dir, "case%d", index);
  if (mkdir(dir, 0700) != 0 || chdir(dir) != 0) {
    expect(0, "the case's directory is made");
    return;
  }
  if (c->writer == kHoldAppend) {
    Child maker = spawn(kMakeModel, "maker.msg");
    expect(finish(&maker, made) && made[0] == 0, "the model to append to is created");
  }

  /* The other create's header comes first where the case says so. */
  if (c->other == kCreateLate) {
    other = spawn(c->other, "other.msg");
    snprintf(what, sizeof what, "%s: the header is taken before any file exists", c->what);
    expect(awaitHold(&other), what);
  }
  writer = spawn(c->writer, "writer.msg");
  snprintf(what, sizeof what, "%s: the writer holds the model", c->what);
  expect(awaitHold(&writer), what);
  if (c->clearWord) setLockWord(0);
  index0 = snapshot("MIX.M71");
  data0 = snapshot("MIX.V71");

  if (c->other != kCreateLate) other = spawn(c->other, "other.msg");
  snprintf(what, sizeof what, "%s: the other process ends", c->what);
  expect(finish(&other, out), what);
  snprintf(what, sizeof what, "%s: refused with 272", c->what);
  expect(out[lockedAnswer(c->other)] == KVR_IERR_DATABASE_LOCKED, what);
  if (out[lockedAnswer(c->other)] != KVR_IERR_DATABASE_LOCKED) {
    printf("%s: answered %d\n", c->what, (int)out[lockedAnswer(c->other)]);
  }
  for (k = 0; k < ANSWERS; ++k) {
    if (k == lockedAnswer(c->other) || out[k] == -1000) continue;
    snprintf(what, sizeof what, "%s: its other calls answer 0 (call %d: %d)", c->what, k,
             (int)out[k]);
    expect(out[k] == 0, what);
  }
  /* Where word 18 names nobody, only a lock file names the writer. */
  named = c->clearWord && !lockFiles ? 0 : (long)writer.pid;
  lockedLine(line, sizeof line, c->other == kCreateNow ? "DIHED2" : "DILIM", named);
  snprintf(what, sizeof what, "%s: the line names %s", c->what,
           named != 0 ? "the writer's process id" : "no process: UNKNOWN");
  expect(hasLine("other.msg", line), what);
  if (!hasLine("other.msg", line)) printf("expected: %s\n", line);
  snprintf(what, sizeof what, "%s: no line names process 0", c->what);
  expect(linesWith("other.msg", "PROCESS   : (       0 ") == 0, what);
  expect(linesWith("other.msg", "MODEL ALREADY EXISTS") == 0, "no line says 38");
  index1 = snapshot("MIX.M71");
  data1 = snapshot("MIX.V71");
  snprintf(what, sizeof what, "%s: not a byte of the writer's files changed", c->what);
  expect(sameBytes(&index0, &index1) && sameBytes(&data0, &data1), what);
  free(index0.bytes);
  free(data0.bytes);
  free(index1.bytes);
  free(data1.bytes);

  if (c->clearWord) setLockWord((int32_t)writer.pid);
  snprintf(what, sizeof what, "%s: the writer finishes", c->what);
  expect(finish(&writer, out) && out[0] == 0, what);
  {
    char why[256] = "";
    int whole = modelWhole(c->writer == kHoldAppend, why, sizeof why);
    snprintf(what, sizeof what, "%s: the writer's model reads back whole (%.120s)", c->what, why);
    expect(whole, what);
  }

  /* No writer now: the finished model refuses a create with 38. */
  other = spawn(kCreateNow, "after.msg");
  snprintf(what, sizeof what, "%s: then a create answers 38", c->what);
  expect(finish(&other, out) && out[0] == KVR_IERR_MODEL_EXISTS, what);
  if (chdir("..") != 0) expect(0, "back from the case's directory");
}

int main(void) {
  char dir[] = "/tmp/kvr_creatorsXXXXXX";
  const char* refuse = getenv("KVR_LOCK_REFUSE");
  const int lockFiles = refuse != NULL && refuse[0] != '\0';
  size_t k;
  signal(SIGPIPE, SIG_IGN);
  if (mkdtemp(dir) == NULL || chdir(dir) != 0) {
    printf("no temporary directory\n");
    return 1;
  }
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) runCase(&cases[k], (int)k, lockFiles);
  /* Kept for a look when a check failed. */
  if (failed == 0 && chdir("/") == 0) {
    char command[64];
    snprintf(command, sizeof command, "rm -rf %s", dir);
    if (system(command) != 0) printf("%s is left\n", dir);
  } else if (failed != 0) {
    printf("the runs are in %s\n", dir);
  }
  return report();
}
