/* SPDX-License-Identifier: MIT */
/* Host program: a create and an append, each ended at every one of its database writes
   and forces to the disk in turn (the close's among them), and what the next runs make of
   the files it leaves. Each run is a process of its own: this program started again under
   the page-write fault shim (faultrun.h, shim/pagefault.c), which first counts a run's
   writes and forces, then strikes one of them per point:

     kill      the process killed before the write, or before the force
     ENOSPC    the write fails, and every later one (a disk that stays full)
     EIO       that write alone fails, or that force

   A create of LOAD1 on a small plate, and an append of LOAD2 to a model created with
   LOAD1. After each point the files are read back word by word (modelreader.h): where a
   model record stands, no dataset of its directory, no page of its load-case list and no
   load case in use names a page past the end of its file or a page not its own; the run's
   load case stands whole (equal in content to one of a run never struck) or not at all,
   as its answer said: a failed run answers 299, with the load case standing exactly when
   the failure's line says so; a killed one leaves either. An append's LOAD1 stays word
   for word.

   Then an append of LOAD3 and a create of LOAD1 again, each a new process on a copy of
   its own: exactly one of them takes the model. Where a load case stands the create is
   refused 38 and the append answers 0; where none does (a create that never finished)
   the append is refused 35 with a line saying that the create did not finish and how to
   clear it (37 when no file of the model stands), and the create answers 0, replacing the
   files. The run admitted leaves a whole model: its load cases whole, equal in content to
   those of runs never struck, each listed once, and counted.

   Runs of three load cases, each struck at every write and force of its dll_distp (the
   create's display build and close, the append's close): a create of LOAD1-LOAD3, and an
   append of LOAD2-LOAD4 to the model of LOAD1. The files left list exactly the load cases
   before the run or all of the run's, in order, each whole; the counter counts at least
   those listed; a close's 299 line says which stand, or that the run's are not listed.
   The same run sent again, on a copy: the append stores what the failure dropped (235
   only where all stand) and the create answers 0 where it never finished (38 where it
   did); beside it, a create after the append is refused 38, and an append of LOAD4 after
   the create answers as over the create of LOAD1. What these admit lists all of the
   run's load cases, whole, and counts them.

   Appends to an assembly of two plates (C1 and C2, created by runs of their own, the
   assembly built from them by the support step KVR_ASSEMBLY_BUILDER names, and LCA
   appended to it): of LCX, and of LCX, LCY and LCZ in one run, with results at the nodes
   of both components, so that each dll_dilim walks the components, opening their
   databases in turn. Such an append forces nothing to the components' files, which it
   only reads, and one whose component's files are gone is refused 226 naming the
   component. Every write and force of the run is struck. The files left list LCA alone
   or LCA and all of the run's load cases, each whole with its results; a failure's line
   says that the run's load cases stand exactly when they do, and a failure in a
   component's files that they are not listed in the assembly's and that the run sent
   again stores them; the same run sent again stores what the failure dropped (235 only
   where all stand), and an append of LCW lists it behind the load cases the files list.

   After each point of an append of three load cases (to the model of LOAD1 and to the
   assembly), a writer that knows the load-case list alone (listappend.h: its walk ends
   at the first free entry, which its add takes as it stands) adds a load case to a copy
   of the files: its walk then lists the load cases the files listed and its own behind
   them, nothing of a run that did not finish.

   The forces answer at once without waiting for the disk (the shim's KVR_SYNC_SKIP):
   the points end processes, not the machine. The next runs run once for each state of
   the files that the points leave (the dates of the files aside). The points run in a
   worker process per core, at most 8 at once; where KVR_SWEEP_STRIDE asks for fewer
   write points, the subset of faultrun.h's sweepPoints, each write struck one of the
   three ways in turn, every force both ways. A run of the program with the arguments
   "create CASE ANSWER" or "append CASE ANSWER" is one session ("create3" and "append3":
   of three load cases from CASE on; "asm" and "asm3": the appends to the assembly;
   "component": the create of the plate CASE names, without results): it writes the first
   code that was not 0 to the file ANSWER. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "listappend.h"
#include "modelreader.h"
#include "modelwriter.h"
#include "sessionstep.h"

enum { NX = 2, NY = 2, NODES = (NX + 1) * (NY + 1), MAX_WORKERS = 8, STEP_SECONDS = 60 };
enum { COMPONENTS = 2 };
static const char* kModel = "CS";
/* The assembly of the plates C1 and C2, each as it stands. */
static const char* kAssembly = "ASM";
static const char* kComponents[COMPONENTS] = {"C1", "C2"};
static const char* kRoot = "closesweep.run";

/* ---- one session, in a process of its own ---------------------------------------- */

/* The count that the shim keeps in the file named by the environment variable VARIABLE
   (relative to the session's directory); 0 when there is none yet. */
static long countSoFar(const char* variable) {
  const char* file = getenv(variable);
  long n = file != NULL ? readFaultCount(file) : -1;
  return n > 0 ? n : 0;
}

/* The name of the K-th load case (from 0) of a run whose first is FIRST ("LOAD1", "LCX"):
   its last character counted on. */
static void caseName(const char* first, int k, char* name, size_t n) {
  size_t len = strlen(first);
  snprintf(name, n, "%s", first);
  if (len > 0 && len < n) name[len - 1] = (char)(name[len - 1] + k);
}

static int session(const char* kind, const char* loadCase, const char* answer) {
  char messages[64];
  int32_t code;
  /* "create3", "append3" and "asm3": three load cases from LOADCASE on, in one run. */
  const int several = strchr(kind, '3') != NULL;
  /* "asm" and "asm3" append to the assembly, with results at the nodes of each of its
     components; "component" creates the plate LOADCASE names, without results. */
  const int assembly = strncmp(kind, "asm", 3) == 0;
  const int component = strcmp(kind, "component") == 0;
  const char* model = assembly ? kAssembly : component ? loadCase : kModel;
  int k;
  snprintf(messages, sizeof messages, "%s_%s.msg", kind, loadCase);
  code = kvwStart(messages, 1, "");
  if (strncmp(kind, "create", 6) == 0 || component) {
    code = kvwFirst(code, kvwPlate(model, NX, NY));
  } else {
    code = kvwFirst(code, kvwHeader(1, 2, model, kvwUnits[0]));
  }
  /* One attribute: the sweep's points are the run's writes, and a second attribute adds
     writes of the kinds the first has already. */
  for (k = 0; k < (component ? 0 : several ? 3 : 1); ++k) {
    char name[16];
    caseName(loadCase, k, name, sizeof name);
    code = kvwFirst(code, kvwAttributeOver(name, "DISPL", 3, NODES, assembly ? COMPONENTS : 1));
  }
  /* The writes and forces counted before dll_distp, for a sweep of those that follow. */
  if (getenv("KVR_CLOSE_MARK") != NULL) {
    FILE* f = fopen(getenv("KVR_CLOSE_MARK"), "w");
    if (f != NULL) {
      fprintf(f, "%ld %ld\n", countSoFar("KVR_FAULT_COUNT"), countSoFar("KVR_SYNC_COUNT"));
      fclose(f);
    }
  }
  code = kvwFirst(code, kvwStop(1));
  kvwAnswer(answer, code);
  return 0;
}

