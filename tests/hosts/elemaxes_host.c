/* SPDX-License-Identifier: MIT */
/* Host program: element local axes (key 33) of every line element type, through the
   exported routines alone, with database output. Each case is a road of its own: the
   model "ELAXES" created with six nodes on a line and one element of the type, then its
   local axes with an NPOINT of the case, one axis set per point and layer as the record
   routines count them.

   The loader stores one axis set per element node: NPOINT equal to the type's node count
   is stored and the model kept; any other NPOINT (the end nodes only, 0, one more) is
   refused with 299, the message file then names the element, its type and both counts,
   and dll_dierr level 2 abandons the model, whose files go. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "hostcheck.h"

enum { MSG = 40, UNIT = 41, LUNEU = 43 };
static const char* kMessages = "elemaxes_host.msg";
static const char* kIndex = "ELAXES.M71";
static const char* kData = "ELAXES.V71";

struct LineType {
  int32_t type;
  const char* name;
  int32_t nodes;
};

static const struct LineType kLines[] = {
    {11, "BE2", 2}, {12, "BE3", 3}, {21, "BE4", 4}, {22, "BE5", 5}, {41, "IP11", 2},
};

static int32_t header(int32_t key) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t hnumbr = 0, hflag = 0, ierr = -1, unit = UNIT, create = 1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, key == 1 ? "ELAXES" : "");
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &create, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

static int32_t dilim(void) {
  int32_t ierr = -1, unit = UNIT;
  dll_dilim(&ierr, &unit);
  return ierr;
}

/* Starts the road on the message file; answers the number of calls that did not answer 0. */
static int32_t start(void) {
  int32_t units[1] = {UNIT}, itfnum = 1, luopt = 1, ludb8 = 18, ludb7 = 17, luneu = LUNEU;
  int32_t ikeep = 0, nform = 5, lumsg1 = MSG, lumsg2 = 99, ipgsiz = 2040, ierr = -1;
  int32_t arg1 = 0, opened = 0, arg5 = 0, failures = 0;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  failures += openUnit(UNIT, 0, "", 2, 1) != 0;
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  failures += ierr != 0;
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  return failures + (ierr != 0);
}

/* The model with element 7 of type L: nodes 1 to 6 on the x axis, the element on the
   first of them; answers the number of calls that did not answer 0. */
static int32_t model(const struct LineType* l) {
  int32_t failures = 0, node, ierr, unit = UNIT, elem = 7, type = l->type, one = 1, zero = 0;
  int32_t nodes[8];
  failures += header(1) != 0;
  failures += header(2) != 0;
  for (node = 1; node <= 6; ++node) {
    float x = (float)node, y = 0.0f, z = 0.0f;
    ierr = -1;
    dll_dicor(&node, &x, &y, &z, &zero, &ierr, &unit);
    failures += ierr != 0;
  }
  failures += dilim() != 0;
  failures += header(3) != 0;
  for (node = 0; node < l->nodes; ++node) nodes[node] = node + 1;
  ierr = -1;
  dll_ditop(&elem, &type, &one, &one, nodes, &zero, &ierr, &unit);
  failures += ierr != 0;
  return failures + (dilim() != 0);
}

/* The local axes of element 7 with NPOINT and NLAYER: answers the number of record
   calls that did not answer 0. */
static int32_t localAxes(const struct LineType* l, int32_t npoint, int32_t nlayer) {
  int32_t failures = header(33) != 0, ierr = -1, unit = UNIT, elem = 7, type = l->type, one = 1;
  int32_t k, j;
  int32_t sets = (npoint < 1 ? 1 : npoint) * (nlayer < 1 ? 1 : nlayer);
  dll_diexh(&elem, &type, &one, &npoint, &nlayer, &ierr, &unit);
  failures += ierr != 0;
  for (k = 1; k <= sets; ++k) {
    float axes[9];
    int32_t id = k;
    for (j = 0; j < 9; ++j) axes[j] = (float)k + 0.125f * (float)j;
    ierr = -1;
    dll_diexd(&id, axes, &ierr, &unit);
    failures += ierr != 0;
  }
  return failures;
}

