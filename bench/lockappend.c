/* SPDX-License-Identifier: MIT */
/* One run of the writing road that appends many load cases, as a host runs it, for the
   cost of the write lock's guard: it calls only the exported routines, so that it builds
   against any release of the library (cc lockappend.c -Iinclude -Itests/hosts -L BUILD
   -lKvr7dbio).

     lockappend create      the model PLATE, a plate of 10 x 10 QU4 elements with load case
                            LOAD1, into the working directory
     lockappend append N    one run that appends N load cases (L1, L2, ...) to PLATE, each
                            of one nodal results attribute of three components

   Run under the page-write shim with KVR_LOCK_REFUSE=EINVAL, the writer holds the model by
   its lock file, its mark and word 18, and its guard watches page 1 of both files; without
   it, by the record lock. From a copy of the plate each time, in the build tree:

     LD_PRELOAD=tests/hosts/kvr_pagefault.so KVR_LOCK_REFUSE=EINVAL \
       strace -f -c bench/kvr_lockappend append 1000

   The exit status is 0 when every call answered 0, else 1. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "modelwriter.h"

enum { NX = 10, NY = 10, NODES = (NX + 1) * (NY + 1) };

int main(int argc, char** argv) {
  int32_t code;
  if (argc == 2 && strcmp(argv[1], "create") == 0) {
    code = kvwStart("create.msg", 1, "");
    code = kvwFirst(code, kvwPlate("PLATE", NX, NY));
    code = kvwFirst(code, kvwAttribute("LOAD1", "DISPL", 3, NODES));
    code = kvwFirst(code, kvwStop(1));
  } else if (argc == 3 && strcmp(argv[1], "append") == 0) {
    const long n = atol(argv[2]);
    long k;
    code = kvwStart("append.msg", 1, "");
    code = kvwFirst(code, kvwHeader(1, 2, "PLATE", kvwUnits[0]));
    for (k = 1; k <= n && code == 0; ++k) {
      char name[24];
      snprintf(name, sizeof name, "L%ld", k);
      code = kvwAttribute(name, "DISPL", 3, NODES);
    }
    code = kvwFirst(code, kvwStop(1));
  } else {
    fprintf(stderr, "usage: lockappend create | lockappend append N\n");
    return 2;
  }
  if (code != 0) fprintf(stderr, "lockappend: answered %d\n", (int)code);
  return code == 0 ? 0 : 1;
}