/* ---- the points ---------------------------------------------------------------------- */

typedef enum { KILL_WRITE, NOSPACE_WRITE, EIO_WRITE, KILL_SYNC, EIO_SYNC, STRIKES } Strike;
static const char* kStrikeNames[STRIKES] = {"killed before write", "ENOSPC from write",
                                            "EIO once at write", "killed before force",
                                            "EIO at force"};

typedef struct {
  int append;   /* 1: the append of LOAD2, 0: the create of LOAD1 */
  int several;  /* 1: of three load cases in the run (LOAD1-LOAD3, LOAD2-LOAD4, LCX-LCZ) */
  int assembly; /* 1: the append of LCX (or LCX-LCZ) to the assembly */
  Strike strike;
  long n;     /* the write or force struck, from 1 */
  long group; /* the points of one write or force, which often leave the same files:
                 one worker runs them one after the other */
} Point;

/* The fault of POINT, or of a run never struck (POINT NULL): the forces answer at once. */
static Fault faultOf(const Point* point) {
  Fault f;
  memset(&f, 0, sizeof f);
  f.action = "kill";
  f.syncSkip = 1;
  if (point == NULL) return f;
  switch (point->strike) {
    case KILL_WRITE: f.at = point->n; break;
    case NOSPACE_WRITE: f.at = point->n; f.action = "ENOSPC"; break;
    case EIO_WRITE: f.at = point->n; f.action = "EIO"; f.once = 1; break;
    case KILL_SYNC: f.syncFailAt = point->n; f.syncKill = 1; break;
    default: f.syncFailAt = point->n; break;
  }
  return f;
}

/* Runs the session KIND of load case CASE in DIR under FAULT; answers its code, or -1000
   when it left none (killed), -2000 when it hung. */
static int32_t step(const char* dir, const char* kind, const char* loadCase, const Fault* fault) {
  return runSession("closesweep_host", dir, kind, loadCase, fault, STEP_SECONDS, NULL);
}

static void copyModel(const char* from, const char* to) { copyModelFiles(kModel, from, to); }

/* The files of the assembly and of its components, which its runs read (and lock). */
static void copyAssembly(const char* from, const char* to) {
  int k;
  copyModelFiles(kAssembly, from, to);
  for (k = 0; k < COMPONENTS; ++k) copyModelFiles(kComponents[k], from, to);
}

/* Builds the assembly of the components standing in DIR with the support step named by
   KVR_ASSEMBLY_BUILDER, which puts on the stream the component records that no record
   routine writes; 1 when it answers 0. */
static int buildAssembly(const char* dir) {
  const char* builder = getenv("KVR_ASSEMBLY_BUILDER");
  char* args[3 + COMPONENTS];
  StepEnd end;
  int k;
  if (builder == NULL || *builder == '\0') {
    printf("KVR_ASSEMBLY_BUILDER is not set\n");
    return 0;
  }
  args[0] = (char*)builder;
  args[1] = (char*)kAssembly;
  for (k = 0; k < COMPONENTS; ++k) args[2 + k] = (char*)kComponents[k];
  args[2 + COMPONENTS] = NULL;
  end = runStep(builder, args, NULL, dir, STEP_SECONDS);
  return end.exited && end.status == 0;
}

static int modelFileStands(const char* dir) {
  char path[1100];
  int k, any = 0;
  for (k = 0; k < 2; ++k) {
    snprintf(path, sizeof path, "%s/%s.%s", dir, kModel, k == 0 ? "M71" : "V71");
    any |= access(path, F_OK) == 0;
  }
  return any;
}

typedef struct {
  KvrWords load1Exact; /* LOAD1 as the base model holds it */
  KvrWords load1, load2, load3; /* by content, from runs never struck */
  KvrWords several[4]; /* LOAD1-LOAD4 by content, from the runs of three never struck */
  KvrWords lcaExact, lca; /* LCA as the assembly holds it, and by content */
  KvrWords lcx;           /* LCX by content, from the assembly's run of one never struck */
  KvrWords lcxyz[3];      /* LCX-LCZ by content, from its run of three never struck */
  KvrWords lcw;           /* LCW by content, appended after LCX */
} References;

/* ---- the states the points leave ---------------------------------------------------- */

/* A digest of the files of MODEL in DIR as the next runs read them, going on from H: their
   sizes and every word, but the dates and times that a run stamps (words 12-17 of page 1
   of either file, words 44-53 of the model record) and the lock word, of which only
   whether it is 0 counts. Points that leave the same digest leave files that the next
   runs take alike. */
static unsigned long long digestOf(const char* dir, const char* model,
                                   unsigned long long h) {
  int k;
  for (k = 0; k < 2; ++k) {
    char path[1100];
    long size = -1, w, words, page = 100;
    unsigned char* bytes;
    snprintf(path, sizeof path, "%s/%s.%s", dir, model, k == 0 ? "M71" : "V71");
    bytes = readAll(path, &size);
    if (bytes == NULL) size = -1;
    words = size > 0 ? size / 4 : 0;
    if (k == 1 && words >= 4) memcpy(&page, bytes + 12, 4);
    if (page < 8) page = 100;
    h = (h ^ (unsigned long long)size) * 1099511628211ull;
    for (w = 0; w < words; ++w) {
      int32_t v;
      long inPage = w % page + 1;
      memcpy(&v, bytes + 4 * w, 4);
      if (w < page && inPage >= 12 && inPage <= 17) v = 0;
      if (k == 0 && w == 17) v = v != 0;
      if (k == 0 && inPage >= 4 + 44 && inPage <= 4 + 53) {
        int32_t cls;
        memcpy(&cls, bytes + 4 * (w - inPage + 3), 4);
        if (cls == 103) v = 0;
      }
      h = (h ^ (unsigned long long)(uint32_t)v) * 1099511628211ull;
    }
    free(bytes);
  }
  return h;
}

static unsigned long long stateDigest(const char* dir) {
  return digestOf(dir, kModel, 1469598103934665603ull);
}

/* The digest of the assembly's files and of its components'. */
static unsigned long long assemblyDigest(const char* dir) {
  unsigned long long h = digestOf(dir, kAssembly, 1469598103934665603ull);
  int k;
  for (k = 0; k < COMPONENTS; ++k) h = digestOf(dir, kComponents[k], h);
  return h;
}

/* The answers of the append and the create done again over the state DIGEST, when a
   point has run them already: 1, else 0. */
static int knownState(unsigned long long digest, int32_t* appended, int32_t* created) {
  char path[256];
  int a = 0, c = 0, ok;
  FILE* f;
  snprintf(path, sizeof path, "%s/states/%016llx", kRoot, digest);
  f = fopen(path, "r");
  if (f == NULL) return 0;
  ok = fscanf(f, "%d %d", &a, &c) == 2;
  fclose(f);
  *appended = a;
  *created = c;
  return ok;
}

static void keepState(unsigned long long digest, int32_t appended, int32_t created) {
  char path[256], part[300];
  FILE* f;
  snprintf(path, sizeof path, "%s/states/%016llx", kRoot, digest);
  snprintf(part, sizeof part, "%s.%d", path, (int)getpid());
  f = fopen(part, "w");
  if (f == NULL) return;
  fprintf(f, "%d %d\n", (int)appended, (int)created);
  if (fclose(f) == 0) rename(part, path);
}

