/* SPDX-License-Identifier: MIT */
/* Host program: writing-road runs whose writes fail, each run a process of its own, as an
   analysis program meets a full or failing disk. The program starts itself again with the
   run's arguments (faultrun.h), under the page-write fault shim where a run asks for it,
   with its standard input a pipe held open that sends nothing: a run that asked the
   console would wait there, and is reported hung.

   - Every page write of a create run and of an append run, found by counting them first,
     fails once and for good, with ENOSPC and with EIO (where KVR_SWEEP_STRIDE asks for
     fewer, the subset of faultrun.h's sweepPoints, which holds the first and last write
     and each kind of write). Each time the run returns from every call; the call during
     which the write failed (the first after which the shim's mark is there) answers 299,
     every call before it 0, and every call after it 299 too (the road stays stopped until
     it is started again): the call that made the write answers for it, never a later one
     and never with 0. The message file names the routine
     (PAGWR), the OS error's text, the file and the page; the model's files are still
     there (a failed write deletes nothing); after a single failed write this process's
     lock is released. After an append, the load case written before it is word for word
     as it was: its list entry, its attribute record and every data page the earlier run
     wrote.
   - A load-case chain that names a page of the wrong class (the class word of the page
     of its last link damaged inside the file):
     each append answers 298 and names the page; the load cases before it are still
     listed, unchanged.
   - The neutral text file on a full disk: /dev/full as the neutral unit, where the first
     dll_dilim and, with no dataset, dll_distp answer 299; and a file that the disk fills
     at its last line (a file-size limit), where every dll_dilim answers 0 and dll_distp
     answers 299. A unit that the end of the process closes on a full disk says so on
     standard error.

   The sweeps run their points in parallel, a few processes at a time. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelfiles.h"

enum { MSG = 20, NEU = 22, DB8 = 18, DB7 = 17, LOG = 23 };
enum { GRID = 6, NODES = GRID * GRID, PAGE_SIZE = 2040, STEP_SECONDS = 30 };

static const char* kModel = "WF";
static int32_t units[2] = {31, 32};

/* ---- a run: the calls of an analysis program ------------------------------------ */

/* The codes file of a run: one line per call, its routine and its answer. After the first
   answer that is not 0 the run cleans up with dll_dierr level 2, as a host does, and goes
   on with its calls. */
static FILE* codes = NULL;
static int32_t firstCode = 0;
/* With KVR_FAULT_STRUCK set, the calls file of a run: each call's routine, its answer,
   and 1 when a page write had failed by the time it returned (the shim's mark is there). */
static FILE* calls = NULL;

static int32_t note(const char* routine, int32_t code) {
  const char* struck = getenv("KVR_FAULT_STRUCK");
  if (codes != NULL) fprintf(codes, "%s %d\n", routine, (int)code);
  if (calls != NULL) {
    fprintf(calls, "%s %d %d\n", routine, (int)code, access(struck, F_OK) == 0 ? 1 : 0);
  }
  if (code != 0 && firstCode == 0) {
    int32_t level = 2, ierr = -1;
    firstCode = code;
    /* After the stop there is nothing left to clean. */
    if (strcmp(routine, "distp") == 0) return code;
    dll_dierr(&level, &ierr, NULL);
    if (codes != NULL) fprintf(codes, "dierr %d\n", (int)ierr);
  }
  return code;
}

static void openOn(int32_t unit, const char* name, int32_t imode) {
  expect(openUnit(unit, imode, name, name[0] == '\0' ? 2 : 1, name[0] == '\0' ? 1 : 2) == 0,
         "dll_opntldbf");
}

/* Starts the road with output LUOPT, messages to run.msg, the neutral text on NEUTRAL
   (when LUOPT is not 1). */
