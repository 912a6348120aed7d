/* SPDX-License-Identifier: MIT */
/* Host program: what dll_distp answers for a model it abandons, and what it leaves.

   Each case is a run of its own (dll_diini2 to dll_distp) in a directory of its own:
   - a model whose display build cannot be made (coordinates and no topology, processed or
     still open on their unit; a topology and no coordinates): dll_distp answers the
     build's refusal, 43, writes "DI043 : DIBLD : NODAL COORDS AND ELEMENT TOPOLOGY NOT
     COMPLETED" and "WHOLE MODEL ABANDONED", and the model's files are gone; with the
     neutral file too, that file still ends with " 9999";
   - a model whose build fails at a step (a topology naming a node that the coordinates
     sent after it lack): 223, and the files are gone;
   - a model without topology followed by the header of another model: the first is
     abandoned with its files, the second is kept;
   - after a refusal that blocks every unit, the line "ERROR FOUND IN DATASET ON UNIT"
     names only the unit whose dataset was refused: none for a header sent to a unit that
     is no temporary unit (211), also after another unit's dataset was processed; the
     unit of the refused results where they were (238, with the neutral file, which
     completes the unit);
   - a whole model that the host abandons with dll_dierr level 2 while no error is
     pending: the call answers 0 and writes "WHOLE MODEL ABANDONED", dll_distp answers 0,
     and the files stay, as those of a create that never finished: an append to them
     answers 35 and says to create the model again, a create replaces them and
     finishes, and the model made again takes an append. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"

enum { MSG_UNIT = 20, NEU_UNIT = 22, NUNITS = 2 };

static int32_t units[NUNITS] = {31, 32};

static int fileExists(const char* name) {
  struct stat st;
  return stat(name, &st) == 0;
}

/* ---- the road ------------------------------------------------------------------------ */

static void start(int32_t luopt) {
  int32_t ludb8 = 18, ludb7 = 17, luneu = NEU_UNIT, itfnum = NUNITS, ikeep = 0, nform = 5;
  int32_t lumsg1 = MSG_UNIT, lumsg2 = 99, ipgsiz = 2040, ierr = -1, arg1 = 0, opened = 0;
  int32_t arg5 = 0, k;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  expect(openUnit(MSG_UNIT, 2, "run.msg", 1, 2) == 0, "the message file opens");
  if (luopt != KVR_OUTPUT_DATABASE) {
    expect(openUnit(NEU_UNIT, 2, "run.neu", 1, 2) == 0, "the neutral file opens");
  }
  for (k = 0; k < NUNITS; ++k) expect(openUnit(units[k], 0, "", 2, 1) == 0, "a scratch unit opens");
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  expect(ierr == 0, "dll_diini2");
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  expect(ierr == 0, "dll_didbi");
}

/* dll_distp, then every unit closed; its answer. */
static int32_t stop(int32_t luopt) {
  int32_t ierr = -1, iostat = -1, unit = MSG_UNIT, k;
  dll_distp(&ierr);
  for (k = 0; k < NUNITS; ++k) dll_clstldbf(&units[k], &iostat);
  dll_clstldbf(&unit, &iostat);
  unit = NEU_UNIT;
  if (luopt != KVR_OUTPUT_DATABASE) dll_clstldbf(&unit, &iostat);
  return ierr;
}

static int32_t headerWith(int32_t key, int32_t iopcod, const char* name, int32_t unit) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t hnumbr = key == KVR_DATASET_RESULTS ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

static int32_t headerOn(int32_t key, const char* name, int32_t unit) {
  return headerWith(key, KVR_OPCODE_CREATE, name, unit);
}

static int32_t header(int32_t key, const char* name, int k) { return headerOn(key, name, units[k]); }

static int32_t process(int k) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &units[k]);
  return ierr;
}

/* Nodes 1 to 4 of a unit square on unit index K, after a coordinates header. */
static void square(int k) {
  int32_t id;
  expect(header(KVR_DATASET_COORDINATES, "", k) == 0, "the coordinates header");
  for (id = 1; id <= 4; ++id) {
    float x = (float)(id == 2 || id == 3), y = (float)(id >= 3), z = 0.0f;
    int32_t isys = 0, ierr = -1;
    dll_dicor(&id, &x, &y, &z, &isys, &ierr, &units[k]);
    expect(ierr == 0, "a node");
  }
}