/* ---- checks of one point, in a worker ---------------------------------------------- */

static int gPassed = 0, gFailed = 0, gFollowed = 0;

static void check(int ok, const Point* p, const char* what) {
  if (ok) {
    ++gPassed;
  } else {
    ++gFailed;
    printf("FAILED %s%s%s, %s %ld: %s\n", p->assembly ? "assembly " : "",
           p->append ? "append" : "create", p->several ? " of three" : "",
           kStrikeNames[p->strike], p->n, what);
    fflush(stdout);
  }
}

/* What the model in DIR holds: whether a model record stands and every page it names is
   its own (WHOLE; WHY says what is not), and for each load case NAMES[k] the count in
   use, compared by content (or EXACT) with REFS[k]. */
typedef struct {
  int model, whole;
  char why[128];
  int inUse;
  int32_t counter;
} Standing;

static Standing standingOf(const char* dir, const char* model) {
  KvrModel m;
  Standing s;
  char base[1100];
  memset(&s, 0, sizeof s);
  snprintf(base, sizeof base, "%s/%s", dir, model);
  if (kvrOpenModel(base, &m)) {
    s.model = 1;
    s.whole = kvrModelWhole(&m, s.why, sizeof s.why);
    s.inUse = kvrLoadCasesInUse(&m);
    s.counter = kvrModelWord(&m, 15);
  }
  kvrCloseModel(&m);
  return s;
}

static Standing standing(const char* dir) { return standingOf(dir, kModel); }

/* The load case CASE of MODEL in DIR: 0 when it is not in use, 1 when it is once and its
   words (EXACT or by content) equal REF, -1 otherwise. */
static int caseOf(const char* dir, const char* model, const char* loadCase, int exact,
                  const KvrWords* ref) {
  KvrModel m;
  KvrLoadCase c;
  KvrWords w = {0};
  char base[1100];
  int n = 0;
  snprintf(base, sizeof base, "%s/%s", dir, model);
  if (kvrOpenModel(base, &m)) {
    n = kvrFindLoadCase(&m, loadCase, &c);
    if (n > 0) n = n == 1 && kvrLoadCaseWords(&m, &c, exact, &w) && kvrSameWords(&w, ref) ? 1 : -1;
  }
  kvrCloseModel(&m);
  kvrFreeWords(&w);
  return n;
}

static int caseAs(const char* dir, const char* loadCase, int exact, const KvrWords* ref) {
  return caseOf(dir, kModel, loadCase, exact, ref);
}

/* ---- three load cases in one run ------------------------------------------------- */

/* A load case a list may hold, and its words by content (NULL: any, read back whole). */
typedef struct {
  const char* name;
  const KvrWords* words;
} Known;

/* The load cases in use of MODEL in DIR, their names in list order joined by ", " into
   NAMES; each one of the COUNT load cases KNOWN, whole and equal in content to its words
   there (WHOLE 0 when one is not, and BROKEN, of N characters too when not NULL, names
   those as NAMES does).
   Answers how many; -1 when no model stands. */
static int listedOf(const char* dir, const char* model, const Known* known, int count,
                    char* names, size_t n, int* whole, char* broken) {
  KvrModel m;
  KvrLoadCase all[16];
  char base[1100];
  int listed = -1, k, j;
  names[0] = '\0';
  *whole = 1;
  if (broken != NULL) broken[0] = '\0';
  snprintf(base, sizeof base, "%s/%s", dir, model);
  if (kvrOpenModel(base, &m)) {
    int walked = kvrLoadCases(&m, all, 16);
    listed = 0;
    for (k = 0; k < walked && k < 16; ++k) {
      KvrWords w = {0};
      if (all[k].state <= 0) continue;
      snprintf(names + strlen(names), n - strlen(names), "%s%s", listed > 0 ? ", " : "",
               all[k].name);
      ++listed;
      for (j = 0; j < count && strcmp(known[j].name, all[k].name) != 0; ++j) {
      }
      if (j == count || !kvrLoadCaseWords(&m, &all[k], 0, &w) ||
          (known[j].words != NULL && !kvrSameWords(&w, known[j].words))) {
        if (broken != NULL) {
          snprintf(broken + strlen(broken), n - strlen(broken), "%s%s", *whole ? "" : ", ",
                   all[k].name);
        }
        *whole = 0;
      }
      kvrFreeWords(&w);
    }
  }
  kvrCloseModel(&m);
  if (broken != NULL && broken[0] == '\0') snprintf(broken, n, "none");
  return listed;
}

/* The load cases in use of the model in DIR as listedOf lists them, LOAD1-LOAD4 known as
   the runs of three never struck wrote them. */
static int listed(const char* dir, const References* r, char* names, size_t n, int* whole) {
  const Known known[4] = {{"LOAD1", &r->several[0]}, {"LOAD2", &r->several[1]},
                          {"LOAD3", &r->several[2]}, {"LOAD4", &r->several[3]}};
  return listedOf(dir, kModel, known, 4, names, n, whole, NULL);
}

/* A writer that knows the list alone adds OLDLC to a copy of the files of MODEL in DIR:
   its walk then reads the load cases LISTED (those the files list, before the run or
   all of the run's) and OLDLC behind them, nothing of a run that did not finish; the
   load cases listed before stay whole, as the COUNT load cases KNOWN are (OLDLC without
   results), and every page the model names stays its own. */
static void oldWriterCheck(const Point* p, const char* dir, const char* model,
                           const char* listed, const Known* known, int count) {
  Known all[8];
  char base[1100], names[160], broken[160], want[160], what[600], why[128];
  int added, whole = 0, modelWhole = 0, k;
  KvrModel m;
  for (k = 0; k < count && k < 7; ++k) all[k] = known[k];
  all[k].name = "OLDLC";
  all[k].words = NULL;
  if (p->assembly) {
    copyAssembly(dir, in(dir, "o"));
  } else {
    copyModelFiles(model, dir, in(dir, "o"));
  }
  snprintf(base, sizeof base, "%s/o/%s", dir, model);
  added = kvrOldAppend(base, "OLDLC");
  names[0] = broken[0] = why[0] = '\0';
  memset(&m, 0, sizeof m);
  if (added) listedOf(in(dir, "o"), model, all, k + 1, names, sizeof names, &whole, broken);
  if (added && kvrOpenModel(base, &m)) modelWhole = kvrModelWhole(&m, why, sizeof why);
  kvrCloseModel(&m);
  snprintf(want, sizeof want, "%s, OLDLC", listed);
  snprintf(what, sizeof what,
           "a writer that knows the list alone adds OLDLC behind %s and lists nothing more, "
           "each whole (it lists %s; %s not whole; %s)",
           listed, added ? names : "nothing: it could not add", broken,
           modelWhole ? "every page its own" : why);
  check(added && strcmp(names, want) == 0 && whole && modelWhole, p, what);
}

/* A point of a run of three load cases: the create of LOAD1-LOAD3, or the append of
   LOAD2-LOAD4 to the base model. The files left list exactly the load cases before the
   run or all of the run's, each whole, and a failure's line says which. Then, each on a
   copy of its own: the same run sent again, and the other kind of run (an append of
   LOAD4 after the create; the create after the append). */
