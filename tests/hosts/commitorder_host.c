/* SPDX-License-Identifier: MIT */
/* Host program: the close of a run puts its pages on the disk before the marks that call
   its load cases whole, each run a process of its own (this program started again, under
   the fault shim where a case asks for one: faultrun.h).

   - A force to the disk (fdatasync) that fails at the close of an append of LOAD2, at
     each of the close's forces in turn: the first two come before the marks, so the run
     answers 299, LOAD2 is not listed, and the host's retry answers 0 with LOAD2 whole;
     the third comes after them, so the run answers 299 with LOAD2 already whole on the
     disk, and the retry answers 235 with a line saying the load case stands whole.
     LOAD1 stays word for word and the lock is free after every run.
   - A create of LOAD1 whose first force fails, and one killed at the page write that
     marks LOAD1 whole (the last but one of the create): the create done again answers 0,
     replacing the files with a line in its message file, and LOAD1 is whole.
   - A model created without a load case, then an append killed at its mark: that load
     case was not written by the create, so a create over the model is refused 38.
   - A create of LOAD1 whose third force fails, after its marks: its 299 line says that
     the model and LOAD1 stand in the file, and the retry, refused 38, says that the model
     stands finished with LOAD1.

   A run of the program with the arguments "create CASE ANSWER", "append CASE ANSWER" or
   "empty - ANSWER" (a create without a load case) is one session: it writes the first
   code that was not 0 to the file ANSWER. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelreader.h"
#include "modelwriter.h"
#include "sessionstep.h"

enum { NX = 4, NY = 4, NODES = (NX + 1) * (NY + 1), STEP_SECONDS = 60 };
static const char* kModel = "CO";
static const char* kRoot = "commitorder.run";

static int session(const char* kind, const char* loadCase, const char* answer) {
  char messages[64];
  int32_t code;
  snprintf(messages, sizeof messages, "%s_%s.msg", kind, loadCase);
  code = kvwStart(messages, 1, "");
  if (strcmp(kind, "append") == 0) {
    code = kvwFirst(code, kvwHeader(1, 2, kModel, kvwUnits[0]));
  } else {
    code = kvwFirst(code, kvwPlate(kModel, NX, NY));
  }
  if (strcmp(kind, "empty") != 0) code = kvwFirst(code, kvwLoadCase(loadCase, NODES));
  code = kvwFirst(code, kvwStop(1));
  kvwAnswer(answer, code);
  return 0;
}

/* Runs session KIND of CASE in DIR under FAULT (or none); its code, -1000 when killed. */
static int32_t step(const char* dir, const char* kind, const char* loadCase, const Fault* fault) {
  return runSession("commitorder_host", dir, kind, loadCase, fault, STEP_SECONDS, NULL);
}

static void copyModel(const char* from, const char* to) {
  removeDir(to);
  copyModelFiles(kModel, from, to);
}

/* What a run left of the model in DIR: the words of load case CASE (EXACT or by content)
   into OUT when it is listed in use and reads back whole; the load cases listed in use,
   the model record's counter and the lock word. */
typedef struct {
  int listed; /* CASE in use, reading back whole: 1; in use but broken: -1; else 0 */
  int inUse;
  int32_t counter, lock;
} Left;

static Left left(const char* dir, const char* loadCase, int exact, KvrWords* out) {
  KvrModel m;
  KvrLoadCase c;
  Left l = {0, -1, -1, -1};
  char base[400];
  snprintf(base, sizeof base, "%s/%s", dir, kModel);
  if (!kvrOpenModel(base, &m)) return l;
  l.listed = kvrFindLoadCase(&m, loadCase, &c);
  if (l.listed > 0 && out != NULL && !kvrLoadCaseWords(&m, &c, exact, out)) l.listed = -1;
  l.inUse = kvrLoadCasesInUse(&m);
  l.counter = kvrModelWord(&m, 15);
  l.lock = kvrWord(&m.index, 1, 18);
  kvrCloseModel(&m);
  return l;
}

static int sameCase(const char* dir, const char* loadCase, const KvrWords* ref) {
  KvrWords w = {0};
  int ok = left(dir, loadCase, 0, &w).listed == 1 && kvrSameWords(&w, ref);
  kvrFreeWords(&w);
  return ok;
}