/* The lines that name the refusals, in the order of the runs. */
static char refusals[32][160];
static int refused = 0;

static const char* kRefusal =
    " DI299 : DIPEX : *** PREVIOUS ERROR NOT SUCCESSFULLY DETECTED ***   : (    9200            )";

/* Reads the message file (closed) and checks its error lines: each 299 line is followed
   by the line of the next refusal, and there is no other error line. */
static void checkMessages(void) {
  char previous[160] = "", line[160];
  int next = 0, others = 0;
  FILE* f = fopen(kMessages, "r");
  expect(f != NULL, "the message file is there");
  if (f == NULL) return;
  while (fgets(line, sizeof line, f) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    if (strcmp(previous, kRefusal) == 0) {
      if (next < refused && strcmp(line, refusals[next]) == 0) {
        ++passed;
      } else {
        ++failed;
        printf("FAILED after the 299 line: \"%s\", expected \"%s\"\n", line,
               next < refused ? refusals[next] : "");
      }
      ++next;
    } else if (strncmp(line, " DI", 3) == 0 && line[3] != ' ' && strcmp(line, kRefusal) != 0) {
      ++others;
      printf("FAILED another error line: %s\n", line);
    }
    memcpy(previous, line, sizeof previous);
  }
  fclose(f);
  expect(next == refused, "one 299 line for each refusal");
  expect(others == 0, "no other error line");
}

static int modelKept(void) { return access(kIndex, F_OK) == 0 && access(kData, F_OK) == 0; }

static void removeModel(void) {
  remove(kIndex);
  remove(kData);
}

/* One road: the model of L and its axes with NPOINT and NLAYER. */
static void run(const struct LineType* l, int32_t npoint, int32_t nlayer) {
  char what[160];
  int32_t ierr = -1, level = 2, unit = UNIT, iostat = -1, expected;
  int stored = npoint == l->nodes;
  snprintf(what, sizeof what, "type %d (%s), NPOINT %d, NLAYER %d", (int)l->type, l->name,
           (int)npoint, (int)nlayer);
  removeModel();
  expect(start() == 0, what);
  expect(model(l) == 0, what);
  expect(localAxes(l, npoint, nlayer) == 0, what);
  expected = stored ? 0 : 299;
  ierr = dilim();
  if (ierr != expected) printf("%s: dll_dilim answers %d\n", what, (int)ierr);
  expect(ierr == expected, what);
  if (!stored) {
    if (refused < 32) {
      snprintf(refusals[refused++], sizeof refusals[0],
               " LOCAL AXES OF ELEMENT 7 REFUSED: NPOINT %d, BUT TYPE %d (%s) HAS %d NODES",
               (int)npoint, (int)l->type, l->name, (int)l->nodes);
    }
    dll_dierr(&level, &ierr, &unit);
    expect(ierr == 0, "dll_dierr level 2 abandons the model");
  }
  dll_distp(&ierr);
  expect(ierr == 0, "dll_distp");
  expect(modelKept() == stored, stored ? "the model is kept" : "the abandoned model's files go");
  dll_clstldbf(&unit, &iostat);
  removeModel();
}

int main(void) {
  size_t k;
  int32_t msg = MSG, iostat = -1;
  expect(openUnit(MSG, 2, kMessages, 1, 2) == 0, "open the message file");
  for (k = 0; k < sizeof kLines / sizeof kLines[0]; ++k) {
    const struct LineType* l = &kLines[k];
    run(l, l->nodes, 1);
    run(l, l->nodes, 2);
    if (l->nodes != 2) run(l, 2, 1); /* the end nodes only */
    run(l, 0, 1);
    run(l, l->nodes + 1, 1);
  }
  dll_clstldbf(&msg, &iostat);
  expect(iostat == 0, "close the message file");
  checkMessages();
  if (failed == 0) remove(kMessages);
  return report();
}