static void runSeveralPoint(const Point* p, const References* r) {
  static const char* kBefore[2] = {"", "LOAD1"};
  static const char* kAfter[2] = {"LOAD1, LOAD2, LOAD3", "LOAD1, LOAD2, LOAD3, LOAD4"};
  static const char* kStand[2] = {"the model and its load cases LOAD1, LOAD2, LOAD3 stand in it",
                                  "its load cases LOAD2, LOAD3, LOAD4 stand in it"};
  static const char* kNotListed[2] = {"load cases LOAD1, LOAD2, LOAD3 are not listed in it",
                                      "load cases LOAD2, LOAD3, LOAD4 are not listed in it"};
  const int a = p->append;
  const char* kind = a ? "append3" : "create3";
  const char* first = a ? "LOAD2" : "LOAD1";
  const Fault fault = faultOf(p);
  const Fault clean = faultOf(NULL);
  char dir[256], msg[1100], names[128];
  int32_t code, again = 0, other = 0;
  int count, whole, stands, known;
  unsigned long long digest;
  Standing s;
  snprintf(dir, sizeof dir, "%s/%c3%d-%03ld", kRoot, a ? 'a' : 'c', (int)p->strike, p->n);
  removeDir(dir);
  if (a) {
    copyModel(in(kRoot, "base"), dir);
  } else {
    mkdir(dir, 0755);
  }
  code = step(dir, kind, first, &fault);
  check(code != -2000, p, "the run of three returns or is killed, never hangs");
  check((p->strike == KILL_WRITE || p->strike == KILL_SYNC) ? code == -1000 : code == 299, p,
        "a killed run of three leaves no answer, a failed one answers 299");

  s = standing(dir);
  check(!s.model || s.whole, p, s.why[0] != '\0' ? s.why : "every page the model names is its own");
  count = listed(dir, r, names, sizeof names, &whole);
  stands = strcmp(names, kAfter[a]) == 0;
  check(whole, p, "every load case listed is whole");
  check(stands || strcmp(names, kBefore[a]) == 0, p,
        "the list holds the load cases before the run or all of the run's");
  if (a) check(caseAs(dir, "LOAD1", 1, &r->load1Exact) == 1, p, "LOAD1 word for word as before");
  if (s.model && s.whole) check(s.counter >= count, p, "the counter counts every load case listed");
  snprintf(msg, sizeof msg, "%s/%s_%s.msg", dir, kind, first);
  if (code == 299 && (a || fileHas(msg, "DBCLOS: "))) {
    check(fileHas(msg, stands ? kStand[a] : kNotListed[a]), p,
          "the close's 299 line says which load cases stand");
  }
  if (code == 299) {
    check(!stands || fileHas(msg, kStand[a]), p, "a failed run whose load cases stand says so");
  }
  if (a) {
    const Known known[4] = {{"LOAD1", &r->several[0]}, {"LOAD2", &r->several[1]},
                            {"LOAD3", &r->several[2]}, {"LOAD4", &r->several[3]}};
    oldWriterCheck(p, dir, kModel, stands ? kAfter[1] : kBefore[1], known, 4);
  }

  digest = stateDigest(dir) ^ (a ? 0x9e3779b97f4a7c15ull : 0x7f4a7c159e3779b9ull);
  known = knownState(digest, &again, &other);
  if (!known) {
    ++gFollowed;
    copyModel(dir, in(dir, "a"));
    copyModel(dir, in(dir, "c"));
    again = step(in(dir, "a"), kind, first, &clean);
    other = a ? step(in(dir, "c"), "create3", "LOAD1", &clean)
              : step(in(dir, "c"), "append", "LOAD4", &clean);
  }
  if (a) {
    check(again == (stands ? 235 : 0), p,
          "the append sent again stores what the failure dropped, and only that (235)");
    check(other == 38, p, "a create over the model is refused 38");
  } else if (stands) {
    check(again == 38 && other == 0, p,
          "over the model finished the create again is refused 38 and an append answers 0");
  } else {
    check(again == 0 && other == (modelFileStands(dir) ? 35 : 37), p,
          "over a create never finished the create again answers 0 and an append is refused");
  }
  if (!known) {
    const char* agained = in(dir, "a");
    s = standing(agained);
    count = listed(agained, r, names, sizeof names, &whole);
    check(s.model && s.whole && whole, p, "the run sent again leaves its model whole");
    check(strcmp(names, kAfter[a]) == 0, p, "the run sent again lists all of the run's load cases");
    check(s.counter == count, p, "and counts them");
    if (!a && stands) {
      const char* appended = in(dir, "c");
      s = standing(appended);
      count = listed(appended, r, names, sizeof names, &whole);
      check(s.model && s.whole && whole && strcmp(names, kAfter[1]) == 0 && s.counter == 4, p,
            "the append of LOAD4 lists and counts four load cases, whole");
    }
  }
  if (gFailed == 0) removeDir(dir);
  if (gFailed == 0 && !known) keepState(digest, again, other);
}

/* The lines of the message file PATH that answer a code (" DI" and the code), joined by
   " | " into OUT (N characters); "none" when there are none. */
static void errorLines(const char* path, char* out, size_t n) {
  char line[512];
  FILE* f = fopen(path, "r");
  snprintf(out, n, "none");
  if (f == NULL) return;
  out[0] = '\0';
  while (fgets(line, sizeof line, f) != NULL) {
    size_t used = strlen(out);
    if (strncmp(line, " DI", 3) != 0 || line[3] < '0' || line[3] > '9') continue;
    line[strcspn(line, "\n")] = '\0';
    snprintf(out + used, n - used, "%s%s", used > 0 ? " | " : "", line + 1);
  }
  fclose(f);
  if (out[0] == '\0') snprintf(out, n, "none");
}

/* A point of an append to the assembly, which holds LCA: of LCX, or of LCX, LCY and LCZ
   in one run. Each dll_dilim of their results walks the components, opening their
   databases in turn and the assembly's again. The files left list LCA alone or LCA and
   all of the run's load cases, each whole with its results (equal in content to one of a
   run never struck), LCA word for word as before; a failure's line says that the run's
   load cases stand exactly when they do. Then, each on a copy of its own: the same run
   sent again stores what the failure dropped (235 only where all stand), an append of LCW
   answers 0 and lists it behind them, and a writer that knows the list alone adds its
   load case behind them too. */
