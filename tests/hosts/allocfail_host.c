/* SPDX-License-Identifier: MIT */
/* Host program: memory that runs out is an answer. Run with the allocation shim preloaded
   (KVR_ALLOCFAIL_SHIM names it; the program starts itself again under it), with no stop
   hook of any kind. Every step runs in a child process of its own that has called no
   exported routine before, so that every first use inside the library meets the failure.

   For every allocation N of dll_ustrt2 opening a small model (the model file named by
   KVR_ALLOC_MODEL), and of a round of queries on it: with every allocation failing from
   the N-th on (memory that stays short), and with the N-th alone failing, each call
   returns (no signal, no end of the process); dll_ustrt2 answers 0 with the whole model
   or 5 with none (never 1 or 2: the file is sound), and its line (on standard output, or
   on standard error before the road's console is set up) says that memory ran out, never that the file is no model (with one allocation failing,
   memory is back for the line, which is then always there); a node query answers the
   node's coordinates or a refusal; and once memory is there again the same process opens
   the model and reads it whole. The same for every allocation of dll_opntldbf making a
   file: it answers 0 with the unit open, or 41 (memory ran out; never 43, the name
   refused), and the same name opens once memory is back; after 41 the open left nothing
   behind: no file where there was none, an existing file opened as it is with its bytes,
   and a file to be replaced kept or gone, never left empty. With every allocation failing
   from the first call of the process on, every routine of a table of exports (both
   roads, the file routines) returns with its refusal, dll_opntldbf's 41. With KVR_ALLOC_CREATE set, the same for the allocations of a
   create of the writing road (4 nodes, one QU4): every call returns, and once memory is
   there again the same process ends the run and creates a model whole. When the count
   of allocations is large, the points are sampled: every one of the first ones, then
   evenly spread, the last one always. Then memory stays short to the host's end: the
   create with every allocation from points spread across it on failing, the host ending
   after dll_distp or with the run still open, and a start with no memory at all; the host
   returns a status of its own, and at every point that is its exit status, its own exit
   handler (registered before the library's) has run and its buffered stream reached its
   file. The start answers 298 with one line in its message file, the table's line of 298
   under DIINI with the value OUT OF MEMORY; so does a start with memory short from points
   spread across its allocations, the host ending with the message unit open, whose end of
   the stopped run writes no second line. In every message file of the create's sweep the
   run's stop line, if any, is written once and names its routine. */
#define _GNU_SOURCE
#include <dlfcn.h>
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
#include "kvr7dbio.h"
#include "modelwriter.h"

enum {
  PROBED_NODES = 8,
  WORK = 4096,
  MAX_POINTS = 1000,
  DENSE = 600,
  CREATE_POINTS = 200,
  CREATE_DENSE = 100,
  HOST_END_POINTS = 24
};

typedef void (*ArmFn)(long n, int once);
typedef long (*DisarmFn)(void);
static ArmFn arm;
static DisarmFn disarm;

static const char* model;

typedef struct {
  int32_t sizes[20];
  float xyz[PROBED_NODES][3];
} Answers;

static Answers reference;

static int32_t openModel(void) {
  char text[KVR_USTRT2_NAME_LENGTH];
  static int32_t work[WORK];
  int32_t size = WORK, status = -1;
  pad(text, KVR_USTRT2_NAME_LENGTH, model);
  dll_ustrt2(text, work, &size, &status);
  return status;
}

static int haveReference = 0;

/* The round of queries: sizes, the first nodes, an element, the nodes of the model. The
   answers go to A; answers 0 when every node query answered the reference or refused
   (or there is no reference yet), else 1. */
static int queryRound(Answers* a) {
  int32_t n, status, count = 0, nodes[64], element = 1, kind = 0, number = 0, cap = 64;
  int bad = 0;
  memset(a, 0, sizeof *a);
  dll_usize(a->sizes);
  for (n = 1; n <= PROBED_NODES; ++n) {
    int32_t node = n;
    status = -1;
    dll_unode(&node, a->xyz[n - 1], &status);
    if (haveReference && status == 0 && memcmp(a->xyz[n - 1], reference.xyz[n - 1], sizeof a->xyz[0]) != 0) bad = 1;
  }
  status = -1;
  dll_uelem(&element, nodes, &count, &status);
  status = -1;
  dll_unodeg(&kind, &number, &count, nodes, &cap, &status);
  /* The nodes of the body, of its first surface and line, and the element range of the
     body: the collections that take memory of their own. */
  for (kind = 4; kind >= 2; --kind) {
    number = 1;
    status = -1;
    dll_unodeg(&kind, &number, &count, nodes, &cap, &status);
  }
  {
    int32_t first, last, eltype, units, material, property, group;
    kind = 4;
    number = 1;
    dll_uelemg(&kind, &number, &first, &last, &eltype, &units, &material, &property, &group,
               &status);
  }
  {
    int32_t set = 1, members[64], setKind = 8;
    char name[KVR_USET2_NAME_LENGTH];
    dll_uset2(&set, &setKind, name, members, &cap, &count, &status);
  }
  return bad;
}