static void start(int32_t luopt, const char* neutral) {
  int32_t ludb8 = DB8, ludb7 = DB7, luneu = NEU, itfnum = 2, ikeep = 0, nform = 10;
  int32_t lumsg1 = MSG, lumsg2 = 99, ipgsiz = PAGE_SIZE, ierr = -1, arg1 = 0, opened = 0;
  int32_t arg5 = 0;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  openOn(MSG, "run.msg", 2);
  openOn(units[0], "", 0);
  openOn(units[1], "", 0);
  if (luopt != 1) openOn(NEU, neutral, strncmp(neutral, "/dev/", 5) == 0 ? 0 : 2);
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  note("diini2", ierr);
  if (luopt == 2) return;
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  note("didbi", ierr);
}

static void header(int32_t key, int32_t iopcod, const char* name, int32_t unit) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t hnumbr = key == 100 ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "Failing writes");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  note("dihed2", ierr);
}

static void process(int32_t unit) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &unit);
  note("dilim", ierr);
}

static void stop(void) {
  int32_t ierr = -1, iostat = -1, k, msg = MSG;
  dll_distp(&ierr);
  note("distp", ierr);
  for (k = 0; k < 2; ++k) dll_kvclose(&units[k]);
  dll_clstldbf(&msg, &iostat);
}

/* The nodes of a GRID x GRID square on UNIT, with their header. */
static void nodes(int32_t unit) {
  int32_t node;
  header(2, 1, "", unit);
  for (node = 1; node <= NODES; ++node) {
    float x = (float)((node - 1) % GRID), y = (float)((node - 1) / GRID), z = 0.0f;
    int32_t isys = 0, ierr = -1;
    dll_dicor(&node, &x, &y, &z, &isys, &ierr, &unit);
    note("dicor", ierr);
  }
}

/* The QU4 elements of the square on UNIT, with their header. */
static void elements(int32_t unit) {
  int32_t i, j, id = 0;
  header(3, 1, "", unit);
  for (j = 0; j < GRID - 1; ++j) {
    for (i = 0; i < GRID - 1; ++i) {
      int32_t n = j * GRID + i + 1, list[4], itype = 9, ieatt1 = 1, ieatt2 = 1, isys = 0;
      int32_t ierr = -1;
      list[0] = n;
      list[1] = n + 1;
      list[2] = n + GRID + 1;
      list[3] = n + GRID;
      ++id;
      dll_ditop(&id, &itype, &ieatt1, &ieatt2, list, &isys, &ierr, &unit);
      note("ditop", ierr);
    }
  }
}

/* The nodal results DISPL of load case CASE on UNIT, with their header. */
static void results(const char* loadCase, float scale, int32_t unit) {
  static const char* names[3] = {"DX", "DY", "DZ"};
  char attnam[KVR_DIRHA_ATTNAM_LENGTH], compnm[KVR_DIRHB_COMPNM_LENGTH];
  char ncalc[KVR_DIRHB_NCALC_LENGTH], compn2[KVR_DIRHB_COMPN2_LENGTH];
  int32_t ncomps = 3, irtype = 1, numvar = 0, ierr = -1, k, node;
  header(100, 1, loadCase, unit);
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "DISPL");
  dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
  note("dirha", ierr);
  for (k = 0; k < 3; ++k) {
    int32_t inmenu = 1, ctype = 2, index1 = k + 1, index2 = 0, iexist = 0;
    pad(compnm, KVR_DIRHB_COMPNM_LENGTH, names[k]);
    pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
    pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr, &unit);
    note("dirhb", ierr);
  }
  for (node = 1; node <= NODES; ++node) {
    float values[3];
    int32_t numres = 3;
    values[0] = scale * (float)node;
    values[1] = -scale;
    values[2] = scale * 0.5f;
    dll_dinia(&node, values, &numres, &ierr, &unit);
    note("dinia", ierr);
  }
}

/* The model WF created with its mesh and load case CASE. */
static void createRun(const char* loadCase) {
  start(1, "");
  header(1, 1, kModel, units[0]);
  nodes(units[0]);
  process(units[0]);
  elements(units[1]);
  process(units[1]);
  results(loadCase, 0.001f, units[0]);
  process(units[0]);
  stop();
}

/* Load case CASE appended to the model WF. */
static void appendRun(const char* loadCase) {
  start(1, "");
  header(1, 2, kModel, units[0]);
  results(loadCase, 0.002f, units[0]);
  process(units[0]);
  stop();
}

