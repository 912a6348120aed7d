/* SPDX-License-Identifier: MIT */
/* A second run of the analysis program in miniature: appends the load case UPLIFT (number
   2), the block of kvr7_demo.c bent upwards, with its nodal displacements, to the model
   DEMO that kvr7-demo wrote, through the exported routines of libKvr7dbio alone.

   Usage: kvr7-append [DIRECTORY]

   DIRECTORY holds DEMO.M71 and DEMO.V71 (kvr7-demo/ under the current directory when
   none is given). An append sends no mesh: the model header names the model with the
   opcode KVR_OPCODE_APPEND, and the results datasets follow it; the nodes and elements
   stay as the first run wrote them. The messages go to append.msg there. The absolute paths of
   the model's files and of the message file are printed, one a line. When a routine
   refuses (an append to a model that is not there answers 37, a load case that is
   already in the model 235), the program prints its name and the code it answered, and
   exits with status 1. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kvr7dbio.h"

enum {
  MSG_UNIT = 20, /* the message file */
  DB8_UNIT = 18, /* the database's data file */
  DB7_UNIT = 17, /* the database's index file */
  N = 3,         /* elements along each edge of the block kvr7-demo wrote */
  NODES_A_ROW = N + 1
};

static const char* const kFiles[] = {"DEMO.M71", "DEMO.V71", "append.msg"};
static int32_t tempUnit = 31;

/* Ends the program when CODE is not 0, naming the routine that answered it. */
static void check(int32_t code, const char* routine, const char* what) {
  if (code == 0) return;
  fprintf(stderr, "kvr7-append: %s answered %s %d\n", routine, what, (int)code);
  exit(1);
}

/* Fills TEXT of LENGTH characters with S, blank-padded; no NUL. */
static void pad(char* text, int length, const char* s) {
  size_t n = strlen(s);
  memset(text, ' ', (size_t)length);
  memcpy(text, s, n < (size_t)length ? n : (size_t)length);
}

/* Opens NAME on UNIT as a new formatted file, or a blank NAME as a scratch stream. */
static void openFile(int32_t unit, const char* name) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int32_t scratch = name[0] == '\0';
  int32_t imode = scratch ? 0 : 2, istat = scratch ? 2 : 1, iform = scratch ? 1 : 2;
  int32_t iacces = 1, irecl = 0, iostat = -1;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, name);
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  check(iostat, "dll_opntldbf", "IOSTAT");
}

static void closeFile(int32_t unit) {
  int32_t iostat = -1;
  dll_clstldbf(&unit, &iostat);
  check(iostat, "dll_clstldbf", "IOSTAT");
}

/* Opens a dataset of KEY with the opcode IOPCOD on the unit: the model header names the
   model, a results header the load case UPLIFT, number 2. */
static void header(int32_t key, int32_t iopcod, const char* name) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t results = key == KVR_DATASET_RESULTS, hnumbr = results ? 2 : 0, hflag = 0, ierr = -1;
  float hvalue = results ? 2.0f : 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, results ? "Uplift" : "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &tempUnit);
  check(ierr, "dll_dihed2", "IERR");
}

static void appendLoadCase(void) {
  static const char* const displ[3] = {"DX", "DY", "DZ"};
  int32_t luopt = KVR_OUTPUT_DATABASE, ludb8 = DB8_UNIT, ludb7 = DB7_UNIT, luneu = 0;
  int32_t itfnum = 1, ikeep = 0, nform = 5, lumsg1 = MSG_UNIT, lumsg2 = 99, ipgsiz = 2040;
  int32_t ierr = -1, arg1 = 0, opened = 0, arg5 = 0;
  int32_t ncomps = 3, irtype = KVR_RESULTS_NODAL, numvar = 0, ctype = KVR_COMPONENT_INDEX_6, c;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  char attnam[KVR_DIRHA_ATTNAM_LENGTH];
  int i, j, k;

  openFile(MSG_UNIT, "append.msg");
  openFile(tempUnit, "");
  /* The database alone: the neutral text file of the first run stays as it is. */
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, &tempUnit, &itfnum, &ikeep, &nform, &lumsg1,
             &lumsg2, &ipgsiz, &ierr);
  check(ierr, "dll_diini2", "IERR");
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  check(ierr, "dll_didbi", "IERR");

  /* The model header with the opcode append opens DEMO, and the load case's first dataset
     follows it on the same unit (a results header takes the opcode create). */
  header(KVR_DATASET_MODEL, KVR_OPCODE_APPEND, "DEMO");
  header(KVR_DATASET_RESULTS, KVR_OPCODE_CREATE, "UPLIFT");
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "DISPL");
  dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &tempUnit);
  check(ierr, "dll_dirha", "IERR");
  for (c = 0; c < ncomps; ++c) {
    char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
    char compn2[KVR_DIRHB_COMPN2_LENGTH];
    int32_t inmenu = 1, index1 = c + 1, index2 = 0, iexist = KVR_COMPONENT_SENT;
    pad(compnm, KVR_DIRHB_COMPNM_LENGTH, displ[c]);
    pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
    pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr,
              &tempUnit);
    check(ierr, "dll_dirhb", "IERR");
  }
  /* The block bends up, twice as far as TIP bent it down. */
  for (k = 0; k <= N; ++k) {
    for (j = 0; j <= N; ++j) {
      for (i = 0; i <= N; ++i) {
        int32_t node = (int32_t)(1 + i + NODES_A_ROW * (j + NODES_A_ROW * k)), numres = 3;
        float values[3];
        values[0] = 0.0f;
        values[1] = 0.0f;
        values[2] = 0.002f * (float)(i * i);
        dll_dinia(&node, values, &numres, &ierr, &tempUnit);
        check(ierr, "dll_dinia", "IERR");
      }
    }
  }
  dll_dilim(&ierr, &tempUnit);
  check(ierr, "dll_dilim", "IERR");

  dll_distp(&ierr);
  check(ierr, "dll_distp", "IERR");
  closeFile(tempUnit);
  closeFile(MSG_UNIT);
}

int main(int argc, char** argv) {
  const char* directory = argc > 1 ? argv[1] : "kvr7-demo/";
  char cwd[4096];
  size_t k;

  if (chdir(directory) != 0 || getcwd(cwd, sizeof cwd) == NULL) {
    fprintf(stderr, "kvr7-append: cannot work in %s: %s\n", directory, strerror(errno));
    return 1;
  }

  appendLoadCase();

  for (k = 0; k < sizeof kFiles / sizeof kFiles[0]; ++k) {
    printf("%s%s%s\n", cwd, strcmp(cwd, "/") == 0 ? "" : "/", kFiles[k]);
  }
  return 0;
}