static int sizesAllZero(const Answers* a) {
  int k;
  for (k = 0; k < 20; ++k) {
    if (a->sizes[k] != 0) return 0;
  }
  return 1;
}

/* ---- the steps, each the body of a child ---------------------------------------------- */

/* Exit statuses of a step. */
enum { STEP_OK = 0, STEP_BAD_START = 10, STEP_HALF_MODEL = 11, STEP_NOT_AFTER = 12,
       STEP_BAD_QUERY = 13, STEP_NO_REFUSAL = 14, STEP_BAD_STOP_LINE = 15,
       STEP_BAD_START_LINE = 16, STEP_BAD_OPEN = 17, STEP_FILE_LEFT = 18 };

/* The line of a run that memory stopped in dll_diini2: the error line of 298 under the
   routine, its value the cause. */
static const char kShortStartLine[] =
    " DI298 : DIINI : RUN STOPPED BY A FAILURE. D.I. MUST BE RESTARTED   : (OUT OF MEMORY       )";

/* Whether the message file NAME holds at most one stop line (code 298 or 299) and that
   line, if any, names the routine that stopped (positions 10 to 15 not all blank). A file
   the host could not open holds none. */
static int stopLineSound(const char* name) {
  char line[512];
  int lines = 0, named = 1;
  FILE* f = fopen(name, "r");
  if (f == NULL) return 1;
  while (fgets(line, sizeof line, f) != NULL) {
    if (strncmp(line, " DI298", 6) != 0 && strncmp(line, " DI299", 6) != 0) continue;
    ++lines;
    if (strlen(line) < 16 || strspn(line + 9, " ") >= 6) named = 0;
  }
  fclose(f);
  return lines <= 1 && named;
}

/* Writes the reference answers to FILE. */
static int stepReference(const char* file) {
  FILE* f;
  Answers a;
  if (openModel() != 0 || queryRound(&a) != 0) return 1;
  f = fopen(file, "wb");
  if (f == NULL || fwrite(&a, sizeof a, 1, f) != 1) return 1;
  fclose(f);
  return 0;
}

/* After the failure: memory is back, and the same process opens and reads the model. */
static int recovered(void) {
  Answers a;
  if (openModel() != 0) return 0;
  queryRound(&a);
  return memcmp(&a, &reference, sizeof a) == 0;
}

/* dll_ustrt2 with allocation N failing (ONCE) or every one from N on, its standard output
   and error (where the reading road writes the line of a file it does not load: on
   standard error before its console is set up) in start.out. */
