/* SPDX-License-Identifier: MIT */
/* Host program: a topology refused because an element names a node the model lacks
   (KVR_IERR_NODE_NOT_IN_MODEL at its dll_dilim), cleaned with dll_dierr level 1 and sent
   again right, leaves the files a run that sent it right at once leaves.

   Each case writes a plate of QU4 elements twice, each run in a directory of its own: once
   with the right topology, once with a topology whose element BAD names a node the model
   lacks first (refused, cleaned, the right one sent again), then in both a load case of
   nodal results and dll_distp. NAME.M71, NAME.V71 and, with the neutral file, the
   neutral file must be the same bytes in both, but for the words that hold the clock
   (modelfiles.h). The cases: the refusal at the first element and at the last of a
   topology of many pages; node ids in a row and with gaps (the missing node in a gap);
   the topology sent again on its own unit and on another; refused twice before it is
   right; with the neutral file too. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"
#include "modelfiles.h"

enum { MSG_UNIT = 20, NEU_UNIT = 22, NUNITS = 3 };

static int32_t units[NUNITS] = {31, 32, 33};

struct Case {
  const char* what;
  int32_t luopt;
  int side;       /* elements along each side of the plate */
  int32_t step;   /* node n has id STEP x n */
  int bad;        /* the element that names a missing node in a refused topology */
  int refusals;   /* topologies refused before the right one */
  int againUnit;  /* the unit index the topology is sent again on */
};

static const struct Case cases[] = {
    {"refused at the first element", KVR_OUTPUT_DATABASE, 3, 1, 1, 1, 1},
    {"refused at the last element of many pages", KVR_OUTPUT_DATABASE, 40, 1, 1600, 1, 1},
    {"ids with gaps, the node named in a gap", KVR_OUTPUT_DATABASE, 30, 3, 450, 1, 1},
    {"sent again on another unit", KVR_OUTPUT_DATABASE, 30, 1, 700, 1, 2},
    {"refused twice", KVR_OUTPUT_DATABASE, 30, 1, 899, 2, 1},
    {"with the neutral file too", KVR_OUTPUT_BOTH, 30, 1, 500, 1, 1},
};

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

static int32_t stop(int32_t luopt) {
  int32_t ierr = -1, iostat = -1, unit = MSG_UNIT, k;
  dll_distp(&ierr);
  for (k = 0; k < NUNITS; ++k) dll_clstldbf(&units[k], &iostat);
  dll_clstldbf(&unit, &iostat);
  unit = NEU_UNIT;
  if (luopt != KVR_OUTPUT_DATABASE) dll_clstldbf(&unit, &iostat);
  return ierr;
}

static int32_t header(int32_t key, const char* name, int k) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t iopcod = 1, hnumbr = key == KVR_DATASET_RESULTS ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "Plate");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &units[k]);
  return ierr;
}

static int32_t process(int k) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &units[k]);
  return ierr;
}

static int32_t nodeId(const struct Case* c, int i, int j) {
  return c->step * (1 + i + (c->side + 1) * j);
}

/* The topology on unit index K; element BAD (0 none) names, as its third node, a node the
   model lacks: one in a gap of the ids, else one past the last. Answers its dll_dilim. */
static int32_t topology(const struct Case* c, int k, int bad) {
  int32_t id = 0, i, j, ierr = header(KVR_DATASET_TOPOLOGY, "", k);
  expect(ierr == 0, "the topology header");
  for (j = 0; j < c->side; ++j) {
    for (i = 0; i < c->side; ++i) {
      int32_t qu4 = KVR_ELEMENT_QU4, ieatt1 = 1 + j % 3, ieatt2 = 1, isys = 0, nodes[4];
      nodes[0] = nodeId(c, i, j);
      nodes[1] = nodeId(c, i + 1, j);
      nodes[2] = nodeId(c, i + 1, j + 1);
      nodes[3] = nodeId(c, i, j + 1);
      if (++id == bad) nodes[2] = c->step > 1 ? nodes[2] + 1 : nodeId(c, c->side, c->side) + 1;
      dll_ditop(&id, &qu4, &ieatt1, &ieatt2, nodes, &isys, &ierr, &units[k]);
      expect(ierr == 0, "an element");
    }
  }
  return process(k);
}