/* One QU4 of nodes N1 to N4 on unit index K, after a topology header. */
static void quad(int k, int32_t n1, int32_t n2, int32_t n3, int32_t n4) {
  int32_t ielem = 1, itype = KVR_ELEMENT_QU4, one = 1, isys = 0, ierr = -1, nodes[4];
  nodes[0] = n1;
  nodes[1] = n2;
  nodes[2] = n3;
  nodes[3] = n4;
  expect(header(KVR_DATASET_TOPOLOGY, "", k) == 0, "the topology header");
  dll_ditop(&ielem, &itype, &one, &one, nodes, &isys, &ierr, &units[k]);
  expect(ierr == 0, "an element");
}

/* Nodal results of load case LC1 on unit index K for node NODE. */
static int32_t resultsFor(int k, int32_t node) {
  char attnam[KVR_DIRHA_ATTNAM_LENGTH], compnm[KVR_DIRHB_COMPNM_LENGTH];
  char ncalc[KVR_DIRHB_NCALC_LENGTH], compn2[KVR_DIRHB_COMPN2_LENGTH];
  int32_t ncomps = 1, irtype = KVR_RESULTS_NODAL, numvar = 0, ierr = header(KVR_DATASET_RESULTS, "LC1", k);
  int32_t inmenu = 1, ctype = 2, index1 = 1, zero = 0, numres = 1;
  float value = 1.5f;
  if (ierr != 0) return ierr;
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "TEMP");
  pad(compnm, KVR_DIRHB_COMPNM_LENGTH, "T");
  pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
  pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
  dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &units[k]);
  if (ierr == 0) {
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &zero, &zero, ncalc, compn2, &ierr, &units[k]);
  }
  if (ierr == 0) dll_dinia(&node, &value, &numres, &ierr, &units[k]);
  return ierr != 0 ? ierr : process(k);
}

/* ---- the cases ----------------------------------------------------------------------- */

/* The model header and the coordinates on unit 31, processed; no topology. */
static void coordinatesOnly(void) {
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 0) == 0, "the model header");
  square(0);
  expect(process(0) == 0, "the coordinates processed");
}

/* The same, the coordinates left open on their unit for dll_distp to process. */
static void coordinatesLeftOpen(void) {
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 0) == 0, "the model header");
  square(0);
}

/* The model header and a topology processed; no coordinates. */
static void topologyOnly(void) {
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 1) == 0, "the model header");
  quad(1, 1, 2, 3, 4);
  expect(process(1) == 0, "the topology processed");
}

/* A topology naming node 99, processed before the coordinates: the build finds it. */
static void buildFails(void) {
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 1) == 0, "the model header");
  quad(1, 1, 2, 99, 4);
  expect(process(1) == 0, "the topology, before any node");
  square(0);
  expect(process(0) == 0, "the coordinates");
}

/* NOTOPO without topology, then the model KEPT whole. */
static void anotherModelAfter(void) {
  coordinatesOnly();
  expect(header(KVR_DATASET_MODEL, "KEPT", 0) == 0, "the next model's header goes on");
  square(0);
  expect(process(0) == 0, "its coordinates processed");
  quad(1, 1, 2, 3, 4);
  expect(process(1) == 0, "its topology processed");
}

/* A model header sent to unit 44, which is no temporary unit. */
static void unknownUnit(void) {
  expect(headerOn(KVR_DATASET_MODEL, "NOTOPO", 44) == 211, "a header on unit 44 answers 211");
}

/* A model processed on unit 31, then a header sent to unit 44. */
static void unknownUnitAfterADataset(void) {
  coordinatesOnly();
  unknownUnit();
}

/* A whole model, then results for node 9, which it lacks, on unit 32. */
static void refusedResults(void) {
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 0) == 0, "the model header");
  square(0);
  expect(process(0) == 0, "the coordinates processed");
  quad(1, 1, 2, 3, 4);
  expect(process(1) == 0, "the topology processed");
  expect(resultsFor(1, 9) == 238, "results for node 9 answer 238");
}

/* A whole model and no refusal: the host drops it with dll_dierr level 2 all the same. */
static void abandonedWithoutError(void) {
  int32_t level = KVR_ABANDON_MODEL, ierr = -1;
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 0) == 0, "the model header");
  square(0);
  expect(process(0) == 0, "the coordinates processed");
  quad(1, 1, 2, 3, 4);
  expect(process(1) == 0, "the topology processed");
  dll_dierr(&level, &ierr, &units[0]);
  expect(ierr == 0, "dll_dierr level 2 with no error pending answers 0");
}