static void runAssemblyPoint(const Point* p, const References* r) {
  const int three = p->several;
  const char* kind = three ? "asm3" : "asm";
  const char* after = three ? "LCA, LCX, LCY, LCZ" : "LCA, LCX";
  const char* standLine = three ? "its load cases LCX, LCY, LCZ stand in it"
                                : "its load case LCX stand in it";
  const Known cases[5] = {{"LCA", &r->lca},
                          {"LCX", three ? &r->lcxyz[0] : &r->lcx},
                          {"LCY", &r->lcxyz[1]},
                          {"LCZ", &r->lcxyz[2]},
                          {"LCW", &r->lcw}};
  const Fault fault = faultOf(p);
  const Fault clean = faultOf(NULL);
  char dir[256], msg[1100], names[128], broken[128], want[160], what[1200], lines[400];
  int32_t code, again = 0, other = 0;
  int count, whole, stands, cached;
  unsigned long long digest;
  Standing s;
  snprintf(dir, sizeof dir, "%s/x%d%d-%03ld", kRoot, three ? 3 : 1, (int)p->strike, p->n);
  removeDir(dir);
  copyAssembly(in(kRoot, "asmbase"), dir);
  code = step(dir, kind, "LCX", &fault);
  check(code != -2000, p, "the run returns or is killed, never hangs");
  check((p->strike == KILL_WRITE || p->strike == KILL_SYNC) ? code == -1000 : code == 299, p,
        "a killed run leaves no answer, a failed one answers 299");

  s = standingOf(dir, kAssembly);
  check(s.model && s.whole, p,
        s.why[0] != '\0' ? s.why : "the assembly stands, every page it names its own");
  count = listedOf(dir, kAssembly, cases, three ? 4 : 2, names, sizeof names, &whole, broken);
  stands = strcmp(names, after) == 0;
  snprintf(what, sizeof what,
           "the list holds LCA alone or LCA and all of the run's load cases (it holds %s)", names);
  check(stands || strcmp(names, "LCA") == 0, p, what);
  snprintf(what, sizeof what,
           "every load case listed is whole, its results as a run never struck writes them (%s "
           "not)",
           broken);
  check(whole, p, what);
  check(caseOf(dir, kAssembly, "LCA", 1, &r->lcaExact) == 1, p, "LCA word for word as before");
  if (s.model && s.whole) check(s.counter >= count, p, "the counter counts every load case listed");
  snprintf(msg, sizeof msg, "%s/%s_LCX.msg", dir, kind);
  if (code == 299) {
    errorLines(msg, lines, sizeof lines);
    snprintf(what, sizeof what,
             "the 299 line says that the run's load cases stand exactly when they do (%s listed; "
             "it says: %s)",
             names, lines);
    check(fileHas(msg, standLine) == stands && (stands || !fileHas(msg, "stand in it")), p, what);
    /* A failure in a component's files (its lock word's page): the line names the
       assembly's file too, in which the run's load cases are not listed. */
    if (fileHas(msg, "C1.M71") || fileHas(msg, "C2.M71") || fileHas(msg, "C1.V71") ||
        fileHas(msg, "C2.V71")) {
      snprintf(what, sizeof what,
               "a component's failure says that the run's load cases are not listed in the "
               "assembly and that the run sent again stores them (it says: %s)",
               lines);
      check(!stands && fileHas(msg, "; the run's load case") &&
                fileHas(msg, " not listed in ASM.M71: sent again, "),
            p, what);
    }
  }
  oldWriterCheck(p, dir, kAssembly, stands ? after : "LCA", cases, three ? 4 : 2);

  digest = assemblyDigest(dir) ^ (three ? 0x51ed270b27e3f1c9ull : 0x27e3f1c951ed270bull);
  cached = knownState(digest, &again, &other);
  if (!cached) {
    ++gFollowed;
    copyAssembly(dir, in(dir, "a"));
    copyAssembly(dir, in(dir, "w"));
    again = step(in(dir, "a"), kind, "LCX", &clean);
    other = step(in(dir, "w"), "asm", "LCW", &clean);
  }
  snprintf(msg, sizeof msg, "%s/a/%s_LCX.msg", dir, kind);
  errorLines(msg, lines, sizeof lines);
  snprintf(what, sizeof what,
           "the run sent again over %s stores what the failure dropped, and only that (235): "
           "it answers %d (%s)",
           names, (int)again, cached ? "answered before" : lines);
  check(again == (stands ? 235 : 0), p, what);
  snprintf(msg, sizeof msg, "%s/w/asm_LCW.msg", dir);
  errorLines(msg, lines, sizeof lines);
  snprintf(what, sizeof what, "an append of LCW over %s answers 0: it answers %d (%s)", names,
           (int)other, cached ? "answered before" : lines);
  check(other == 0, p, what);
  if (!cached) {
    const char* agained = in(dir, "a");
    const char* appended = in(dir, "w");
    s = standingOf(agained, kAssembly);
    count = listedOf(agained, kAssembly, cases, three ? 4 : 2, names, sizeof names, &whole,
                     broken);
    snprintf(what, sizeof what,
             "the run sent again lists LCA and all of the run's load cases, whole, and counts them "
             "(it lists %s, %s not whole; counted %d)",
             names, broken, (int)s.counter);
    check(s.model && s.whole && whole && strcmp(names, after) == 0 && s.counter == count, p, what);
    s = standingOf(appended, kAssembly);
    count = listedOf(appended, kAssembly, cases, 5, names, sizeof names, &whole, broken);
    snprintf(want, sizeof want, "%s, LCW", stands ? after : "LCA");
    snprintf(what, sizeof what,
             "the append of LCW lists %s, whole, and counts them (it lists %s, %s not whole; "
             "counted %d)",
             want, names, broken, (int)s.counter);
    check(s.model && s.whole && whole && strcmp(names, want) == 0 && s.counter == count, p, what);
  }
  if (gFailed == 0) removeDir(dir);
  if (gFailed == 0 && !cached) keepState(digest, again, other);
}

