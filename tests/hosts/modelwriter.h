/* SPDX-License-Identifier: MIT */
/* The writing-road sessions of the host tests of killed and concurrent runs, through the
   exported routines alone: a plate of NX x NY QU4 elements created, and load cases of two
   nodal results attributes (DISPL with three components, TEMP with one) created or
   appended, each attribute its own dataset. The values are a function of the load case,
   the node and the component only, so that two runs that write one load case write the
   same values. Every routine answers the first code that was not 0. */
#ifndef KVR_MODELWRITER_H
#define KVR_MODELWRITER_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "hostcheck.h"
#include "kvr7dbio.h"

enum { KVW_MSG = 20, KVW_NEU = 22, KVW_DB8 = 18, KVW_DB7 = 17 };

/* The temporary units and the message unit of a session: of the thread that runs it, so
   that two threads of one host can each run a session on units of their own. */
static _Thread_local int32_t kvwUnits[2] = {31, 32};
static _Thread_local int32_t kvwMessageUnit = KVW_MSG;

static inline int32_t kvwFirst(int32_t sofar, int32_t code) { return sofar != 0 ? sofar : code; }

/* Opens NAME on UNIT: a scratch file for an empty name, else a formatted file (IACCES 2:
   to append), as a host opens its files. */
static inline int32_t kvwOpen(int32_t unit, const char* name, int32_t iacces) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int32_t imode = name[0] == '\0' ? 0 : (iacces == 2 ? 0 : 2), istat = name[0] == '\0' ? 2 : 1;
  int32_t iform = name[0] == '\0' ? 1 : 2, irecl = 0, iostat = -1;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, name);
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  return iostat;
}

/* Starts the road with LUOPT, the message file MESSAGES and, for LUOPT 2 or 3, the
   neutral file NEUTRAL opened to append. */
static inline int32_t kvwStart(const char* messages, int32_t luopt, const char* neutral) {
  int32_t ludb8 = KVW_DB8, ludb7 = KVW_DB7, luneu = KVW_NEU, itfnum = 2, ikeep = 0;
  int32_t nform = 5, lumsg1 = kvwMessageUnit, lumsg2 = 99, ipgsiz = 2040, ierr = -1, arg1 = 0;
  int32_t opened = 0, arg5 = 0, code = 0;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  code = kvwFirst(code, kvwOpen(kvwMessageUnit, messages, 1));
  code = kvwFirst(code, kvwOpen(kvwUnits[0], "", 1));
  code = kvwFirst(code, kvwOpen(kvwUnits[1], "", 1));
  if (luopt != 1) code = kvwFirst(code, kvwOpen(KVW_NEU, neutral, 2));
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, kvwUnits, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  code = kvwFirst(code, ierr);
  if (luopt != 2) {
    pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
    pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
    dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
    code = kvwFirst(code, ierr);
  }
  return code;
}

static inline int32_t kvwHeader(int32_t key, int32_t iopcod, const char* name, int32_t unit) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t hnumbr = key == 100 ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

/* Called after every dll_dilim of these sessions when set: a test's point to end the
   process between two datasets. */
static void (*kvwAfterProcess)(void) = NULL;

static inline int32_t kvwProcess(int32_t unit) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &unit);
  if (kvwAfterProcess != NULL) kvwAfterProcess();
  return ierr;
}

/* The plate's nodes ((NX + 1) x (NY + 1)) and elements, each dataset processed, after
   the model header of MODEL with IOPCOD (1 create). */
/* The nodes of an NX x NY plate of QU4 elements on UNIT, in their dataset's header and
   records, not yet processed: the first code that was not 0. */
static inline int32_t kvwPlateNodes(int nx, int ny, int32_t unit) {
  int32_t code = kvwHeader(2, 1, "", unit), id = 0, i, j;
  for (j = 0; j <= ny && code == 0; ++j) {
    for (i = 0; i <= nx && code == 0; ++i) {
      float x = (float)i, y = (float)j, z = 0.0f;
      int32_t isys = 0, ierr = -1;
      ++id;
      dll_dicor(&id, &x, &y, &z, &isys, &ierr, &unit);
      code = kvwFirst(code, ierr);
    }
  }
  return code;
}