static int stepStart(long n, int once, int32_t* answered) {
  Answers a;
  int32_t status;
  int out = dup(1), err = dup(2), to = open("start.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || to < 0 || dup2(to, 1) < 0 || dup2(to, 2) < 0) return 2;
  close(to);
  arm(n, once);
  status = openModel();
  disarm();
  fflush(stdout);
  fflush(stderr);
  if (dup2(out, 1) < 0 || dup2(err, 2) < 0) return 2;
  close(out);
  close(err);
  *answered = status;
  dll_usize(a.sizes);
  if (status != KVR_USTRT2_READY && status != KVR_USTRT2_NO_STORE) return STEP_BAD_START;
  /* A start given up for memory says so, never that the file is no model; memory back
     after one failure leaves room for the line. */
  if (status == KVR_USTRT2_NO_STORE &&
      (linesWith("start.out", "not a model file") != 0 ||
       linesWith("start.out", " not loaded: ") != linesWith("start.out", ": memory ran out") ||
       (once && linesWith("start.out", " not loaded: memory ran out") != 1))) {
    char line[300] = "";
    FILE* f = fopen("start.out", "r");
    if (f != NULL && fgets(line, sizeof line, f) == NULL) line[0] = '\0';
    if (f != NULL) fclose(f);
    printf("(dll_ustrt2 answered 5, its line: %s)\n", line[0] != '\0' ? line : "none");
    return STEP_BAD_START_LINE;
  }
  if (status == KVR_USTRT2_READY && memcmp(a.sizes, reference.sizes, sizeof a.sizes) != 0)
    return STEP_HALF_MODEL;
  if (status == KVR_USTRT2_NO_STORE && !sizesAllZero(&a)) return STEP_HALF_MODEL;
  return recovered() ? STEP_OK : STEP_NOT_AFTER;
}

/* The round of queries with allocation N failing (ONCE) or every one from N on. */
static int stepQueries(long n, int once) {
  Answers a;
  int bad;
  if (openModel() != 0) return STEP_NOT_AFTER;
  arm(n, once);
  bad = queryRound(&a);
  disarm();
  if (bad) return STEP_BAD_QUERY;
  /* The session stays: the same answers as ever. */
  queryRound(&a);
  return memcmp(&a, &reference, sizeof a) == 0 ? STEP_OK : STEP_NOT_AFTER;
}

/* dll_opntldbf of the formatted FILE on unit 20 as IMODE and IACCES say, with allocation
   N failing (ONCE) or every one from N on (N 0: none fails, the allocations are only
   counted; N below 0: memory is back, nothing armed): its IOSTAT. */
static int32_t openArmed(const char* file, int32_t imode, int32_t iacces, long n, int once) {
  int32_t unit = 20, istat = 1, iform = 2, irecl = 0, iostat = -1;
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, file);
  if (n >= 0) arm(n, once);
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  if (n > 0) disarm();
  return iostat;
}

/* dll_opntldbf making the formatted file alloc.out with allocation N failing (ONCE) or
   every one from N on (N 0: none fails, the allocations are only counted): it answers 0
   with the unit open (a line written to it reaches the file), or 41, never 43; once
   memory is back the same open answers 0. */
static int stepOpen(long n, int once, int32_t* answered) {
  int32_t unit = 20, iostat, mode = 2, step = 0, sub = 0;
  char text[KVR_WRTTLLOG_TYPTXT_LENGTH];
  pad(text, KVR_WRTTLLOG_TYPTXT_LENGTH, "");
  iostat = openArmed("alloc.out", 2, 1, n, once);
  if (n == 0) return 0;
  *answered = iostat;
  if (iostat != 0 && iostat != KVR_IOSTAT_NO_MEMORY) return STEP_BAD_OPEN;
  if (iostat != 0 && openArmed("alloc.out", 2, 1, -1, 0) != 0) return STEP_NOT_AFTER;
  dll_wrttllog(&unit, &mode, &step, &sub, text);
  dll_clstldbf(&unit, &iostat);
  return iostat == 0 && linesWith("alloc.out", "PROCESSING MESH DATA") == 1 ? STEP_OK
                                                                              : STEP_NOT_AFTER;
}

/* The opens of dll_opntldbf whose files are looked at after every answer: a file made
   where there was none (IMODE 2, as a host opens its message file), an existing file
   opened as it is (IMODE 0, to append), and an existing file replaced by an empty one
   (IMODE 2). The parent lays the file down before each step: missing, or holding
   kExistingBytes. */
typedef struct {
  const char* step;
  const char* file;
  int32_t imode, iacces;
  int existing;
} OpenCase;

static const OpenCase kOpenCases[] = {
    {"open-new", "made.out", 2, 1, 0},
    {"open-kept", "kept.out", 0, 2, 1},
    {"open-replaced", "replaced.out", 2, 1, 1},
};

static const char kExistingBytes[] = "a line the host wrote before\n";

static const OpenCase* openCase(const char* step) {
  size_t k;
  for (k = 0; k < sizeof kOpenCases / sizeof kOpenCases[0]; ++k) {
    if (strcmp(kOpenCases[k].step, step) == 0) return &kOpenCases[k];
  }
  return NULL;
}

/* Whether the file NAME holds exactly BYTES. */
static int fileHolds(const char* name, const char* bytes) {
  long size = 0;
  unsigned char* content = readAll(name, &size);
  int same = content != NULL && size == (long)strlen(bytes) &&
             memcmp(content, bytes, (size_t)size) == 0;
  free(content);
  return same;
}

static int fileMissing(const char* name) {
  struct stat st;
  return lstat(name, &st) != 0;
}

