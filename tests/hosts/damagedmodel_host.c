/* SPDX-License-Identifier: MIT */
/* Host program: damaged copies of the query model (the file named by KVR_QUERY_MODEL)
   opened through dll_ustrt2 as an analysis program opens a model, with no stop hook of any
   kind: the count of every named array lowered and raised by one, and the file cut at
   every page boundary. Each copy is opened in a child process of its own (this program
   started again), whose standard input is a pipe held open and never written, under a
   time limit, so that a crash, an end of the process or a wait for input is seen as such.

   The child must always return from every call: dll_ustrt2 answers a non-zero status and
   leaves no session (the size vector all 0, the names of the failed model's arrays not
   readable), or a whole session, of which a few entities of every kind are asked for.
   Then the intact model opens again in the same process with its own sizes, and the
   damaged copy is still as it was written. A stop that the library answered writes a line
   beginning " *** " that names what failed.

   The model file is read here by the file's own layout: pages of 2000 words (8000
   bytes), the header first, its words 11 to 47 the record counts of named arrays 1 to 37;
   the records of the arrays follow from page 2 on. */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"

enum {
  PAGE_BYTES = 8000,   /* a page of 2000 four-byte words */
  FIRST_COUNT = 11,    /* header word of the count of named array 1 */
  COUNTED_ARRAYS = 37, /* the arrays whose counts the header holds */
  SIZES = 50,
  MAX_CASES = 2 * COUNTED_ARRAYS + 64,
  MAX_LANES = 8, /* children at once: one per core, 2 to MAX_LANES */
  SECONDS = 30,  /* the time limit of one child */
  WORK = 1 << 17 /* the work array lent to dll_ustrt2 and the lists of the queries */
};

static int32_t work[WORK];

/* ---- The child: one damaged copy ------------------------------------------------------ */

static int32_t start(const char* file) {
  char name[KVR_USTRT2_NAME_LENGTH];
  int32_t size = WORK, status = -1;
  pad(name, KVR_USTRT2_NAME_LENGTH, file);
  dll_ustrt2(name, work, &size, &status);
  return status;
}

/* Entity numbers worth asking of a kind of COUNT entities: 1, the middle one and the
   last, each once; N receives how many. */
static void picks(int32_t count, int32_t out[3], int* n) {
  *n = 0;
  if (count < 1) return;
  out[(*n)++] = 1;
  if (count / 2 > 1) out[(*n)++] = count / 2;
  if (count > 1 && count != count / 2) out[(*n)++] = count;
}

/* A few queries of every kind over a session that opened; every call must return. */
static void askSession(const int32_t* s) {
  int32_t at[3], n, j, status;
  char name[8];
  float xyz[3], length;
  int32_t desc[KVR_ULINE3_DESC_WORDS];
  int32_t kinds[] = {1, 2, 3, 4, 7, 10, 11, 12, 30, 33};
  size_t k;

  picks(s[0], at, &n);
  for (j = 0; j < n; ++j) dll_upnt2(&at[j], name, xyz, &status);
  picks(s[1], at, &n);
  for (j = 0; j < n; ++j) dll_uline3(&at[j], name, desc, &length, &status);
  picks(s[2], at, &n);
  for (j = 0; j < n; ++j) dll_usurf2(&at[j], name, desc, &status);
  picks(s[3], at, &n);
  for (j = 0; j < n; ++j) dll_ubody2(&at[j], name, desc, &status);
  picks(s[5], at, &n);
  for (j = 0; j < n; ++j) {
    int32_t node = s[16] + at[j];
    dll_unode(&node, xyz, &status);
  }
  picks(s[7], at, &n);
  for (j = 0; j < n; ++j) {
    /* the nodes of an element: position 7 of the sizes, no more than the host has room */
    int32_t element = s[17] + at[j], count = 0;
    if (s[6] >= 0 && s[6] <= WORK) dll_uelem(&element, work, &count, &status);
  }
  for (k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
    int32_t one = 1;
    dll_unamg2(&kinds[k], &one, name, &status);
  }
  for (k = 1; k <= 4; ++k) {
    int32_t set = 1, kind = (int32_t)k, size = WORK, count = 0;
    dll_uset2(&set, &kind, name, work, &size, &count, &status);
  }
  for (k = 0; k <= 4; ++k) {
    int32_t kind = (int32_t)k, one = 1, size = WORK, count = 0;
    dll_unodeg(&kind, &one, &count, work, &size, &status);
  }
  for (k = 1; k <= 4; ++k) {
    int32_t kind = (int32_t)k, one = 1, first, last, eltype, units, material, property, group;
    dll_uelemg(&kind, &one, &first, &last, &eltype, &units, &material, &property, &group,
               &status);
  }
}