static void check(int ok, const char* run, const char* what) {
  char text[256];
  snprintf(text, sizeof text, "%s: %s", run, what);
  expect(ok, text);
}

typedef struct {
  KvrWords load1Exact, load1, load2;
} References;

/* An append of LOAD2 whose close fails its force number AT. */
static void failedForceAtAppend(long at, const References* r) {
  char dir[256], run[64];
  Fault fault = {0, "kill", 0, NULL, NULL, NULL, 0, NULL, 0, NULL, 0};
  KvrWords w = {0};
  Left l;
  int32_t code;
  snprintf(dir, sizeof dir, "%s/append-sync%ld", kRoot, at);
  snprintf(run, sizeof run, "append, force %ld failing", at);
  copyModel(in(kRoot, "base"), dir);
  fault.syncFailAt = at;
  code = step(dir, "append", "LOAD2", &fault);
  check(code == 299, run, "the close answers 299");
  check(fileHas(in(dir, "append_LOAD2.msg"), "could not be forced to the disk"), run,
        "its message file names what the disk did not take");
  l = left(dir, "LOAD1", 1, &w);
  check(l.listed == 1 && kvrSameWords(&w, &r->load1Exact), run, "LOAD1 word for word as before");
  kvrFreeWords(&w);
  check(l.lock == 0, run, "the lock is free");
  l = left(dir, "LOAD2", 0, NULL);
  check(fileHas(in(dir, "append_LOAD2.msg"), "its load case LOAD2 stand in it") == (at > 2), run,
        "its 299 line says that LOAD2 stands in the file exactly when its mark was written");
  if (at <= 2) {
    check(l.listed == 0, run, "LOAD2 is not listed: its mark was never written");
    code = step(dir, "append", "LOAD2", NULL);
    check(code == 0, run, "the retry answers 0");
  } else {
    check(sameCase(dir, "LOAD2", &r->load2), run, "LOAD2 stands whole: its pages went first");
    code = step(dir, "append", "LOAD2", NULL);
    check(code == 235, run, "the retry answers 235");
    check(fileHas(in(dir, "append_LOAD2.msg"), "LOAD CASE ALREADY STANDS WHOLE"), run,
          "and says that the load case stands whole");
  }
  check(sameCase(dir, "LOAD2", &r->load2), run, "LOAD2 is listed once, whole");
  l = left(dir, "LOAD2", 0, NULL);
  check(l.inUse == 2 && l.counter == 2 && l.lock == 0, run,
        "two load cases listed and counted, the lock free");
  if (failed == 0) removeDir(dir);
}

/* A create of LOAD1 that ended at its close under FAULT, then done again. */
static void createDoneAgain(const char* name, const Fault* fault, int32_t firstAnswer,
                            const References* r) {
  char dir[256];
  Left l;
  int32_t code;
  snprintf(dir, sizeof dir, "%s/%s", kRoot, name);
  removeDir(dir);
  mkdir(dir, 0755);
  code = step(dir, "create", "LOAD1", fault);
  check(code == firstAnswer, name, "the create ends at its close");
  l = left(dir, "LOAD1", 0, NULL);
  check(l.listed == 0 && l.inUse == 0, name, "its model lists no load case");
  code = step(dir, "create", "LOAD1", NULL);
  check(code == 0, name, "the create done again answers 0");
  check(fileHas(in(dir, "create_LOAD1.msg"), "FILES OF A MODEL NEVER FINISHED REPLACED"), name,
        "its message file says the files were replaced");
  check(sameCase(dir, "LOAD1", &r->load1), name, "LOAD1 is listed once, whole");
  l = left(dir, "LOAD1", 0, NULL);
  check(l.inUse == 1 && l.counter == 1 && l.lock == 0, name, "one load case counted, the lock free");
  if (failed == 0) removeDir(dir);
}