/* The neutral text file of a model with its mesh and one load case, on NEUTRAL; with
   "nodata" nothing but the start and the stop. */
static void neutralRun(const char* neutral, int data) {
  start(2, neutral);
  if (data) {
    header(1, 1, "NEUTRAL", units[0]);
    nodes(units[0]);
    process(units[0]);
    elements(units[1]);
    process(units[1]);
    results("LC1", 0.001f, units[0]);
    process(units[0]);
  }
  stop();
}

/* A progress line to a unit on /dev/full, which stays open: the end of the process
   closes it, and the line it still holds cannot be written. */
static void unitLeftOpen(void) {
  int32_t unit = LOG, imode = 1, istep = 0, isub = 0;
  char typtxt[KVR_WRTTLLOG_TYPTXT_LENGTH];
  int fd = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 2);
    close(fd);
  }
  openOn(unit, "/dev/full", 0);
  pad(typtxt, KVR_WRTTLLOG_TYPTXT_LENGTH, "");
  dll_wrttllog(&unit, &imode, &istep, &isub, typtxt);
}

/* A run in this process: "create CASE", "append CASE", "neutral FILE [nodata]", "limit
   BYTES FILE" (the neutral run under a file-size limit), "open". Exit status 0 when
   every call answered 0, 1 when one did not, 2 when the run could not be made. */
static int runStepHere(int argc, char** argv) {
  codes = fopen("codes.txt", "w");
  if (codes == NULL) return 2;
  setvbuf(codes, NULL, _IOLBF, 0);
  if (getenv("KVR_FAULT_STRUCK") != NULL) {
    calls = fopen("calls.txt", "w");
    if (calls == NULL) return 2;
    setvbuf(calls, NULL, _IOLBF, 0);
  }
  if (strcmp(argv[1], "create") == 0 && argc == 3) {
    createRun(argv[2]);
  } else if (strcmp(argv[1], "append") == 0 && argc == 3) {
    appendRun(argv[2]);
  } else if (strcmp(argv[1], "neutral") == 0 && argc >= 3) {
    neutralRun(argv[2], argc == 3);
  } else if (strcmp(argv[1], "limit") == 0 && argc == 4) {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)atol(argv[2]);
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    neutralRun(argv[3], 1);
  } else if (strcmp(argv[1], "open") == 0) {
    unitLeftOpen();
  } else {
    return 2;
  }
  fclose(codes);
  if (calls != NULL) fclose(calls);
  if (failed != 0) return 2;
  return firstCode != 0 ? 1 : 0;
}

/* ---- the checks ------------------------------------------------------------------- */

static char program[4096];
static char base[900];

static void makeDirectory(const char* path) {
  char command[4200];
  snprintf(command, sizeof command, "rm -rf '%s' && mkdir -p '%s'", path, path);
  if (system(command) != 0) printf("cannot make %s\n", path);
}

static void copyModel(const char* fromDir, const char* toDir) {
  static const char* ext[2] = {"M71", "V71"};
  char from[2048], to[2048];
  int k;
  for (k = 0; k < 2; ++k) {
    snprintf(from, sizeof from, "%s/%s.%s", fromDir, kModel, ext[k]);
    snprintf(to, sizeof to, "%s/%s.%s", toDir, kModel, ext[k]);
    if (!copyFile(from, to)) printf("cannot copy %s\n", from);
  }
}

static void pathIn(char* path, size_t size, const char* dir, const char* name) {
  snprintf(path, size, "%s/%s", dir, name);
}

static void readModelIn(const char* dir, Index* ix) {
  char path[2048];
  snprintf(path, sizeof path, "%s/%s.M71", dir, kModel);
  readIndex(path, ix);
}

/* True when the file PATH holds a line that contains each of the NULL-terminated NEEDLES. */
static int hasLineWith(const char* path, const char** needles) {
  char line[4096];
  int found = 0;
  FILE* f = fopen(path, "r");
  if (f == NULL) return 0;
  while (!found && fgets(line, sizeof line, f) != NULL) {
    const char** n;
    found = 1;
    for (n = needles; *n != NULL; ++n) found = found && strstr(line, *n) != NULL;
  }
  fclose(f);
  return found;
}

