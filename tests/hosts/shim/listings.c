/* SPDX-License-Identifier: MIT */
/* Directory listings counted for the host tests, loaded with LD_PRELOAD into a host
   program: every opendir of the process goes on to the C library's and is counted by the
   name it was given, text for text ("out/" and "out" are two names). The host reads the
   counts with
     kvrListings(NAME)   the opendir calls that named NAME so far
   which it finds with dlsym, so that it knows when the shim is not loaded. The first 64
   names are counted; the host runs on one thread. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <string.h>

enum { NAMES = 64, NAME_LENGTH = 256 };

static char names[NAMES][NAME_LENGTH];
static long counts[NAMES];
static int used = 0;

typedef DIR* (*OpendirFn)(const char*);

/* The slot of NAME, taken when it has none; -1 when the table is full or NAME too long. */
static int slotOf(const char* name, int take) {
  int k;
  for (k = 0; k < used; ++k) {
    if (strcmp(names[k], name) == 0) return k;
  }
  if (!take || used == NAMES || strlen(name) >= NAME_LENGTH) return -1;
  strcpy(names[used], name);
  return used++;
}

DIR* opendir(const char* name) {
  static OpendirFn real = NULL;
  int k;
  if (real == NULL) real = (OpendirFn)dlsym(RTLD_NEXT, "opendir");
  if ((k = slotOf(name, 1)) >= 0) ++counts[k];
  return real(name);
}

long kvrListings(const char* name) {
  const int k = slotOf(name, 0);
  return k < 0 ? 0 : counts[k];
}