/* The elements of that plate on UNIT, processed: the first code that was not 0. */
static inline int32_t kvwPlateElements(int nx, int ny, int32_t unit) {
  int32_t code = kvwHeader(3, 1, "", unit), id = 0, i, j;
  for (j = 0; j < ny && code == 0; ++j) {
    for (i = 0; i < nx && code == 0; ++i) {
      int32_t n1 = 1 + i + (nx + 1) * j, qu4 = KVR_ELEMENT_QU4, one = 1, zero = 0, ierr = -1;
      int32_t list[4];
      list[0] = n1;
      list[1] = n1 + 1;
      list[2] = n1 + nx + 2;
      list[3] = n1 + nx + 1;
      ++id;
      dll_ditop(&id, &qu4, &one, &one, list, &zero, &ierr, &unit);
      code = kvwFirst(code, ierr);
    }
  }
  return kvwFirst(code, kvwProcess(unit));
}

static inline int32_t kvwPlate(const char* model, int nx, int ny) {
  int32_t code = kvwHeader(1, 1, model, kvwUnits[0]);
  code = kvwFirst(code, kvwPlateNodes(nx, ny, kvwUnits[0]));
  code = kvwFirst(code, kvwProcess(kvwUnits[0]));
  return kvwFirst(code, kvwPlateElements(nx, ny, kvwUnits[1]));
}

/* A value of load case CASE at NODE, component C. */
static inline float kvwValue(const char* loadCase, int32_t node, int c) {
  unsigned h = 7;
  const char* s;
  for (s = loadCase; *s != '\0'; ++s) h = h * 31u + (unsigned char)*s;
  return (float)(h % 97u) * 0.01f + 0.001f * (float)node - 0.5f * (float)c;
}

/* The results attribute ATTRIBUTE (NCOMPS components) of load case CASE for nodes 1 to
   NODES, PASSES times over (an assembly's components in turn, each of nodes 1 to NODES),
   processed on the first unit. */
static inline int32_t kvwAttributeOver(const char* loadCase, const char* attribute,
                                       int32_t ncomps, int32_t nodes, int32_t passes) {
  static const char* names[3] = {"C1", "C2", "C3"};
  char attnam[KVR_DIRHA_ATTNAM_LENGTH];
  int32_t unit = kvwUnits[0], irtype = 1, numvar = 0, ierr = kvwHeader(100, 1, loadCase, unit);
  int32_t k, node, pass;
  if (ierr != 0) return ierr;
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, attribute);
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
  for (pass = 0; pass < passes; ++pass) {
    for (node = 1; node <= nodes && ierr == 0; ++node) {
      float values[3];
      int32_t numres = ncomps;
      for (k = 0; k < ncomps; ++k) values[k] = kvwValue(loadCase, node + pass * nodes, k);
      dll_dinia(&node, values, &numres, &ierr, &unit);
    }
  }
  return kvwFirst(ierr, kvwProcess(unit));
}

/* The results attribute ATTRIBUTE (NCOMPS components) of load case CASE for nodes 1 to
   NODES, processed on the first unit. */
static inline int32_t kvwAttribute(const char* loadCase, const char* attribute, int32_t ncomps,
                                   int32_t nodes) {
  return kvwAttributeOver(loadCase, attribute, ncomps, nodes, 1);
}

/* Load case CASE: its two attributes. */
static inline int32_t kvwLoadCase(const char* loadCase, int32_t nodes) {
  int32_t code = kvwAttribute(loadCase, "DISPL", 3, nodes);
  return kvwFirst(code, kvwAttribute(loadCase, "TEMP", 1, nodes));
}

/* The end of the session: dll_distp, and the message file and the scratch units closed. */
static inline int32_t kvwStop(int32_t luopt) {
  int32_t ierr = -1, iostat = -1, unit = kvwMessageUnit, k;
  dll_distp(&ierr);
  for (k = 0; k < 2; ++k) dll_clstldbf(&kvwUnits[k], &iostat);
  dll_clstldbf(&unit, &iostat);
  if (luopt != 1) {
    unit = KVW_NEU;
    dll_clstldbf(&unit, &iostat);
  }
  return ierr;
}

/* Writes CODE to the file PATH, for the parent of a session run in a process of its own. */
static inline void kvwAnswer(const char* path, int32_t code) {
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%d\n", (int)code);
  fclose(f);
}

/* The code a session left in PATH; -1000 when it left none (it was killed first). */
static inline int32_t kvwAnswered(const char* path) {
  int code = -1000;
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1000;
  if (fscanf(f, "%d", &code) != 1) code = -1000;
  fclose(f);
  return (int32_t)code;
}

#endif