/* The codes of the run in DIR: the first that is not 0, and whether every code after it
   is the same (the road stays stopped). */
static int32_t runCodes(const char* dir, int* sameAfter) {
  char path[2048], routine[32];
  int code, first = 0;
  FILE* f;
  pathIn(path, sizeof path, dir, "codes.txt");
  f = fopen(path, "r");
  *sameAfter = 1;
  if (f == NULL) return -1;
  while (fscanf(f, "%31s %d", routine, &code) == 2) {
    if (first == 0) first = code;
    else if (code != first) *sameAfter = 0;
  }
  fclose(f);
  return first;
}

static StepEnd run(const char* dir, const Fault* fault, const char* a, const char* b,
                   const char* c) {
  char* args[5];
  args[0] = program;
  args[1] = (char*)a;
  args[2] = (char*)b;
  args[3] = (char*)c;
  args[4] = NULL;
  return runStep(program, args, fault, dir, STEP_SECONDS);
}

/* The run ended by returning from its calls, neither hung nor killed by a signal. */
static int returned(StepEnd end) { return end.exited && !end.hung && end.signal == 0; }

/* The words of the load case named NAME and of its attribute records, from IX into
   WORDS (at most MAX); the count, 0 when it is not listed. */
typedef struct {
  const char* name;
  int32_t* words;
  int max;
  int n;
} LoadCaseWords;

static void takeLoadCaseWords(const Index* ix, long page, int base0, void* data) {
  LoadCaseWords* l = (LoadCaseWords*)data;
  char name[7];
  long record;
  int k, guard = 0;
  loadCaseName(ix, page, base0, name);
  if (strcmp(name, l->name) != 0) return;
  for (k = 1; k <= KVR_LOAD_CASE_WORDS && l->n < l->max; ++k) l->words[l->n++] = word(ix, page, base0 + k);
  for (record = word(ix, page, base0 + 8); record > 0 && ++guard <= ix->pages;
       record = word(ix, record, 5)) {
    for (k = 5; k <= KVR_INDEX_PAGE_WORDS && l->n < l->max; ++k) l->words[l->n++] = word(ix, record, k);
  }
}

static int loadCaseWords(const Index* ix, const char* name, int32_t* words, int max) {
  LoadCaseWords l;
  l.name = name;
  l.words = words;
  l.max = max;
  l.n = 0;
  walkLoadCases(ix, takeLoadCaseWords, &l);
  return l.n;
}

/* Load case NAME holds the same words in the models of directories BEFORE and AFTER, and
   every data page BEFORE holds beyond page 1 is the same AFTER. */
static int sameEarlierLoadCase(const char* before, const char* after, const char* name) {
  static int32_t a[4096], b[4096];
  char pathA[2048], pathB[2048];
  Index ia, ib, da, db;
  int na, nb, same;
  long bytes;
  readModelIn(before, &ia);
  readModelIn(after, &ib);
  na = loadCaseWords(&ia, name, a, 4096);
  nb = loadCaseWords(&ib, name, b, 4096);
  same = na > 0 && na == nb && memcmp(a, b, (size_t)na * sizeof(int32_t)) == 0;
  free(ia.w);
  free(ib.w);
  snprintf(pathA, sizeof pathA, "%s/%s.V71", before, kModel);
  snprintf(pathB, sizeof pathB, "%s/%s.V71", after, kModel);
  readPages(pathA, PAGE_SIZE, &da);
  readPages(pathB, PAGE_SIZE, &db);
  bytes = (da.pages - 1) * PAGE_SIZE * 4;
  same = same && da.pages > 1 && db.pages >= da.pages &&
         memcmp(da.w + PAGE_SIZE, db.w + PAGE_SIZE, (size_t)bytes) == 0;
  free(da.w);
  free(db.w);
  return same;
}

/* ---- the sweeps ------------------------------------------------------------------- */