struct Case {
  const char* what;
  int32_t luopt;
  void (*send)(void);
  int32_t distp;          /* what dll_distp answers */
  int notopoLeft;         /* NOTOPO.M71 and NOTOPO.V71 stay */
  const char* lines[2];   /* lines the message file must hold (NULL: none more) */
  int errorFoundUnit;     /* the unit "ERROR FOUND IN DATASET ON UNIT" names; 0 no line */
};

static const char kNotCompleted[] =
    " DI043 : DIBLD : NODAL COORDS AND ELEMENT TOPOLOGY NOT COMPLETED    :";
static const char kAbandoned[] =
    " DI    : DIERR : WHOLE MODEL ABANDONED                              : (NOTOPO              )";

static const struct Case cases[] = {
    {"coordinates processed, no topology", KVR_OUTPUT_DATABASE, coordinatesOnly, 43, 0,
     {kNotCompleted, kAbandoned}, 0},
    {"coordinates left open, no topology", KVR_OUTPUT_DATABASE, coordinatesLeftOpen, 43, 0,
     {kNotCompleted, kAbandoned}, 0},
    {"coordinates processed, no topology, neutral file too", KVR_OUTPUT_BOTH, coordinatesOnly,
     43, 0, {kNotCompleted, kAbandoned}, 0},
    {"topology processed, no coordinates", KVR_OUTPUT_DATABASE, topologyOnly, 43, 0,
     {kNotCompleted, kAbandoned}, 0},
    {"a build that fails at its second step", KVR_OUTPUT_DATABASE, buildFails, 223, 0,
     {" DI223 : DIBLD : ERROR BUILDING DISPLAY DATA SETS                   : (       2            )",
      kAbandoned},
     0},
    {"a model without topology, then another model", KVR_OUTPUT_DATABASE, anotherModelAfter, 0,
     0, {kNotCompleted, kAbandoned}, 0},
    {"a header for unit 44", KVR_OUTPUT_DATABASE, unknownUnit, 211, 0, {NULL, NULL}, 0},
    {"a header for unit 44 after a dataset on unit 31", KVR_OUTPUT_DATABASE,
     unknownUnitAfterADataset, 211, 0, {kAbandoned, NULL}, 0},
    {"results refused on unit 32, neutral file too", KVR_OUTPUT_BOTH, refusedResults, 238, 0,
     {kAbandoned, NULL}, 32},
    {"a whole model abandoned with no error pending", KVR_OUTPUT_DATABASE, abandonedWithoutError,
     0, 1, {kAbandoned, NULL}, 0},
};

/* ---- the message file ---------------------------------------------------------------- */

/* The units the lines "ERROR FOUND IN DATASET ON UNIT" name: the count of lines, the
   first unit in *FIRST and whether all name it. */
static int errorFoundLines(int* first, int* same) {
  char buffer[256];
  int count = 0;
  FILE* f = fopen("run.msg", "r");
  *first = 0;
  *same = 1;
  while (f != NULL && fgets(buffer, sizeof buffer, f) != NULL) {
    const char* open;
    int unit = -1;
    if (strstr(buffer, "ERROR FOUND IN DATASET ON UNIT") == NULL) continue;
    open = strrchr(buffer, '(');
    if (open != NULL) unit = atoi(open + 1);
    if (count++ == 0) *first = unit;
    if (unit != *first) *same = 0;
  }
  if (f != NULL) fclose(f);
  return count;
}

/* True when a line of the message file holds TEXT. */
static int saysSomewhere(const char* text) {
  char buffer[256];
  int found = 0;
  FILE* f = fopen("run.msg", "r");
  while (f != NULL && !found && fgets(buffer, sizeof buffer, f) != NULL) {
    found = strstr(buffer, text) != NULL;
  }
  if (f != NULL) fclose(f);
  return found;
}

/* The files a model abandoned with no error pending keeps are those of a create that
   never finished: an append to it is refused with 35 and told to create it again, which
   replaces them, and that create finishes whole. */