/* The open of case C with allocation N failing (ONCE) or every one from N on (N 0: none
   fails, the allocations are only counted). It answers 0 or 41. After 41 nothing was
   opened and the file is as it was: no file where there was none, an existing file kept
   with its bytes, a file to replace either kept or, where the open failed after deleting
   it, gone, never left empty; after 0 the file is there (an existing one kept as it was,
   one to replace empty). Then memory is back: the same open answers 0, and a line written
   to the unit reaches the file, after the existing bytes where the open appends. */
static int stepOpenCase(const OpenCase* c, long n, int once, int32_t* answered) {
  int32_t unit = 20, iostat, mode = 2, step = 0, sub = 0;
  char text[KVR_WRTTLLOG_TYPTXT_LENGTH];
  int kept;
  pad(text, KVR_WRTTLLOG_TYPTXT_LENGTH, "");
  iostat = openArmed(c->file, c->imode, c->iacces, n, once);
  if (n == 0) return 0;
  *answered = iostat;
  if (iostat != 0 && iostat != KVR_IOSTAT_NO_MEMORY) return STEP_BAD_OPEN;
  kept = c->existing && fileHolds(c->file, kExistingBytes);
  if (iostat != 0) {
    if (!c->existing && !fileMissing(c->file)) return STEP_FILE_LEFT;
    if (c->existing && !kept && (c->imode != 2 || !fileMissing(c->file))) return STEP_FILE_LEFT;
    if (openArmed(c->file, c->imode, c->iacces, -1, 0) != 0) return STEP_NOT_AFTER;
  } else if (c->imode == 2 ? !fileHolds(c->file, "") : !kept) {
    return STEP_BAD_OPEN;
  }
  dll_wrttllog(&unit, &mode, &step, &sub, text);
  dll_clstldbf(&unit, &iostat);
  if (iostat != 0 || linesWith(c->file, "PROCESSING MESH DATA") != 1) return STEP_NOT_AFTER;
  return c->imode == 2 || linesWith(c->file, "a line the host wrote before") == 1
             ? STEP_OK
             : STEP_NOT_AFTER;
}

/* Every allocation failing from the process's first call on: a table of exports, each
   must return with its refusal; then memory is back and the model opens. */
static int stepEveryExport(void) {
  int32_t status = -1, ierr = -1, iostat = -1, sizes[20];
  int32_t luopt = 1, ludb8 = 18, ludb7 = 17, luneu = 22, units[2] = {31, 32}, itfnum = 2;
  int32_t ikeep = 0, nform = 5, lumsg1 = 20, lumsg2 = 99, ipgsiz = 2040, node = 1;
  int32_t unit = 20, imode = 2, istat = 1, iform = 2, iacces = 1, irecl = 0;
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  float xyz[3];
  int refused = 1;
  arm(1, 0);
  status = openModel();
  refused &= status == KVR_USTRT2_NO_STORE;
  dll_usize(sizes);
  for (node = 0; node < 20; ++node) refused &= sizes[node] == 0;
  node = 1;
  status = -1;
  dll_unode(&node, xyz, &status);
  refused &= status != 0;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "alloc.msg");
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  refused &= iostat == KVR_IOSTAT_NO_MEMORY;
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  refused &= ierr != 0;
  ierr = -1;
  dll_distp(&ierr);
  refused &= ierr != 0;
  disarm();
  if (!refused) return STEP_NO_REFUSAL;
  return recovered() ? STEP_OK : STEP_NOT_AFTER;
}

/* A create of the writing road (4 nodes, one QU4) with allocation N failing (ONCE) or
   every one from N on, in the empty directory "create": every call returns, whatever it
   answers. Then memory is back: dll_distp ends what is left of the run, and a new run
   creates a model whole. With N 0 the allocations are only counted. */
static long stepCreate(long n, int once) {
  long count;
  if (chdir("create") != 0) return 2;
  arm(n, once);
  kvwStart("create.msg", 1, "");
  kvwPlate("CREATED", 1, 1);
  kvwStop(1);
  count = disarm();
  if (n == 0) return count;
  {
    int32_t ierr = -1, code;
    dll_distp(&ierr);
    if (!stopLineSound("create.msg")) {
      printf("(create.msg holds more than one stop line, or one without its routine)\n");
      return STEP_BAD_STOP_LINE;
    }
    code = kvwStart("after.msg", 1, "");
    code = kvwFirst(code, kvwPlate("AFTER", 1, 1));
    code = kvwFirst(code, kvwStop(1));
    if (code != 0) printf("(the run after answered %d)\n", code);
    return code == 0 ? STEP_OK : STEP_NOT_AFTER;
  }
}

