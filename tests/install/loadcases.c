/* SPDX-License-Identifier: MIT */
/* Prints the load cases that stand in the finished model NAME of the current directory,
   one a line, as the examples' checks count them: a create of the model is refused (38),
   and the refusal's lines in the message file loadcases.msg name each load case in use.
   Exits 0 when the create was refused so, 1 otherwise.

   Usage: kvr7-loadcases NAME */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "kvr7dbio.h"

static void pad(char* text, int length, const char* s) {
  size_t n = strlen(s);
  memset(text, ' ', (size_t)length);
  memcpy(text, s, n < (size_t)length ? n : (size_t)length);
}

int main(int argc, char** argv) {
  int32_t msg = 20, unit = 31, db8 = 18, db7 = 17, luneu = 0, luopt = KVR_OUTPUT_DATABASE;
  int32_t one = 1, zero = 0, five = 5, none = 99, page = 2040, ierr = -1, refused = -1;
  int32_t imode = 2, istat = 1, iform = 2, iacces = 1, iostat = -1, opened = 0, key = 1;
  char fname[KVR_OPNTLDBF_FNAME_LENGTH], text6[KVR_DIDBI_TEXT6_LENGTH];
  char text79[KVR_DIDBI_TEXT79_LENGTH], hname[KVR_DIHED2_NAME_LENGTH];
  char htitle[KVR_DIHED2_HTITLE_LENGTH], htext[KVR_DIHED2_HTEXT_LENGTH], line[512];
  float hvalue = 0.0f;
  FILE* messages;
  if (argc != 2) {
    fprintf(stderr, "usage: kvr7-loadcases NAME\n");
    return 2;
  }
  remove("loadcases.msg");
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "loadcases.msg");
  dll_opntldbf(&msg, &imode, fname, &istat, &iform, &iacces, &zero, &iostat);
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "");
  imode = 0, istat = 2, iform = 1;
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &zero, &iostat);
  dll_diini2(&luopt, &db8, &db7, &luneu, &unit, &one, &zero, &five, &msg, &none, &page, &ierr);
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&zero, &opened, text6, text79, &zero, &ierr);
  pad(hname, KVR_DIHED2_NAME_LENGTH, argv[1]);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &one, hname, &hvalue, &zero, htitle, &zero, htext, &refused, &unit);
  dll_distp(&ierr);
  dll_clstldbf(&unit, &iostat);
  dll_clstldbf(&msg, &iostat);
  if (refused != 38) {
    fprintf(stderr, "kvr7-loadcases: the create of %s answered %d, not 38\n", argv[1],
            (int)refused);
    return 1;
  }
  messages = fopen("loadcases.msg", "r");
  if (messages == NULL) return 1;
  /* " DI    : DIHED2: LOAD CASE STANDING IN THE MODEL ... : (NAME ...)" */
  while (fgets(line, sizeof line, messages) != NULL) {
    char* name = strstr(line, ": (");
    size_t length;
    if (strstr(line, "LOAD CASE STANDING IN THE MODEL") == NULL || name == NULL) continue;
    name += 3;
    length = strcspn(name, " )");
    printf("%.*s\n", (int)length, name);
  }
  fclose(messages);
  return 0;
}