typedef struct {
  const char* step;      /* "create" or "append" */
  const char* loadCase;  /* the load case the run writes */
  const char* earlier;   /* the directory of the model before an append, or NULL */
  const long* points;    /* the page writes that fail, ascending (sweepPoints) */
  long count;
} Sweep;

static const char* kActions[2] = {"ENOSPC", "EIO"};
static const char* kErrorTexts[2] = {"No space left on device", "Error during write"};

/* Reads the calls file of the run in DIR: the answer of the first call after which the
   shim's mark was there (-1 for none), with its routine in ROUTINE, and whether every
   call before it answered 0. */
static int32_t struckCall(const char* dir, int* zeroBefore, char* routine, size_t size) {
  char path[2048], name[32];
  int code, mark;
  int32_t answer = -1;
  FILE* f;
  pathIn(path, sizeof path, dir, "calls.txt");
  *zeroBefore = 1;
  f = fopen(path, "r");
  if (f == NULL) return -1;
  while (answer == -1 && fscanf(f, "%31s %d %d", name, &code, &mark) == 3) {
    if (mark) {
      answer = code;
      snprintf(routine, size, "%s", name);
    } else if (code != 0) {
      *zeroBefore = 0;
    }
  }
  fclose(f);
  return answer;
}

/* One failing run: the page write POINT fails with ACTION, ONCE or for good; the shim
   marks DIR/struck when it fails. */
static void failingRun(const Sweep* s, long point, int action, int once) {
  char dir[1024], what[256], path[2048], routine[32];
  Fault fault;
  StepEnd end;
  int sameAfter = 0, zeroBefore = 0;
  int32_t code, struck;
  const char* cause[6];
  snprintf(dir, sizeof dir, "%s/%s-%ld-%s-%s", base, s->step, point, kActions[action],
           once ? "once" : "always");
  snprintf(what, sizeof what, "%s, page write %ld, %s %s", s->step, point, kActions[action],
           once ? "once" : "for good");
  /* The base directory is new: each run's directory is made without a shell. */
  if (mkdir(dir, 0755) != 0) printf("cannot make %s\n", dir);
  if (s->earlier != NULL) copyModel(s->earlier, dir);
  memset(&fault, 0, sizeof fault);
  fault.at = point;
  fault.action = kActions[action];
  fault.once = once;
  fault.countFile = NULL;
  fault.match = NULL;
  fault.logFile = NULL;
  pathIn(path, sizeof path, dir, "struck");
  setenv("KVR_FAULT_STRUCK", path, 1);
  end = run(dir, &fault, s->step, s->loadCase, NULL);
  unsetenv("KVR_FAULT_STRUCK");
  if (!returned(end) || end.status != 1) {
    printf("FAILED %s: exited %d status %d signal %d hung %d\n", what, end.exited, end.status,
           end.signal, end.hung);
    expect(0, "the host returns from every call and some call answers non-zero");
    return;
  }
  code = runCodes(dir, &sameAfter);
  expect(code == 299, "the failed page write answers 299");
  expect(sameAfter, "every call after the failure answers the same code");
  routine[0] = '\0';
  struck = struckCall(dir, &zeroBefore, routine, sizeof routine);
  if (struck != 299 || !zeroBefore) {
    printf("  %s: the call %s answered %d, those before it %s\n", what, routine, (int)struck,
           zeroBefore ? "0" : "not all 0");
  }
  expect(struck == 299, "the call during which the page write failed answers 299");
  expect(zeroBefore, "every call before it answers 0");
  pathIn(path, sizeof path, dir, "run.msg");
  cause[0] = " DI299 : PAGWR : ";
  cause[1] = kErrorTexts[action];
  cause[2] = "(file ";
  cause[3] = ", page ";
  cause[4] = NULL;
  expect(hasLineWith(path, cause), "the message file names the routine, the error and the page");
  {
    Index ix;
    char index[2048], data[2048];
    snprintf(index, sizeof index, "%s/%s.M71", dir, kModel);
    snprintf(data, sizeof data, "%s/%s.V71", dir, kModel);
    expect(access(index, F_OK) == 0 && access(data, F_OK) == 0, "the model's files are kept");
    if (once && readIndex(index, &ix)) expect(word(&ix, 1, 18) == 0, "the lock is released");
    if (once) free(ix.w);
  }
  if (s->earlier != NULL) {
    expect(sameEarlierLoadCase(s->earlier, dir, "LC1"), "the earlier load case is unchanged");
  }
  if (failed != 0 && code != 299) printf("  in %s: first code %d\n", what, (int)code);
}