/* ---- memory short to the host's end -------------------------------------------------- */

/* The exit status the host chooses for itself, which no handler of the library may
   take from it. */
enum { HOST_STATUS = 37 };

/* The host's own exit handler, registered before its first call of the library, so that
   it runs after every handler the library registers: its line goes out with write alone,
   which takes no memory. */
static int hostMarker = -1;
static void hostExitHandler(void) {
  static const char line[] = "the host's exit handler ran\n";
  if (hostMarker >= 0 && write(hostMarker, line, sizeof line - 1) < 0) hostMarker = -1;
}

/* A create in the empty directory "create" with every allocation from the N-th on
   failing to the end of the process: memory is never back. With WITHOUT_STOP the host
   ends with the run still open, else after dll_distp. The answers go to a stdio stream
   whose buffer was taken before, left unflushed for the process's end to write; then the
   host returns its own status. */
static int stepHostEnd(long n, int withoutStop) {
  FILE* lines;
  int32_t code;
  if (chdir("create") != 0) return 2;
  hostMarker = open("../hostend.marker", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  lines = fopen("../hostend.lines", "w");
  if (hostMarker < 0 || lines == NULL || atexit(hostExitHandler) != 0) return 2;
  /* The stream's buffer is taken by its first line. */
  fprintf(lines, "allocation %ld on\n", n);
  arm(n, 0);
  code = kvwStart("create.msg", 1, "");
  code = kvwFirst(code, kvwPlate("CREATED", 1, 1));
  if (!withoutStop) code = kvwFirst(code, kvwStop(1));
  fprintf(lines, "the host's stream flushed at its end (answered %d)\n", (int)code);
  return HOST_STATUS;
}

/* The first message file a start with no memory leaves: the files are opened with
   memory there, then every allocation fails from the N-th of dll_diini2 on (N 0: they
   are only counted, the count written to allocfail.count). It answers the run stopped
   (298) with its line in the message file. Memory stays short to the end, and the host
   ends with its own status, its message unit closed or, with KEEP_OPEN, open: the end
   of the run at the host's end writes there too. */
static int stepShortStart(long n, int keepOpen) {
  int32_t ludb8 = KVW_DB8, ludb7 = KVW_DB7, luneu = KVW_NEU, itfnum = 2, ikeep = 0, luopt = 1;
  int32_t nform = 5, lumsg1 = KVW_MSG, lumsg2 = 99, ipgsiz = 2040, ierr = -1, iostat = -1;
  FILE* lines;
  if (chdir("create") != 0) return 2;
  hostMarker = open("../hostend.marker", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  lines = fopen("../hostend.lines", "w");
  if (hostMarker < 0 || lines == NULL || atexit(hostExitHandler) != 0) return 2;
  fprintf(lines, "a start without memory\n");
  if (kvwOpen(KVW_MSG, "start.msg", 1) != 0 || kvwOpen(kvwUnits[0], "", 1) != 0 ||
      kvwOpen(kvwUnits[1], "", 1) != 0)
    return 2;
  arm(n, 0);
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, kvwUnits, &itfnum, &ikeep, &nform, &lumsg1,
             &lumsg2, &ipgsiz, &ierr);
  if (n == 0) {
    FILE* f = fopen("../allocfail.count", "w");
    long count = disarm();
    if (f == NULL) return 5;
    fprintf(f, "%ld\n", count);
    fclose(f);
    return 0;
  }
  if (!keepOpen) dll_clstldbf(&lumsg1, &iostat);
  fprintf(lines, "the host's stream flushed at its end (answered %d)\n", (int)ierr);
  return HOST_STATUS;
}

/* ---- the parent ----------------------------------------------------------------------- */

static char* self;

/* Runs this program as "step ARGS..." in a child under the shim; answers its exit
   status, or 1000 + the signal that ended it. */
static int runStep(const char* what, long n, int once) {
  char nText[32], onceText[8];
  pid_t pid;
  int status = 0;
  snprintf(nText, sizeof nText, "%ld", n);
  snprintf(onceText, sizeof onceText, "%d", once);
  /* A create starts in an empty directory: its files removed here (a directory that holds
     more than files goes through the shell). */
  if (strcmp(what, "create") == 0 || strncmp(what, "hostend", 7) == 0 ||
      strncmp(what, "shortstart", 10) == 0) {
    removeDirectory("create");
    if (mkdir("create", 0755) != 0 && system("rm -rf create && mkdir create") != 0) return -1;
  }
  /* The file of an open's case: missing, or holding the bytes it had before. */
  if (openCase(what) != NULL) {
    const OpenCase* c = openCase(what);
    FILE* f;
    remove(c->file);
    if (c->existing) {
      f = fopen(c->file, "wb");
      if (f == NULL || fputs(kExistingBytes, f) < 0 || fclose(f) != 0) return -1;
    }
  }
  fflush(NULL);
  pid = fork();
  if (pid == 0) {
    execl(self, self, "step", what, nText, onceText, (char*)NULL);
    _exit(127);
  }
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

/* The allocation count of step WHAT with nothing failing (a step with N 0). */
static long countOf(const char* what) {
  FILE* f;
  long count = -1;
  if (runStep(what, 0, 0) != 0) return -1;
  f = fopen("allocfail.count", "r");
  if (f == NULL) return -1;
  if (fscanf(f, "%ld", &count) != 1) count = -1;
  fclose(f);
  return count;
}

/* The points of a sweep over COUNT allocations: all of them when they are at most MOST,
   else the first DENSE and then evenly spread, the last one always. */
static long sweepPoints(long count, long dense, long most, long* points) {
  long n = 0, k;
  if (count <= most) {
    for (k = 1; k <= count; ++k) points[n++] = k;
    return n;
  }
  for (k = 1; k <= dense; ++k) points[n++] = k;
  for (k = 1; k < most - dense; ++k) {
    long p = dense + (count - dense) * k / (most - dense);
    if (p > points[n - 1]) points[n++] = p;
  }
  if (points[n - 1] != count) points[n++] = count;
  return n;
}

static void sweep(const char* what, long dense, long most) {
  static long points[MAX_POINTS + 2];
  long count = countOf(what), n, k;
  int once;
  char line[160];
  snprintf(line, sizeof line, "%s: the allocations are counted", what);
  expect(count >= 0, line);
  if (count <= 0) return;
  n = sweepPoints(count, dense, most, points);
  for (once = 0; once <= 1; ++once) {
    long signals = 0, wrong = 0;
    for (k = 0; k < n; ++k) {
      int end = runStep(what, points[k], once);
      if (end >= 1000) {
        if (signals++ < 3) printf("%s, allocation %ld %s: signal %d\n", what, points[k],
                                  once ? "alone" : "on", end - 1000);
      } else if (end != 0) {
        if (wrong++ < 5) printf("%s, allocation %ld %s: step answered %d\n", what, points[k],
                                once ? "alone" : "on", end);
      }
    }
    printf("%s: %ld allocations, %ld points with %s failing: %ld signals, %ld wrong answers\n",
           what, count, n, once ? "one allocation" : "every allocation from there on",
           signals, wrong);
    snprintf(line, sizeof line, "%s, %s: an answer at every point, no signal", what,
             once ? "one allocation failing" : "allocations failing from there on");
    expect(signals == 0, line);
    snprintf(line, sizeof line, "%s, %s: every answer sound, the library usable after", what,
             once ? "one allocation failing" : "allocations failing from there on");
    expect(wrong == 0, line);
  }
}

/* The answer the host wrote at its end, or -1000. */
static int hostAnswer(void) {
  static char content[4096];
  const char* at;
  int code = -1000;
  size_t n;
  FILE* f = fopen("hostend.lines", "rb");
  if (f == NULL) return code;
  n = fread(content, 1, sizeof content - 1, f);
  fclose(f);
  content[n] = '\0';
  at = strstr(content, "(answered ");
  if (at == NULL || sscanf(at, "(answered %d)", &code) != 1) code = -1000;
  return code;
}

/* Whether the child's end was the host's own: its status, its exit handler, its stream. */
static int endedAsHost(int end) {
  return end == HOST_STATUS && linesWith("hostend.marker", "the host's exit handler ran") > 0 &&
         linesWith("hostend.lines", "the host's stream flushed at its end") > 0;
}

/* A create with memory short from points spread across its allocations to the process's
   end, the host ending after dll_distp or with the run still open: the host ends with its
   own status, its exit handler run and its stream written, every time. */
static void sweepHostEnd(long count) {
  long k, signals = 0, wrong = 0, points = 0;
  int withoutStop;
  for (withoutStop = 0; withoutStop <= 1; ++withoutStop) {
    for (k = 1; k <= HOST_END_POINTS; ++k) {
      /* Spread across the create, the first allocation and the last among them. */
      long n = 1 + (count - 1) * (k - 1) / (HOST_END_POINTS - 1);
      int end;
      remove("hostend.marker");
      remove("hostend.lines");
      end = runStep(withoutStop ? "hostend-open" : "hostend", n, 0);
      ++points;
      if (end >= 1000) {
        if (signals++ < 3) printf("host end, allocation %ld on%s: signal %d\n", n,
                                  withoutStop ? ", run open" : "", end - 1000);
      } else if (!endedAsHost(end)) {
        if (wrong++ < 5) printf("host end, allocation %ld on%s: status %d, handler %d, stream %d\n",
                                n, withoutStop ? ", run open" : "", end,
                                linesWith("hostend.marker", "ran") > 0,
                                linesWith("hostend.lines", "flushed") > 0);
      }
    }
  }
  printf("host end: %ld points of %ld allocations, memory short to the end: %ld signals, "
         "%ld ends not the host's\n", points, count, signals, wrong);
  expect(signals == 0, "memory short to the host's end: no signal");
  expect(wrong == 0, "memory short to the host's end: its status, exit handler and stream its own");
  remove("hostend.marker");
  remove("hostend.lines");
  {
    int end = runStep("shortstart", 1, 0), answer = hostAnswer();
    printf("a start without memory: answered %d, step ended %d\n", answer, end);
    expect(endedAsHost(end), "a start without memory: the host ends as its own");
    expect(answer == KVR_IERR_RUN_STOPPED, "a start without memory answers the run stopped (298)");
    expect(hasLine("create/start.msg", kShortStartLine) &&
               linesWith("create/start.msg", " DI298") == 1,
           "a start without memory: its message file holds the stop line of DIINI once");
  }
}

/* A start with memory short from points spread across its allocations to the host's end,
   the message unit open to the end: it answers 298, and its message file holds the stop
   line of DIINI once (the end of the stopped run at the host's end adds none); or, where
   the start got by (its last allocation failing), it answers 0 and the run's end at the
   host's end writes at most one stop line, naming its routine. */
static void sweepShortStart(void) {
  static long points[MAX_POINTS + 2];
  long count = countOf("shortstart-open"), n, k, wrong = 0;
  expect(count > 0, "a start's allocations are counted");
  if (count <= 0) return;
  n = sweepPoints(count, 20, 40, points);
  for (k = 0; k < n; ++k) {
    int end = runStep("shortstart-open", points[k], 0), answer = hostAnswer();
    int lines = linesWith("create/start.msg", " DI298");
    int stopped = answer == KVR_IERR_RUN_STOPPED && lines == 1 &&
                  hasLine("create/start.msg", kShortStartLine);
    int started = answer == 0 && stopLineSound("create/start.msg");
    if (endedAsHost(end) && (stopped || started)) continue;
    if (wrong++ < 5) printf("a start short of memory from allocation %ld: status %d, answered "
                            "%d, %d stop lines\n", points[k], end, answer, lines);
  }
  printf("a start short of memory: %ld points of %ld allocations, %ld wrong\n", n, count, wrong);
  expect(wrong == 0, "a start short of memory at any point: 298 and its stop line once");
  remove("hostend.marker");
  remove("hostend.lines");
}

/* The process's memory has been short from its start: the library loaded all the same,
   and main runs and calls it. (So short that the C++ runtime could not set its own
   reserve up, no exception can be thrown in the process: the routines that answer a
   failure by one are not called here.) */
static int stepFromStart(void) {
  int32_t date[6] = {0, 0, 0, 0, 0, 0}, letter = 0;
  float version = 0.0f;
  dll_vrpre(&date[0], &date[1], &date[2], &date[3], &date[4], &date[5], &version, &letter);
  return version > 0.0f && letter == 0x20202020 ? 0 : 10;
}

int main(int argc, char** argv) {
  const char* shim = getenv("KVR_ALLOCFAIL_SHIM");
  self = argv[0];
  model = getenv("KVR_ALLOC_MODEL");
  if (model == NULL) {
    printf("KVR_ALLOC_MODEL is not set\n");
    return 1;
  }
  if (argc >= 5 && strcmp(argv[1], "step") == 0 && strcmp(argv[2], "fromstart") == 0) {
    return stepFromStart();
  }
  if (argc >= 5 && strcmp(argv[1], "step") == 0) {
    long n = atol(argv[3]);
    int once = atoi(argv[4]), end;
    int32_t answered = -1;
    FILE* f;
    arm = (ArmFn)dlsym(RTLD_DEFAULT, "kvrAllocFailArm");
    disarm = (DisarmFn)dlsym(RTLD_DEFAULT, "kvrAllocFailDisarm");
    if (arm == NULL || disarm == NULL) return 2;
    if (strcmp(argv[2], "reference") == 0) return stepReference("allocfail.ref");
    f = fopen("allocfail.ref", "rb");
    if (f == NULL || fread(&reference, sizeof reference, 1, f) != 1) return 3;
    fclose(f);
    haveReference = 1;
    if (strcmp(argv[2], "every") == 0) return stepEveryExport();
    if (strcmp(argv[2], "shortstart") == 0) return stepShortStart(n, 0);
    if (strcmp(argv[2], "shortstart-open") == 0) return stepShortStart(n, 1);
    if (n == 0) {
      /* Counting only: the allocations of the step go to allocfail.count. */
      long count;
      arm(0, 0);
      if (strcmp(argv[2], "create") == 0) {
        disarm();
        count = stepCreate(0, 0);
        f = fopen("../allocfail.count", "w");
        if (f == NULL) return 5;
        fprintf(f, "%ld\n", count);
        fclose(f);
        return 0;
      }
      if (strcmp(argv[2], "start") == 0) {
        openModel();
      } else if (strcmp(argv[2], "open") == 0) {
        int32_t unused = 0;
        stepOpen(0, 0, &unused);
      } else if (openCase(argv[2]) != NULL) {
        int32_t unused = 0;
        stepOpenCase(openCase(argv[2]), 0, 0, &unused);
      } else {
        Answers a;
        disarm();
        if (openModel() != 0) return 4;
        arm(0, 0);
        queryRound(&a);
      }
      count = disarm();
      f = fopen("allocfail.count", "w");
      if (f == NULL) return 5;
      fprintf(f, "%ld\n", count);
      fclose(f);
      return 0;
    }
    if (strcmp(argv[2], "create") == 0) return (int)stepCreate(n, once);
    if (strcmp(argv[2], "hostend") == 0) return stepHostEnd(n, 0);
    if (strcmp(argv[2], "hostend-open") == 0) return stepHostEnd(n, 1);
    if (strcmp(argv[2], "open") == 0 || openCase(argv[2]) != NULL) {
      end = openCase(argv[2]) != NULL ? stepOpenCase(openCase(argv[2]), n, once, &answered)
                                      : stepOpen(n, once, &answered);
      if (end != 0 && answered >= 0) printf("(dll_opntldbf answered %d)\n", answered);
      return end;
    }
    end = strcmp(argv[2], "start") == 0 ? stepStart(n, once, &answered) : stepQueries(n, once);
    if (end != 0 && answered >= 0) printf("(dll_ustrt2 answered %d)\n", answered);
    return end;
  }
  if (shim == NULL || shim[0] == '\0') {
    printf("KVR_ALLOCFAIL_SHIM is not set\n");
    return 1;
  }
  setenv("LD_PRELOAD", shim, 1);
  expect(runStep("reference", 0, 0) == 0, "the model opens and answers with nothing failing");
  if (failed != 0) return report();
  expect(runStep("every", 0, 0) == 0,
         "every allocation failing from the first call: each export refuses, none ends the host");
  {
    int end;
    setenv("KVR_ALLOCFAIL_FROM_START", "1", 1);
    end = runStep("fromstart", 0, 0);
    unsetenv("KVR_ALLOCFAIL_FROM_START");
    printf("memory short from the process's start: the step ended %d\n", end);
    expect(end == 0, "memory short from the process's start: main is reached and dll_vrpre "
                     "answers");
  }
  sweep("start", DENSE, MAX_POINTS);
  sweep("queries", DENSE, MAX_POINTS);
  sweep("open", DENSE, MAX_POINTS);
  {
    size_t k;
    for (k = 0; k < sizeof kOpenCases / sizeof kOpenCases[0]; ++k)
      sweep(kOpenCases[k].step, DENSE, MAX_POINTS);
  }
  /* A create writes and syncs its files at every step: fewer points, and once (with
     KVR_ALLOC_CREATE set), since it reads no model. */
  if (getenv("KVR_ALLOC_CREATE") != NULL) {
    sweep("create", CREATE_DENSE, CREATE_POINTS);
    sweepHostEnd(countOf("create"));
    sweepShortStart();
  }
  return report();
}
