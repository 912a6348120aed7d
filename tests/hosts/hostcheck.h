/* SPDX-License-Identifier: MIT */
/* What the host programs share: blank-padded texts as the exported routines take them,
   and the count of checks passed and failed, reported as the last line of the run. */
#ifndef KVR_HOSTCHECK_H
#define KVR_HOSTCHECK_H

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kvr7dbio.h"

static int passed = 0;
static int failed = 0;

/* Fills TEXT of LENGTH characters with S, cut or padded with blanks; no NUL. */
static inline void pad(char* text, int length, const char* s) {
  size_t n = strlen(s);
  memset(text, ' ', (size_t)length);
  memcpy(text, s, n < (size_t)length ? n : (size_t)length);
}

static inline void expect(int ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    printf("FAILED %s\n", what);
  }
}

/* The path of this program, for starting it again with a step's arguments: the target of
   /proc/self/exe read once, which names the program also where a tool (valgrind) runs it,
   whose own binary an exec of /proc/self/exe would start instead. */
static inline const char* selfProgram(void) {
  static char path[4096];
  if (path[0] == '\0') {
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
    } else {
      snprintf(path, sizeof path, "/proc/self/exe");
    }
  }
  return path;
}

/* True when the file NAME holds a line equal to LINE (trailing blanks not counted). */
static inline int hasLine(const char* name, const char* line) {
  char buffer[512];
  int found = 0;
  FILE* f = fopen(name, "r");
  if (f == NULL) return 0;
  while (!found && fgets(buffer, sizeof buffer, f) != NULL) {
    buffer[strcspn(buffer, "\n")] = '\0';
    while (strlen(buffer) > 0 && buffer[strlen(buffer) - 1] == ' ') buffer[strlen(buffer) - 1] = '\0';
    found = strcmp(buffer, line) == 0;
  }
  fclose(f);
  return found;
}

/* The lines of FILE that hold TEXT. */
static inline int linesWith(const char* file, const char* text) {
  char line[512];
  int n = 0;
  FILE* f = fopen(file, "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL) n += strstr(line, text) != NULL;
  fclose(f);
  return n;
}

/* Prints the closing count and answers the program's exit status. */
static inline int report(void) {
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

/* Copies the file FROM to TO byte for byte; answers 1 when every byte was written. */
static inline int copyFile(const char* from, const char* to) {
  char buffer[65536];
  size_t n;
  int ok = 1;
  FILE* in = fopen(from, "rb");
  FILE* out = in != NULL ? fopen(to, "wb") : NULL;
  if (in == NULL || out == NULL) ok = 0;
  while (ok && (n = fread(buffer, 1, sizeof buffer, in)) > 0) ok = fwrite(buffer, 1, n, out) == n;
  if (in != NULL) fclose(in);
  if (out != NULL && fclose(out) != 0) ok = 0;
  return ok;
}

/* Removes every file of the directory NAME, then the directory. */
static inline void removeDirectory(const char* name) {
  DIR* d = opendir(name);
  struct dirent* e;
  char path[512];
  if (d != NULL) {
    while ((e = readdir(d)) != NULL) {
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      snprintf(path, sizeof path, "%s/%s", name, e->d_name);
      remove(path);
    }
    closedir(d);
  }
  rmdir(name);
}

/* The whole file PATH (its size in SIZE), in memory the caller frees; NULL when it cannot
   be read. */
static inline unsigned char* readAll(const char* path, long* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* bytes;
  if (f == NULL) return NULL;
  fseek(f, 0, SEEK_END);
  *size = ftell(f);
  fseek(f, 0, SEEK_SET);
  bytes = malloc((size_t)(*size > 0 ? *size : 1));
  if (bytes != NULL && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) {
    free(bytes);
    bytes = NULL;
  }
  fclose(f);
  return bytes;
}

/* Writes SIZE BYTES as the whole file PATH; false when it cannot. */
static inline int writeAll(const char* path, const unsigned char* bytes, long size) {
  FILE* f = fopen(path, "wb");
  int ok;
  if (f == NULL) return 0;
  ok = fwrite(bytes, 1, (size_t)size, f) == (size_t)size;
  return fclose(f) == 0 && ok;
}

/* Opens the file NAME on UNIT through dll_opntldbf (sequential access) with MODE, ISTAT
   and IFORM as it takes them; answers its IOSTAT. */
static inline int32_t openUnit(int32_t unit, int32_t mode, const char* name, int32_t istat,
                               int32_t iform) {
  char fname[80];
  int32_t iacces = 1, irecl = 0, iostat = -99;
  pad(fname, 80, name);
  dll_opntldbf(&unit, &mode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  return iostat;
}

/* Opens the query model, the file named by KVR_QUERY_MODEL, through dll_ustrt2 with the
   work array WORK of SIZE words, counting the opening as a check: the status it answers,
   or -1 (said on the output) when the variable is not set. */
static inline int32_t openQueryModel(int32_t* work, int32_t size) {
  const char* model = getenv("KVR_QUERY_MODEL");
  char name[KVR_USTRT2_NAME_LENGTH];
  int32_t status = -1;
  if (model == NULL) {
    printf("KVR_QUERY_MODEL is not set\n");
    return -1;
  }
  pad(name, KVR_USTRT2_NAME_LENGTH, model);
  dll_ustrt2(name, work, &size, &status);
  expect(status == 0, "the query model opens");
  return status;
}

#endif