/* Opens DAMAGED, then INTACT, whose size vector must be REFERENCE (50 numbers, joined by
   commas). Prints "status N", N the damaged copy's. */
static int runCase(const char* damaged, const char* intact, const char* reference) {
  int32_t sizes[SIZES], status, again;
  int k, zero = 1, same = 1;
  const char* r = reference;

  status = start(damaged);
  printf("status %d\n", (int)status);
  dll_usiz2(sizes);
  if (status != 0) {
    int32_t kinds[] = {1, 2, 3, 4, 7, 12};
    size_t j;
    for (k = 0; k < SIZES; ++k) zero = zero && sizes[k] == 0;
    expect(zero, "a failed opening leaves no session: every size is 0");
    /* kind 12 reads an array that a failed load may have counted and released */
    for (j = 0; j < sizeof kinds / sizeof kinds[0]; ++j) {
      int32_t one = 1, st = -1;
      char name[8];
      dll_unamg2(&kinds[j], &one, name, &st);
      expect(st == 1 || st == 2, "no name of the failed model");
    }
  } else {
    askSession(sizes);
  }

  again = start(intact);
  expect(again == 0, "the intact model opens after the damaged one");
  dll_usiz2(sizes);
  for (k = 0; k < SIZES; ++k) {
    char* end;
    long want = strtol(r, &end, 10);
    same = same && end != r && sizes[k] == (int32_t)want;
    r = *end == ',' ? end + 1 : end;
  }
  expect(same, "the intact model has its own sizes");
  return report();
}

/* ---- The parent: the copies and their children ----------------------------------------- */

typedef struct {
  char label[48];
  char file[32];  /* the damaged copy, in the run's directory */
  unsigned char* bytes;
  long size;
  pid_t child;
  int ended, waitStatus;
} Case;

static Case cases[MAX_CASES];
static int caseCount = 0;

/* Word W (from 1) of page 1, little-endian as the file holds it. */
static int32_t headerWord(const unsigned char* bytes, int w) {
  const unsigned char* p = bytes + 4 * (w - 1);
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                   (uint32_t)p[3] << 24);
}

static void setHeaderWord(unsigned char* bytes, int w, int32_t value) {
  unsigned char* p = bytes + 4 * (w - 1);
  uint32_t v = (uint32_t)value;
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
  p[2] = (unsigned char)(v >> 16);
  p[3] = (unsigned char)(v >> 24);
}

static Case* addCase(const unsigned char* model, long size, const char* label) {
  Case* c = &cases[caseCount];
  snprintf(c->label, sizeof c->label, "%s", label);
  snprintf(c->file, sizeof c->file, "CASE%03d.DMP", caseCount);
  c->bytes = malloc((size_t)(size > 0 ? size : 1));
  memcpy(c->bytes, model, (size_t)size);
  c->size = size;
  ++caseCount;
  return c;
}

/* Starts the child of case C: this program again, in the current directory, its output
   to C's .out file, its input the read end INPUT of a pipe held open. */
static void launch(Case* c, const char* self, int input, const char* reference) {
  char out[40];
  pid_t child;
  snprintf(out, sizeof out, "%s.out", c->file);
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* args[] = {(char*)self, "case", c->file, "INTACT.DMP", (char*)reference, NULL};
    if (fd < 0) _exit(126);
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
    dup2(input, 0);
    alarm(SECONDS); /* kept across exec: a child still running then is killed */
    execv(selfProgram(), args);
    _exit(127);
  }
  c->child = child;
}

/* Checks what the child of case C wrote: its status line, that every stop answered
   names what failed, and that a copy that opened (status 0) met no internal error on the
   way (a line "... Please report error."): arrays that do not read back as their counts
   say are a damaged file, not a model. Answers the status (-1 without one); counts the
   stop lines in STOPS. */
static int readOutcome(Case* c, int* stops) {
  char out[40], line[512];
  int status = -1, internal = 0;
  FILE* f;
  snprintf(out, sizeof out, "%s.out", c->file);
  f = fopen(out, "r");
  if (f == NULL) return -1;
  while (fgets(line, sizeof line, f) != NULL) {
    sscanf(line, "status %d", &status);
    if (strstr(line, "Please report error") != NULL) internal = 1;
    if (strstr(line, " *** ") != NULL) {
      ++*stops;
      if (strstr(line, "the run was stopped") != NULL) {
        ++failed;
        printf("FAILED %s: a stop without its cause: %s", c->label, line);
      }
    }
  }
  fclose(f);
  if (status == 0 && internal) {
    ++failed;
    printf("FAILED %s: opened with status 0 after an internal error\n", c->label);
  }
  return status;
}