static void afterAbandonedWithoutError(void) {
  int32_t level = KVR_ABANDON_MODEL, ierr = -1;
  start(KVR_OUTPUT_DATABASE);
  expect(headerWith(KVR_DATASET_MODEL, KVR_OPCODE_APPEND, "NOTOPO", units[0]) == 0,
         "the files kept: an append's header is taken");
  expect(resultsFor(0, 1) == KVR_IERR_MODEL_NOT_FINISHED, "the files kept: the append answers 35");
  dll_dierr(&level, &ierr, &units[0]);
  expect(ierr == 0, "the files kept: the append is abandoned");
  expect(stop(KVR_OUTPUT_DATABASE) == 0, "the files kept: the append's run ends");
  expect(saysSomewhere("THE MODEL'S CREATE DID NOT FINISH: CREATE IT AGAIN"),
         "the files kept: the append is told to create the model again");
  expect(fileExists("NOTOPO.M71") && fileExists("NOTOPO.V71"),
         "the files kept: the refused append deletes nothing");

  start(KVR_OUTPUT_DATABASE);
  expect(header(KVR_DATASET_MODEL, "NOTOPO", 0) == 0, "the files kept: a create is taken");
  square(0);
  expect(process(0) == 0, "the files kept: the create's coordinates processed");
  quad(1, 1, 2, 3, 4);
  expect(process(1) == 0, "the files kept: the create's topology processed");
  expect(stop(KVR_OUTPUT_DATABASE) == 0, "the files kept: the create finishes");
  expect(saysSomewhere("FILES OF A MODEL NEVER FINISHED REPLACED"),
         "the files kept: the create says it replaced them");

  start(KVR_OUTPUT_DATABASE);
  expect(headerWith(KVR_DATASET_MODEL, KVR_OPCODE_APPEND, "NOTOPO", units[0]) == 0,
         "the model made again: an append's header is taken");
  expect(resultsFor(0, 1) == 0, "the model made again takes an append");
  expect(stop(KVR_OUTPUT_DATABASE) == 0, "the model made again: the append ends");
}

/* The last line of the neutral file, trailing blanks not counted. */
static void lastNeutralLine(char* last, size_t size) {
  char buffer[256];
  FILE* f = fopen("run.neu", "r");
  last[0] = '\0';
  while (f != NULL && fgets(buffer, sizeof buffer, f) != NULL) {
    size_t n = strcspn(buffer, "\n");
    while (n > 0 && buffer[n - 1] == ' ') --n;
    buffer[n] = '\0';
    snprintf(last, size, "%s", buffer);
  }
  if (f != NULL) fclose(f);
}

static void runCase(const struct Case* c, int index) {
  char dir[32], what[160], last[256];
  int32_t code;
  int k, unit, same, lines;
  snprintf(dir, sizeof dir, "case%d", index);
  if (mkdir(dir, 0700) != 0 || chdir(dir) != 0) {
    expect(0, "the case's directory is made");
    return;
  }
  start(c->luopt);
  c->send();
  code = stop(c->luopt);
  if (code != c->distp) printf("%s: dll_distp answered %d, not %d\n", c->what, (int)code, (int)c->distp);
  snprintf(what, sizeof what, "%s: dll_distp answers the refusal", c->what);
  expect(code == c->distp, what);
  snprintf(what, sizeof what, "%s: NOTOPO.M71 and NOTOPO.V71 %s", c->what,
           c->notopoLeft ? "stay" : "are gone");
  expect((fileExists("NOTOPO.M71") || fileExists("NOTOPO.V71")) == c->notopoLeft, what);
  if (c->send == anotherModelAfter) {
    snprintf(what, sizeof what, "%s: the other model stays", c->what);
    expect(fileExists("KEPT.M71") && fileExists("KEPT.V71"), what);
  }
  for (k = 0; k < 2 && c->lines[k] != NULL; ++k) {
    snprintf(what, sizeof what, "%s: the message file holds \"%.60s...\"", c->what, c->lines[k]);
    expect(hasLine("run.msg", c->lines[k]), what);
  }
  lines = errorFoundLines(&unit, &same);
  snprintf(what, sizeof what, "%s: \"ERROR FOUND IN DATASET ON UNIT\" names %s", c->what,
           c->errorFoundUnit == 0 ? "no unit" : "the refused dataset's unit alone");
  if (c->errorFoundUnit == 0) {
    expect(lines == 0, what);
  } else {
    expect(lines >= 1 && same && unit == c->errorFoundUnit, what);
  }
  if (c->luopt != KVR_OUTPUT_DATABASE) {
    lastNeutralLine(last, sizeof last);
    snprintf(what, sizeof what, "%s: the neutral file ends with 9999", c->what);
    expect(strcmp(last, " 9999") == 0, what);
  }
  /* Last: the runs that follow write the message file anew. */
  if (c->send == abandonedWithoutError) afterAbandonedWithoutError();
  if (chdir("..") != 0) expect(0, "back from the case's directory");
}

int main(void) {
  char dir[] = "/tmp/kvr_abandonedXXXXXX";
  size_t k;
  if (mkdtemp(dir) == NULL || chdir(dir) != 0) {
    printf("no temporary directory\n");
    return 1;
  }
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) runCase(&cases[k], (int)k);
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