static void runPoint(const Point* p, const References* r) {
  char dir[256], msg[1100], line[200];
  const char* kind = p->append ? "append" : "create";
  const char* runCase = p->append ? "LOAD2" : "LOAD1";
  const KvrWords* runRef = p->append ? &r->load2 : &r->load1;
  const Fault fault = faultOf(p);
  const Fault clean = faultOf(NULL);
  int32_t code, appended = 0, created = 0;
  int stands, files, known;
  unsigned long long digest;
  Standing s;
  if (p->assembly) {
    runAssemblyPoint(p, r);
    return;
  }
  if (p->several) {
    runSeveralPoint(p, r);
    return;
  }
  snprintf(dir, sizeof dir, "%s/%c%d-%03ld", kRoot, p->append ? 'a' : 'c', (int)p->strike, p->n);
  removeDir(dir);
  if (p->append) {
    copyModel(in(kRoot, "base"), dir);
  } else {
    mkdir(dir, 0755);
  }
  code = step(dir, kind, runCase, &fault);
  check(code != -2000, p, "the run returns or is killed, never hangs");
  check((p->strike == KILL_WRITE || p->strike == KILL_SYNC) ? code == -1000 : code == 299, p,
        "a killed run leaves no answer, a failed one answers 299");

  /* The files the run left, read back. */
  s = standing(dir);
  check(!s.model || s.whole, p, s.why[0] != '\0' ? s.why : "every page the model names is its own");
  stands = caseAs(dir, runCase, 0, runRef);
  check(stands >= 0, p, "the run's load case stands whole or not at all");
  snprintf(msg, sizeof msg, "%s/%s_%s.msg", dir, kind, runCase);
  snprintf(line, sizeof line, "load case %s stand in it", runCase);
  if (code > 0) {
    check((stands == 1) == fileHas(msg, line), p,
          "the failure's line says that the load case stands exactly when it does");
  }
  if (p->append) {
    check(caseAs(dir, "LOAD1", 1, &r->load1Exact) == 1, p, "LOAD1 word for word as before");
  }
  if (s.model && s.whole) {
    check(s.counter >= s.inUse, p, "the model record counts every load case in use");
  }
  stands = p->append || stands == 1;

  /* An append and a create again, each on a copy of its own: run once for the files of
     each state (gFollowed counts them). */
  files = modelFileStands(dir);
  digest = stateDigest(dir);
  known = knownState(digest, &appended, &created);
  if (!known) {
    ++gFollowed;
    copyModel(dir, in(dir, "a"));
    copyModel(dir, in(dir, "c"));
    appended = step(in(dir, "a"), "append", "LOAD3", &clean);
    created = step(in(dir, "c"), "create", "LOAD1", &clean);
  }
  check(appended == 0 || created == 0, p, "never both refused");
  check(appended != 0 || created != 0, p, "never both admitted");
  if (stands) {
    check(appended == 0 && created == 38, p,
          "over a load case standing the append answers 0 and the create is refused 38");
  } else if (files) {
    check(appended == 35 && created == 0, p,
          "over a create never finished the append is refused 35 and the create answers 0");
  } else {
    check(appended == 37 && created == 0, p,
          "with no file of the model the append is refused 37 and the create answers 0");
  }
  if (known) {
    if (gFailed == 0) removeDir(dir);
    return;
  }
  if (!stands && files) {
    snprintf(msg, sizeof msg, "%s/a/append_LOAD3.msg", dir);
    check(fileHas(msg, "THE MODEL'S CREATE DID NOT FINISH: CREATE IT AGAIN (IOPCOD 1)"), p,
          "the refused append says that the create did not finish and how to clear it");
    snprintf(msg, sizeof msg, "%s/c/create_LOAD1.msg", dir);
    check(fileHas(msg, "FILES OF A MODEL NEVER FINISHED REPLACED"), p,
          "the create done again says that it replaced the files");
  }

  /* The run admitted leaves a whole model. */
  if (appended == 0) {
    const char* a = in(dir, "a");
    s = standing(a);
    check(s.model && s.whole, p, "the append leaves every page its model names its own");
    check(caseAs(a, "LOAD3", 0, &r->load3) == 1, p, "the append's LOAD3 listed once, whole");
    check(caseAs(a, "LOAD1", 0, &r->load1) == 1, p, "LOAD1 listed once, whole, beside it");
    if (p->append) {
      check(caseAs(a, "LOAD2", 0, &r->load2) >= 0, p, "LOAD2 whole or not at all beside it");
    }
    check(s.counter == s.inUse, p, "the load cases in use counted");
  }
  if (created == 0) {
    const char* c = in(dir, "c");
    s = standing(c);
    check(s.model && s.whole, p, "the create leaves every page its model names its own");
    check(caseAs(c, "LOAD1", 0, &r->load1) == 1 && s.inUse == 1 && s.counter == 1, p,
          "the create's LOAD1 listed once, whole, and counted");
  }
  if (gFailed == 0) removeDir(dir);
  if (gFailed == 0) keepState(digest, appended, created);
}

/* ---- the sweep -------------------------------------------------------------------- */

/* Runs POINTS (COUNT of them) in a worker process per core (2 to MAX_WORKERS); adds their
   counts of checks. */
static void sweep(const Point* points, long count, const References* r) {
  pid_t pids[MAX_WORKERS];
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int workers = cores < 2 ? 2 : cores > MAX_WORKERS ? MAX_WORKERS : (int)cores;
  int w;
  fflush(NULL);
  for (w = 0; w < workers; ++w) {
    pids[w] = fork();
    if (pids[w] == 0) {
      long n;
      FILE* f;
      gPassed = gFailed = 0;
      char name[64];
      for (n = 0; n < count; ++n) {
        if (points[n].group % workers == w) runPoint(&points[n], r);
      }
      snprintf(name, sizeof name, "%s/worker%d.txt", kRoot, w);
      f = fopen(name, "w");
      if (f != NULL) {
        fprintf(f, "%d %d %d\n", gPassed, gFailed, gFollowed);
        fclose(f);
      }
      fflush(NULL);
      _exit(0);
    }
  }
  for (w = 0; w < workers; ++w) {
    char name[64];
    int p = 0, q = 1, followed = 0;
    FILE* f;
    if (pids[w] > 0) waitpid(pids[w], NULL, 0);
    snprintf(name, sizeof name, "%s/worker%d.txt", kRoot, w);
    f = fopen(name, "r");
    if (f == NULL || fscanf(f, "%d %d %d", &p, &q, &followed) != 3) {
      printf("FAILED worker %d left no counts\n", w);
      p = 0;
      q = 1;
    }
    if (f != NULL) fclose(f);
    passed += p;
    failed += q;
    gFollowed += followed;
  }
}

/* The points of the run counted in DIR (its writes and forces) into POINTS from AT on;
   answers the new count. AFTER_WRITES and AFTER_SYNCS: the writes and forces before the
   run's dll_distp (0: no mark), whose later writes are struck every one, three ways each,
   thinned or not: the writes of a close are each of a kind of their own. BEFORE_WAYS: the
   writes before the mark not struck (0, and the forces before it neither), each struck one
   way, the three ways in turn (1: the many writes of a long run, of few kinds), or three
   ways (3). SEVERAL: of the run of three load cases; ASSEMBLY: of an append to the
   assembly. */
static long pointsOf(int append, int several, int assembly, const char* dir, long writes,
                     long syncs, long afterWrites, long afterSyncs, int beforeWays,
                     Point* points, long at) {
  static long group = 0;
  long* chosen = (long*)malloc((size_t)(writes > 0 ? writes : 1) * sizeof(long));
  long n = 0, k, before = 0;
  const char* stride = getenv("KVR_SWEEP_STRIDE");
  if (chosen != NULL && beforeWays > 0) {
    const long all = sweepPoints(in(dir, "writes.log"), writes, chosen);
    for (k = 0; k < all; ++k) {
      if (afterWrites <= 0 || chosen[k] <= afterWrites) chosen[n++] = chosen[k];
    }
  }
  before = n;
  if (chosen != NULL && afterWrites > 0) {
    for (k = afterWrites + 1; k <= writes; ++k) chosen[n++] = k;
  }
  /* Where the sweep is thinned (a build whose processes take long), each write chosen
     is struck one way, the three ways in turn. */
  const int thinned = stride != NULL && atol(stride) > 1;
  int strike;
  for (k = 0; k < n; ++k) {
    const int oneWay = thinned || (k < before && beforeWays == 1);
    for (strike = KILL_WRITE; strike <= EIO_WRITE; ++strike) {
      Point p;
      if (oneWay && strike != (int)(k % 3)) continue;
      p.append = append;
      p.several = several;
      p.assembly = assembly;
      p.strike = (Strike)strike;
      p.n = chosen[k];
      p.group = group;
      points[at++] = p;
    }
    ++group;
  }
  for (k = beforeWays > 0 ? 1 : afterSyncs + 1; k <= syncs; ++k) {
    for (strike = KILL_SYNC; strike <= EIO_SYNC; ++strike) {
      Point p;
      p.append = append;
      p.several = several;
      p.assembly = assembly;
      p.strike = (Strike)strike;
      p.n = k;
      p.group = group;
      points[at++] = p;
    }
    ++group;
  }
  free(chosen);
  return at;
}