/* Runs every failing run of S, WORKERS processes at a time; adds their counts to ours. */
static void sweep(const Sweep* s, int workers) {
  const long runs = s->count * 4;
  pid_t children[16];
  int w;
  fflush(stdout);
  for (w = 0; w < workers; ++w) {
    children[w] = fork();
    if (children[w] == 0) {
      char path[2048];
      FILE* f;
      long r;
      passed = failed = 0;
      for (r = w; r < runs; r += workers) {
        failingRun(s, s->points[r / 4], (int)(r % 2), (int)((r / 2) % 2));
      }
      snprintf(path, sizeof path, "%s/%s-worker-%d.count", base, s->step, w);
      f = fopen(path, "w");
      if (f != NULL) {
        fprintf(f, "%d %d\n", passed, failed);
        fclose(f);
      }
      fflush(stdout);
      _exit(0);
    }
  }
  for (w = 0; w < workers; ++w) {
    char path[2048];
    int p = 0, q = 0, status = 0;
    FILE* f;
    if (children[w] > 0) waitpid(children[w], &status, 0);
    snprintf(path, sizeof path, "%s/%s-worker-%d.count", base, s->step, w);
    f = fopen(path, "r");
    if (f == NULL || fscanf(f, "%d %d", &p, &q) != 2) {
      expect(0, "a worker of the sweep reports");
    } else {
      passed += p;
      failed += q;
    }
    if (f != NULL) fclose(f);
  }
}

/* The run of STEP in DIR with every page write counted, and logged in DIR/writes.log: the
   count, -1 when the run did not answer 0 everywhere. */
static long countedRun(const char* dir, const char* step, const char* loadCase) {
  char countFile[2048], logFile[2048];
  Fault fault;
  StepEnd end;
  snprintf(countFile, sizeof countFile, "%s/count.txt", dir);
  snprintf(logFile, sizeof logFile, "%s/writes.log", dir);
  memset(&fault, 0, sizeof fault);
  fault.at = 0;
  fault.action = "ENOSPC";
  fault.once = 0;
  fault.countFile = countFile;
  fault.match = NULL;
  fault.logFile = logFile;
  end = run(dir, &fault, step, loadCase, NULL);
  if (!returned(end) || end.status != 0) return -1;
  return readFaultCount(countFile);
}

static int workerCount(void) {
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return cores < 2 ? 2 : cores > 8 ? 8 : (int)cores;
}

/* The points of the sweep over the POINTS page writes of the counted run in DIR. */
static long pointsOf(const char* dir, long points, long** list) {
  char log[2048];
  snprintf(log, sizeof log, "%s/writes.log", dir);
  *list = (long*)malloc((size_t)(points > 0 ? points : 1) * sizeof(long));
  return *list != NULL ? sweepPoints(log, points, *list) : 0;
}

static void failedWrites(void) {
  char created[1024], appended[1024];
  Sweep create, append;
  long points, createWrites, *createPoints = NULL, *appendPoints = NULL;
  snprintf(created, sizeof created, "%s/created", base);
  snprintf(appended, sizeof appended, "%s/appended", base);
  makeDirectory(created);
  points = countedRun(created, "create", "LC1");
  expect(points > 10, "the create run writes pages and answers 0 everywhere");
  create.step = "create";
  create.loadCase = "LC1";
  create.earlier = NULL;
  createWrites = points;
  create.count = pointsOf(created, points, &createPoints);
  create.points = createPoints;
  if (points > 0) sweep(&create, workerCount());

  makeDirectory(appended);
  copyModel(created, appended);
  points = countedRun(appended, "append", "LC2");
  expect(points > 3, "the append run writes pages and answers 0 everywhere");
  expect(sameEarlierLoadCase(created, appended, "LC1"), "an append keeps the earlier load case");
  append.step = "append";
  append.loadCase = "LC2";
  append.earlier = created;
  append.count = pointsOf(appended, points, &appendPoints);
  append.points = appendPoints;
  if (points > 0) sweep(&append, workerCount());
  printf("page writes swept: %ld of the create run's %ld, %ld of the append run's %ld\n",
         create.count, createWrites, append.count, points);
  free(createPoints);
  free(appendPoints);
}