/* A create of LOAD1 whose force after its marks fails, then done again. */
static void createForcedAfterMarks(const References* r) {
  static const char* run = "create, force 3 failing";
  Fault fault = {0, "kill", 0, NULL, NULL, NULL, 3, NULL, 0, NULL, 0};
  char dir[256];
  int32_t code;
  snprintf(dir, sizeof dir, "%s/create-sync3", kRoot);
  removeDir(dir);
  mkdir(dir, 0755);
  code = step(dir, "create", "LOAD1", &fault);
  check(code == 299, run, "the close answers 299");
  check(fileHas(in(dir, "create_LOAD1.msg"),
                "could not be forced to the disk; the model and its load case LOAD1 stand in it"),
        run, "its 299 line says that the model and its load case stand in the file");
  check(sameCase(dir, "LOAD1", &r->load1), run, "LOAD1 stands whole");
  code = step(dir, "create", "LOAD1", NULL);
  check(code == 38, run, "the retry is refused 38");
  check(fileHas(in(dir, "create_LOAD1.msg"), "THE MODEL STANDS FINISHED, WITH ITS LOAD CASES"), run,
        "the refusal says that the model stands finished");
  check(linesWith(in(dir, "create_LOAD1.msg"), "LOAD CASE STANDING IN THE MODEL") == 1 &&
            fileHas(in(dir, "create_LOAD1.msg"), "(LOAD1 "),
        run, "and names LOAD1, its one load case");
  if (failed == 0) removeDir(dir);
}

/* The page writes of session KIND of CASE in DIR, counted; -1 when it did not answer 0. */
static long countedWrites(const char* dir, const char* kind, const char* loadCase) {
  char countFile[600];
  Fault counting = {0, "kill", 0, "count.txt", NULL, NULL, 0, NULL, 0, NULL, 0};
  snprintf(countFile, sizeof countFile, "%s", in(dir, "count.txt"));
  if (step(dir, kind, loadCase, &counting) != 0) return -1;
  return readFaultCount(countFile);
}

int main(int argc, char** argv) {
  References r;
  Fault kill = {0, "kill", 0, NULL, NULL, NULL, 0, NULL, 0, NULL, 0};
  Fault firstForce = {0, "kill", 0, NULL, NULL, NULL, 1, NULL, 0, NULL, 0};
  char dir[256];
  long writes, at;
  if (argc == 4) return session(argv[1], argv[2], argv[3]);
  memset(&r, 0, sizeof r);
  removeDir(kRoot);
  mkdir(kRoot, 0755);

  mkdir(in(kRoot, "base"), 0755);
  expect(step(in(kRoot, "base"), "create", "LOAD1", NULL) == 0, "the base model");
  expect(left(in(kRoot, "base"), "LOAD1", 1, &r.load1Exact).listed == 1, "LOAD1 of the base");
  expect(left(in(kRoot, "base"), "LOAD1", 0, &r.load1).listed == 1, "LOAD1 by content");
  copyModel(in(kRoot, "base"), in(kRoot, "ref"));
  expect(step(in(kRoot, "ref"), "append", "LOAD2", NULL) == 0, "the reference append");
  expect(left(in(kRoot, "ref"), "LOAD2", 0, &r.load2).listed == 1, "LOAD2 by content");

  if (failed == 0) {
    for (at = 1; at <= 3; ++at) failedForceAtAppend(at, &r);
    createDoneAgain("create-sync1", &firstForce, 299, &r);
    createForcedAfterMarks(&r);
    snprintf(dir, sizeof dir, "%s/cref", kRoot);
    mkdir(dir, 0755);
    writes = countedWrites(dir, "create", "LOAD1");
    expect(writes > 2, "the create's page writes counted");
    /* The last page write of a run frees the lock word; the one before marks LOAD1. */
    kill.at = writes - 1;
    createDoneAgain("create-killed-at-mark", &kill, -1000, &r);

    /* A load case of an append over a model created without one is no create's. */
    snprintf(dir, sizeof dir, "%s/empty", kRoot);
    mkdir(dir, 0755);
    expect(step(dir, "empty", "-", NULL) == 0, "a model created without a load case");
    copyModel(dir, in(kRoot, "eref"));
    writes = countedWrites(in(kRoot, "eref"), "append", "LOAD2");
    expect(writes > 2, "the append's page writes counted");
    kill.at = writes - 1;
    expect(step(dir, "append", "LOAD2", &kill) == -1000, "an append killed at its mark");
    expect(left(dir, "LOAD2", 0, NULL).listed == 0, "leaves LOAD2 unlisted");
    expect(step(dir, "create", "LOAD1", NULL) == 38,
           "a create over the model with the append's load case is refused 38");
  }
  kvrFreeWords(&r.load1Exact);
  kvrFreeWords(&r.load1);
  kvrFreeWords(&r.load2);
  if (failed == 0) removeDir(kRoot);
  return report();
}