/* Runs session KIND of CASE in DIR never struck, counting its writes and forces into
   WRITES and SYNCS, and those before its dll_distp into BEFORE_WRITES and BEFORE_SYNCS
   (when not NULL); answers its code. */
static int32_t counted(const char* dir, const char* kind, const char* loadCase, long* writes,
                       long* syncs, long* beforeWrites, long* beforeSyncs) {
  Fault counting = faultOf(NULL);
  char countFile[1100], syncFile[1100];
  int32_t code;
  counting.countFile = "count.txt";
  counting.logFile = "writes.log";
  counting.syncCountFile = "syncs.txt";
  setenv("KVR_CLOSE_MARK", "mark.txt", 1);
  code = step(dir, kind, loadCase, &counting);
  unsetenv("KVR_CLOSE_MARK");
  if (beforeWrites != NULL && beforeSyncs != NULL) {
    FILE* f = fopen(in(dir, "mark.txt"), "r");
    *beforeWrites = *beforeSyncs = -1;
    if (f == NULL || fscanf(f, "%ld %ld", beforeWrites, beforeSyncs) != 2) {
      *beforeWrites = *beforeSyncs = -1;
    }
    if (f != NULL) fclose(f);
  }
  snprintf(countFile, sizeof countFile, "%s", in(dir, "count.txt"));
  snprintf(syncFile, sizeof syncFile, "%s", in(dir, "syncs.txt"));
  *writes = readFaultCount(countFile);
  *syncs = readFaultCount(syncFile);
  return code;
}