/* ---- the damaged chain ------------------------------------------------------------ */

/* Writes 0 over word K of the 100-word page P of the file PATH; answers 1 when written. */
static int zeroWord(const char* path, long p, int k) {
  int32_t zero = 0;
  int ok;
  FILE* f = fopen(path, "r+b");
  if (f == NULL) return 0;
  ok = fseek(f, (long)((p - 1) * 400 + (k - 1) * 4), SEEK_SET) == 0 &&
       fwrite(&zero, 4, 1, f) == 1;
  return fclose(f) == 0 && ok;
}

static void damagedChain(void) {
  static const char* cases[2] = {"LC2", "LC3"};
  static int32_t before[2][4096];
  static const char* cause[] = {" DI298 : IDXERR: ", "holds class 0", "(index file ", NULL};
  char dir[1024], index[2048], names[128], listedBefore[128], path[2048];
  int32_t values[8];
  int listed;
  int n[2], k, sameAfter = 0, attempt;
  long first, second;
  Index ix;
  snprintf(dir, sizeof dir, "%s/chain", base);
  makeDirectory(dir);
  expect(returned(run(dir, NULL, "create", "LC1", NULL)), "create LC1");
  for (k = 0; k < 2; ++k) expect(run(dir, NULL, "append", cases[k], NULL).status == 0, cases[k]);

  /* The chain's second page is the last link: its class word is damaged to 0, so the
     link leads to a page of another class inside the file. */
  snprintf(index, sizeof index, "%s/%s.M71", dir, kModel);
  readIndex(index, &ix);
  first = modelWord(&ix, 8);
  second = word(&ix, first, 4);
  expect(first > 0 && second > first, "the load cases take two pages of the chain");
  listed = loadCases(&ix, listedBefore, sizeof listedBefore, values, 8);
  n[0] = loadCaseWords(&ix, "LC1", before[0], 4096);
  n[1] = loadCaseWords(&ix, "LC2", before[1], 4096);
  free(ix.w);
  if (second <= first || !zeroWord(index, second, 3)) {
    expect(0, "the class of the chain's second page damaged");
    return;
  }

  for (attempt = 1; attempt <= 2; ++attempt) {
    StepEnd end = run(dir, NULL, "append", "LC4", NULL);
    expect(returned(end) && end.status == 1, "the append returns with a code");
    expect(runCodes(dir, &sameAfter) == 298 && sameAfter, "the append answers 298 from then on");
    pathIn(path, sizeof path, dir, "run.msg");
    expect(hasLineWith(path, cause), "the message file names the page and its class");
    readIndex(index, &ix);
    expect(loadCases(&ix, names, sizeof names, values, 8) == listed &&
               strcmp(names, listedBefore) == 0,
           "the load cases before the damage are still listed");
    expect(loadCaseWords(&ix, "LC1", before[0] + 2048, 2048) == n[0] &&
               memcmp(before[0], before[0] + 2048, (size_t)n[0] * 4) == 0,
           "LC1 is unchanged");
    expect(loadCaseWords(&ix, "LC2", before[1] + 2048, 2048) == n[1] &&
               memcmp(before[1], before[1] + 2048, (size_t)n[1] * 4) == 0,
           "LC2 is unchanged");
    expect(word(&ix, 1, 18) == 0, "the lock is released");
    free(ix.w);
  }
}

/* ---- the neutral text file --------------------------------------------------------- */

static long fileSize(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? (long)st.st_size : -1;
}