static void showOutput(const Case* c) {
  char out[40], line[512];
  FILE* f;
  snprintf(out, sizeof out, "%s.out", c->file);
  f = fopen(out, "r");
  if (f == NULL) return;
  while (fgets(line, sizeof line, f) != NULL) printf("    | %s", line);
  fclose(f);
}

int main(int argc, char** argv) {
  const char* modelPath = getenv("KVR_QUERY_MODEL");
  char dir[] = "/tmp/kvrdamagedXXXXXX", reference[SIZES * 12], label[48];
  unsigned char* model;
  long size = 0, pages;
  int32_t sizes[SIZES];
  int input[2], k, next = 0, running = 0, whole = 0, refused = 0, stops = 0;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int lanes = cores < 2 ? 2 : cores > MAX_LANES ? MAX_LANES : (int)cores;

  if (argc == 5 && strcmp(argv[1], "case") == 0) return runCase(argv[2], argv[3], argv[4]);
  if (modelPath == NULL) {
    printf("KVR_QUERY_MODEL is not set\n");
    return 1;
  }
  model = readAll(modelPath, &size);
  if (model == NULL || size < PAGE_BYTES || size % PAGE_BYTES != 0) {
    printf("the query model %s cannot be read as whole pages\n", modelPath);
    return 1;
  }
  pages = size / PAGE_BYTES;
  if (mkdtemp(dir) == NULL || chdir(dir) != 0 || !writeAll("INTACT.DMP", model, size)) {
    printf("no directory for the copies: %s\n", strerror(errno));
    return 1;
  }

  /* The sizes of the intact model, which every child must find again. */
  expect(start("INTACT.DMP") == 0, "the intact model opens");
  dll_usiz2(sizes);
  reference[0] = '\0';
  for (k = 0; k < SIZES; ++k) {
    size_t used = strlen(reference);
    snprintf(reference + used, sizeof reference - used, k == 0 ? "%d" : ",%d", (int)sizes[k]);
  }

  for (k = 1; k <= COUNTED_ARRAYS; ++k) {
    int w = FIRST_COUNT + k - 1, d;
    int32_t count = headerWord(model, w);
    for (d = -1; d <= 1; d += 2) {
      snprintf(label, sizeof label, "array %d counted %d, not %d", k, (int)(count + d),
               (int)count);
      setHeaderWord(addCase(model, size, label)->bytes, w, count + d);
    }
  }
  for (k = 0; k < pages && caseCount < MAX_CASES; ++k) {
    snprintf(label, sizeof label, "cut after %d of %ld pages", k, pages);
    addCase(model, (long)k * PAGE_BYTES, label);
  }
  for (k = 0; k < caseCount; ++k) writeAll(cases[k].file, cases[k].bytes, cases[k].size);

  if (pipe(input) != 0) return 1;
  while (next < caseCount || running > 0) {
    int waitStatus;
    pid_t done;
    if (next < caseCount && running < lanes) {
      launch(&cases[next++], argv[0], input[0], reference);
      ++running;
      continue;
    }
    done = waitpid(-1, &waitStatus, 0);
    if (done < 0) break;
    for (k = 0; k < caseCount; ++k) {
      if (cases[k].child == done && !cases[k].ended) {
        cases[k].ended = 1;
        cases[k].waitStatus = waitStatus;
        --running;
      }
    }
  }
  close(input[0]);
  close(input[1]);

  for (k = 0; k < caseCount; ++k) {
    Case* c = &cases[k];
    int status, returned = WIFEXITED(c->waitStatus) && WEXITSTATUS(c->waitStatus) == 0;
    long now = 0;
    unsigned char* after = readAll(c->file, &now);
    char what[160];
    status = readOutcome(c, &stops);
    if (WIFSIGNALED(c->waitStatus)) {
      snprintf(what, sizeof what, "%.47s: the host was ended by signal %d%s", c->label,
               WTERMSIG(c->waitStatus),
               WTERMSIG(c->waitStatus) == SIGALRM ? " (hung at the time limit)" : "");
    } else {
      snprintf(what, sizeof what, "%.47s: the host returned from every call, its checks passed",
               c->label);
    }
    expect(returned && status >= 0, what);
    snprintf(what, sizeof what, "%.47s: the damaged copy is left as it was", c->label);
    expect(after != NULL && now == c->size && memcmp(after, c->bytes, (size_t)now) == 0, what);
    if (!returned || status < 0) showOutput(c);
    if (status == 0) ++whole;
    if (status > 0) ++refused;
    free(after);
    free(c->bytes);
    remove(c->file);
    snprintf(what, sizeof what, "%s.out", c->file);
    remove(what);
  }
  remove("INTACT.DMP");
  if (chdir("/") == 0) rmdir(dir);
  printf("%d damaged copies: %d refused with a status, %d opened whole; %d stops answered\n",
         caseCount, refused, whole, stops);
  free(model);
  return report();
}