int main(int argc, char** argv) {
  References r;
  const Fault clean = faultOf(NULL);
  long appendWrites = 0, appendSyncs = 0, createWrites = 0, createSyncs = 0, count = 0;
  long create3Writes = 0, create3Syncs = 0, create3From = 0, create3SyncsFrom = 0;
  long append3Writes = 0, append3Syncs = 0, append3From = 0, append3SyncsFrom = 0;
  long asm1Writes = 0, asm1Syncs = 0, asm3Writes = 0, asm3Syncs = 0, asm3From = 0;
  long asm3SyncsFrom = 0;
  int k;
  Point* points;
  if (argc == 4) return session(argv[1], argv[2], argv[3]);
  memset(&r, 0, sizeof r);
  removeDir(kRoot);
  mkdir(kRoot, 0755);

  /* The base model, the references, and the writes and forces of each run. */
  mkdir(in(kRoot, "base"), 0755);
  expect(step(in(kRoot, "base"), "create", "LOAD1", &clean) == 0, "the base model");
  {
    KvrModel m;
    KvrLoadCase c;
    char base[1100];
    snprintf(base, sizeof base, "%s/base/%s", kRoot, kModel);
    if (kvrOpenModel(base, &m) && kvrFindLoadCase(&m, "LOAD1", &c) == 1) {
      kvrLoadCaseWords(&m, &c, 1, &r.load1Exact);
      kvrLoadCaseWords(&m, &c, 0, &r.load1);
    }
    kvrCloseModel(&m);
  }
  expect(r.load1.n > 0 && r.load1Exact.n > 0, "LOAD1 of the base model");
  copyModel(in(kRoot, "base"), in(kRoot, "aref"));
  expect(counted(in(kRoot, "aref"), "append", "LOAD2", &appendWrites, &appendSyncs, NULL, NULL) ==
             0,
         "the counted append");
  expect(step(in(kRoot, "aref"), "append", "LOAD3", &clean) == 0, "the reference LOAD3");
  {
    KvrModel m;
    KvrLoadCase c;
    char base[1100];
    snprintf(base, sizeof base, "%s/aref/%s", kRoot, kModel);
    if (kvrOpenModel(base, &m)) {
      if (kvrFindLoadCase(&m, "LOAD2", &c) == 1) kvrLoadCaseWords(&m, &c, 0, &r.load2);
      if (kvrFindLoadCase(&m, "LOAD3", &c) == 1) kvrLoadCaseWords(&m, &c, 0, &r.load3);
    }
    kvrCloseModel(&m);
  }
  expect(r.load2.n > 0 && r.load3.n > 0, "LOAD2 and LOAD3 by content");
  mkdir(in(kRoot, "cref"), 0755);
  expect(counted(in(kRoot, "cref"), "create", "LOAD1", &createWrites, &createSyncs, NULL, NULL) ==
             0,
         "the counted create");
  printf("create: %ld writes, %ld forces; append: %ld writes, %ld forces\n", createWrites,
         createSyncs, appendWrites, appendSyncs);
  expect(appendWrites > 5 && createWrites > appendWrites && appendSyncs >= 2 && createSyncs >= 2,
         "runs of several writes and forces");

  /* The runs of three load cases: their references, and the writes and forces of their
     dll_distp (for the create, its display build and its close; for the append, its
     close), which their points strike. */
  mkdir(in(kRoot, "c3ref"), 0755);
  expect(counted(in(kRoot, "c3ref"), "create3", "LOAD1", &create3Writes, &create3Syncs,
                 &create3From, &create3SyncsFrom) == 0,
         "the counted create of three load cases");
  copyModel(in(kRoot, "base"), in(kRoot, "a3ref"));
  expect(counted(in(kRoot, "a3ref"), "append3", "LOAD2", &append3Writes, &append3Syncs,
                 &append3From, &append3SyncsFrom) == 0,
         "the counted append of three load cases");
  {
    KvrModel m;
    KvrLoadCase c;
    char base[1100], name[8];
    int k;
    for (k = 0; k < 4; ++k) {
      snprintf(base, sizeof base, "%s/%s/%s", kRoot, k == 0 ? "c3ref" : "a3ref", kModel);
      snprintf(name, sizeof name, "LOAD%d", k + 1);
      if (kvrOpenModel(base, &m) && kvrFindLoadCase(&m, name, &c) == 1) {
        kvrLoadCaseWords(&m, &c, 0, &r.several[k]);
      }
      kvrCloseModel(&m);
      expect(r.several[k].n > 0, "the load cases of the runs of three by content");
    }
  }
  printf("create of three: %ld writes, %ld forces from its dll_distp on; append of three: %ld "
         "writes, %ld forces from its dll_distp on\n",
         create3Writes - create3From, create3Syncs - create3SyncsFrom,
         append3Writes - append3From, append3Syncs - append3SyncsFrom);
  expect(create3From > 0 && create3Writes > create3From && append3From > 0 &&
             append3Writes > append3From && append3Syncs > append3SyncsFrom &&
             append3SyncsFrom >= 0,
         "runs of three whose dll_distp writes and forces");

  /* The assembly of the plates C1 and C2, built by the support step, holding LCA; the
     references of the appends to it, and their writes and forces, all of which their
     points strike. */
  {
    const char* base = in(kRoot, "asmbase");
    mkdir(base, 0755);
    for (k = 0; k < COMPONENTS; ++k) {
      expect(step(base, "component", kComponents[k], &clean) == 0, "a component of the assembly");
    }
    expect(buildAssembly(base), "the assembly of the components built");
    expect(step(base, "asm", "LCA", &clean) == 0, "LCA appended to the assembly");
  }
  if (failed == 0) {
    KvrModel m;
    KvrLoadCase c;
    char base[1100];
    static const char* kThree[3] = {"LCX", "LCY", "LCZ"};
    snprintf(base, sizeof base, "%s/asmbase/%s", kRoot, kAssembly);
    if (kvrOpenModel(base, &m) && kvrFindLoadCase(&m, "LCA", &c) == 1) {
      kvrLoadCaseWords(&m, &c, 1, &r.lcaExact);
      kvrLoadCaseWords(&m, &c, 0, &r.lca);
    }
    kvrCloseModel(&m);
    copyAssembly(in(kRoot, "asmbase"), in(kRoot, "x1ref"));
    expect(counted(in(kRoot, "x1ref"), "asm", "LCX", &asm1Writes, &asm1Syncs, NULL, NULL) == 0,
           "the counted append of LCX to the assembly");
    expect(step(in(kRoot, "x1ref"), "asm", "LCW", &clean) == 0, "the reference LCW");
    snprintf(base, sizeof base, "%s/x1ref/%s", kRoot, kAssembly);
    if (kvrOpenModel(base, &m)) {
      if (kvrFindLoadCase(&m, "LCX", &c) == 1) kvrLoadCaseWords(&m, &c, 0, &r.lcx);
      if (kvrFindLoadCase(&m, "LCW", &c) == 1) kvrLoadCaseWords(&m, &c, 0, &r.lcw);
    }
    kvrCloseModel(&m);
    copyAssembly(in(kRoot, "asmbase"), in(kRoot, "x3ref"));
    expect(counted(in(kRoot, "x3ref"), "asm3", "LCX", &asm3Writes, &asm3Syncs, &asm3From,
                   &asm3SyncsFrom) == 0,
           "the counted append of LCX, LCY and LCZ to the assembly");
    snprintf(base, sizeof base, "%s/x3ref/%s", kRoot, kAssembly);
    if (kvrOpenModel(base, &m)) {
      for (k = 0; k < 3; ++k) {
        if (kvrFindLoadCase(&m, kThree[k], &c) == 1) kvrLoadCaseWords(&m, &c, 0, &r.lcxyz[k]);
      }
    }
    kvrCloseModel(&m);
    expect(r.lca.n > 0 && r.lcaExact.n > 0 && r.lcx.n > 0 && r.lcw.n > 0 && r.lcxyz[0].n > 0 &&
               r.lcxyz[1].n > 0 && r.lcxyz[2].n > 0,
           "the assembly's load cases by content");
    printf("assembly append of one: %ld writes, %ld forces; of three: %ld writes, %ld forces, "
           "%ld and %ld of them from its dll_distp on\n",
           asm1Writes, asm1Syncs, asm3Writes, asm3Syncs, asm3Writes - asm3From,
           asm3Syncs - asm3SyncsFrom);
    expect(asm3From > 0 && asm3Writes > asm3From, "an append of three to the assembly whose "
           "dll_distp writes");

    /* The components' files are only read: the append writes their lock words and forces
       nothing to them. */
    {
      Fault components = faultOf(NULL);
      long writes, forces;
      components.match = "C1.M71,C1.V71,C2.M71,C2.V71";
      components.countFile = "components.count";
      components.syncCountFile = "components.syncs";
      copyAssembly(in(kRoot, "asmbase"), in(kRoot, "xcomp"));
      expect(step(in(kRoot, "xcomp"), "asm", "LCX", &components) == 0,
             "the append of LCX to the assembly, its components' files watched");
      writes = readFaultCount(in(in(kRoot, "xcomp"), "components.count"));
      forces = readFaultCount(in(in(kRoot, "xcomp"), "components.syncs"));
      printf("the append to the assembly: %ld writes, %ld forces of its components' files\n",
             writes, forces < 0 ? 0 : forces);
      expect(writes > 0 && forces <= 0,
             "an append to the assembly opens its components and forces nothing to them");
    }
    /* A component whose files are gone: the append is refused 226, its line naming it. */
    for (k = 0; k < COMPONENTS; ++k) {
      char dir[256], path[1100], value[32];
      int32_t code;
      snprintf(dir, sizeof dir, "%s/gone%s", kRoot, kComponents[k]);
      removeDir(dir);
      copyAssembly(in(kRoot, "asmbase"), dir);
      snprintf(path, sizeof path, "%s/%s.M71", dir, kComponents[k]);
      remove(path);
      snprintf(path, sizeof path, "%s/%s.V71", dir, kComponents[k]);
      remove(path);
      code = step(dir, "asm", "LCX", &clean);
      snprintf(path, sizeof path, "%s/asm_LCX.msg", dir);
      snprintf(value, sizeof value, ": (%-20s)", kComponents[k]);
      printf("the append without %s answers %d\n", kComponents[k], (int)code);
      expect(code == 226 &&
                 linesWith(path, " DI226 : DILIM : ASSEMBLY COMPONENT NOT FOUND") == 1 &&
                 fileHas(path, value),
             "an append to an assembly whose component's files are gone is refused 226, "
             "naming the component");
    }
  }

  points = (Point*)malloc((size_t)(3 * (appendWrites + createWrites + create3Writes +
                                        append3Writes + asm1Writes + asm3Writes) +
                                   2 * (appendSyncs + createSyncs + create3Syncs + append3Syncs +
                                        asm1Syncs + asm3Syncs) +
                                   1) *
                          sizeof(Point));
  if (failed == 0 && points != NULL) {
    count = pointsOf(0, 0, 0, in(kRoot, "cref"), createWrites, createSyncs, 0, 0, 3, points, 0);
    count = pointsOf(1, 0, 0, in(kRoot, "aref"), appendWrites, appendSyncs, 0, 0, 3, points,
                     count);
    count = pointsOf(0, 1, 0, in(kRoot, "c3ref"), create3Writes, create3Syncs, create3From,
                     create3SyncsFrom, 0, points, count);
    count = pointsOf(1, 1, 0, in(kRoot, "a3ref"), append3Writes, append3Syncs, append3From,
                     append3SyncsFrom, 0, points, count);
    /* The append of one to the assembly struck every way at every write; that of three,
       whose dll_dilim write what the first one's does three times over, every write of
       its dll_distp so, each one before it one way. */
    count = pointsOf(1, 0, 1, in(kRoot, "x1ref"), asm1Writes, asm1Syncs, 0, 0, 3, points, count);
    count = pointsOf(1, 1, 1, in(kRoot, "x3ref"), asm3Writes, asm3Syncs, asm3From, asm3SyncsFrom,
                     1, points, count);
    mkdir(in(kRoot, "states"), 0755);
    sweep(points, count, &r);
    printf("points: %ld, of %d states the next runs were run over\n", count, gFollowed);
  }
  free(points);
  kvrFreeWords(&r.load1Exact);
  kvrFreeWords(&r.load1);
  kvrFreeWords(&r.load2);
  kvrFreeWords(&r.load3);
  for (k = 0; k < 4; ++k) kvrFreeWords(&r.several[k]);
  kvrFreeWords(&r.lcaExact);
  kvrFreeWords(&r.lca);
  kvrFreeWords(&r.lcx);
  kvrFreeWords(&r.lcw);
  for (k = 0; k < 3; ++k) kvrFreeWords(&r.lcxyz[k]);
  if (failed == 0) removeDir(kRoot);
  return report();
}