/* The code that routine ROUTINE answered first in the run in DIR, -1 when it was not
   called. */
static int32_t codeOf(const char* dir, const char* routine) {
  char path[2048], name[32];
  int code, found = -1;
  FILE* f;
  pathIn(path, sizeof path, dir, "codes.txt");
  f = fopen(path, "r");
  if (f == NULL) return -1;
  while (found == -1 && fscanf(f, "%31s %d", name, &code) == 2) {
    if (strcmp(name, routine) == 0) found = code;
  }
  fclose(f);
  return found;
}

/* How many calls of ROUTINE in the run in DIR did not answer 0. */
static int refusals(const char* dir, const char* routine) {
  char path[2048], name[32];
  int code, count = 0;
  FILE* f;
  pathIn(path, sizeof path, dir, "codes.txt");
  f = fopen(path, "r");
  if (f == NULL) return -1;
  while (fscanf(f, "%31s %d", name, &code) == 2) count += strcmp(name, routine) == 0 && code != 0;
  fclose(f);
  return count;
}

static void neutralFile(void) {
  char dir[1024], path[2048], limit[32];
  long size;
  StepEnd end;
  static const char* luneu[] = {" DI299 : DILIM : ", "(LUNEU", NULL};
  static const char* closing[] = {" *** Closing /dev/full at the end of the run failed: ",
                                  "No space left on device", NULL};
  snprintf(dir, sizeof dir, "%s/neutral", base);

  /* A full disk from the start: the first dataset's dll_dilim answers 299 (LUNEU). */
  makeDirectory(dir);
  end = run(dir, NULL, "neutral", "/dev/full", NULL);
  expect(returned(end) && end.status == 1, "the run on /dev/full returns with a code");
  expect(codeOf(dir, "dilim") == 299, "the first dll_dilim on a full disk answers 299");
  pathIn(path, sizeof path, dir, "run.msg");
  expect(hasLineWith(path, luneu), "the message names LUNEU");

  /* No dataset at all: the last line " 9999" is the write that fails, in dll_distp. */
  makeDirectory(dir);
  end = run(dir, NULL, "neutral", "/dev/full", "nodata");
  expect(returned(end) && codeOf(dir, "distp") == 299, "dll_distp on a full disk answers 299");

  /* The disk fills at the last line: every dataset is taken, the end is not. */
  makeDirectory(dir);
  end = run(dir, NULL, "neutral", "run.neu", NULL);
  pathIn(path, sizeof path, dir, "run.neu");
  size = fileSize(path);
  expect(returned(end) && end.status == 0 && size > 5, "the neutral run answers 0 everywhere");
  expect(hasLine(path, " 9999"), "the whole file ends with its last line");
  makeDirectory(dir);
  snprintf(limit, sizeof limit, "%ld", size - 3);
  end = run(dir, NULL, "limit", limit, "run.neu");
  expect(returned(end) && end.status == 1, "the run whose last line fails returns with a code");
  expect(refusals(dir, "dilim") == 0, "every dataset was taken");
  expect(codeOf(dir, "distp") == 299, "dll_distp answers 299 when its last line is not written");
  expect(!hasLine(path, " 9999"), "the file lacks its last line");

  /* A unit left open on a full disk: the end of the process says so on standard error. */
  makeDirectory(dir);
  end = run(dir, NULL, "open", NULL, NULL);
  pathIn(path, sizeof path, dir, "stderr.txt");
  expect(returned(end), "the host with a unit left open ends");
  expect(hasLineWith(path, closing), "the failed close at the end is on standard error");
}

int main(int argc, char** argv) {
  char cwd[800];
  if (argc > 1) return runStepHere(argc, argv);
  if (readlink("/proc/self/exe", program, sizeof program - 1) <= 0 || getcwd(cwd, sizeof cwd) == NULL) {
    printf("cannot find the program or the directory\n");
    return 1;
  }
  snprintf(base, sizeof base, "%s/run/writefail", cwd);
  makeDirectory(base);
  failedWrites();
  damagedChain();
  neutralFile();
  return report();
}