/* The plate of case C, its topology refused REFUSE times first. */
static void writePlate(const struct Case* c, int refuse) {
  int32_t i, j, r, node, ierr = -1;
  start(c->luopt);
  expect(header(KVR_DATASET_MODEL, "PLATE", 0) == 0, "the model header");
  expect(header(KVR_DATASET_COORDINATES, "", 0) == 0, "the coordinates header");
  for (j = 0; j <= c->side; ++j) {
    for (i = 0; i <= c->side; ++i) {
      float x = (float)i, y = (float)j, z = 0.01f * (float)(i * j);
      int32_t isys = 0;
      node = nodeId(c, i, j);
      dll_dicor(&node, &x, &y, &z, &isys, &ierr, &units[0]);
      expect(ierr == 0, "a node");
    }
  }
  expect(process(0) == 0, "the coordinates processed");
  for (r = 0; r < refuse; ++r) {
    int32_t level = KVR_ABANDON_DATASET;
    expect(topology(c, 1, c->bad - r) == KVR_IERR_NODE_NOT_IN_MODEL,
           "the topology naming a node the model lacks is refused");
    dll_dierr(&level, &ierr, &units[1]);
    expect(ierr == 0, "dll_dierr level 1 cleans it");
  }
  expect(topology(c, refuse > 0 ? c->againUnit : 1, 0) == 0, "the right topology processed");

  {
    char attnam[KVR_DIRHA_ATTNAM_LENGTH], compnm[KVR_DIRHB_COMPNM_LENGTH];
    char ncalc[KVR_DIRHB_NCALC_LENGTH], compn2[KVR_DIRHB_COMPN2_LENGTH];
    int32_t ncomps = 1, irtype = KVR_RESULTS_NODAL, numvar = 0, inmenu = 1, ctype = 2;
    int32_t index1 = 1, zero = 0, numres = 1;
    expect(header(KVR_DATASET_RESULTS, "LC1", 2) == 0, "the results header");
    pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "TEMP");
    pad(compnm, KVR_DIRHB_COMPNM_LENGTH, "T");
    pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
    pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
    dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &units[2]);
    expect(ierr == 0, "dll_dirha");
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &zero, &zero, ncalc, compn2, &ierr, &units[2]);
    expect(ierr == 0, "dll_dirhb");
    for (j = 0; j <= c->side; ++j) {
      for (i = 0; i <= c->side; ++i) {
        float value = 0.5f * (float)i - (float)j;
        node = nodeId(c, i, j);
        dll_dinia(&node, &value, &numres, &ierr, &units[2]);
        expect(ierr == 0, "a nodal value");
      }
    }
    expect(process(2) == 0, "the results processed");
  }
  expect(stop(c->luopt) == 0, "dll_distp");
}

/* The file NAME of the directories A and B, the clock words cleared (KIND 'M' the index
   file, 'V' the data file, else none), byte for byte the same. */
static void sameFile(const struct Case* c, const char* name, char kind) {
  char path[64], what[160];
  long na = -1, nb = -1, k = 0;
  unsigned char *a, *b;
  snprintf(path, sizeof path, "right/%s", name);
  a = readAll(path, &na);
  snprintf(path, sizeof path, "resent/%s", name);
  b = readAll(path, &nb);
  if (a != NULL && b != NULL && kind != ' ') {
    clearClockWords(a, na, kind == 'M', 2040);
    clearClockWords(b, nb, kind == 'M', 2040);
  }
  if (a != NULL && b != NULL && na == nb) {
    while (k < na && a[k] == b[k]) ++k;
  }
  snprintf(what, sizeof what, "%s: %s the same as when the topology was right at once", c->what,
           name);
  if (a == NULL || b == NULL || na != nb || k < na) {
    printf("%s: %ld and %ld bytes, the first difference at byte %ld (page %ld of 2040 words)\n",
           name, na, nb, k, k / (2040 * 4) + 1);
  }
  expect(a != NULL && b != NULL && na == nb && k == na, what);
  free(a);
  free(b);
}

int main(void) {
  char dir[] = "/tmp/kvr_resendXXXXXX";
  size_t k;
  if (mkdtemp(dir) == NULL || chdir(dir) != 0) {
    printf("no temporary directory\n");
    return 1;
  }
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    const struct Case* c = &cases[k];
    char caseDir[32];
    snprintf(caseDir, sizeof caseDir, "case%d", (int)k);
    if (mkdir(caseDir, 0700) != 0 || chdir(caseDir) != 0 || mkdir("right", 0700) != 0 ||
        mkdir("resent", 0700) != 0) {
      expect(0, "the case's directories are made");
      continue;
    }
    if (chdir("right") == 0) {
      writePlate(c, 0);
      if (chdir("..") != 0) expect(0, "back from the run's directory");
    }
    if (chdir("resent") == 0) {
      writePlate(c, c->refusals);
      if (chdir("..") != 0) expect(0, "back from the run's directory");
    }
    sameFile(c, "PLATE.M71", 'M');
    sameFile(c, "PLATE.V71", 'V');
    if (c->luopt != KVR_OUTPUT_DATABASE) sameFile(c, "run.neu", ' ');
    if (chdir("..") != 0) expect(0, "back from the case's directory");
  }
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
