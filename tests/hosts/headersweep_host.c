/* SPDX-License-Identifier: MIT */
/* Host program: every word of the header of a few small saved models changed, and every
   model cut short, each copy opened through dll_ustrt2 as an analysis program opens a
   model, with no stop hook of any kind. The models are those the project's own writers
   save (the block models, the query model, and the tight query model, whose opening lists
   a set as long as the guard of a caller's list), named by KVR_SWEEP_MODELS, separated by
   ":".

   For every word 1 to 551 of page 1 (the words a header uses): the word plus 1, minus 1,
   plus 2^20, and negated; for every cut: the file cut after every page, every 500 bytes
   and 100 bytes before its end. A copy opens with status 0 only as the model it was
   made from: the same size vector, and a header whose entity totals (words 151 to 156)
   are still the intact file's, so that what was loaded is what the header says; no line
   "... Please report error." precedes a status 0. Any other copy answers status 2 with a
   line naming the file and what disagrees, and leaves no session: the size vector all 0.
   A count one record short (an array count word, 11 to 47, minus 1) never opens: the
   records it no longer counts are still in the file, as the fill of its last page or as
   values an attribute entry names, however the model it loads would look. After the sweep
   the intact model opens again with its own sizes.

   The resaved query model (saved, given an attribute, saved again) ends its array 17 with
   an attribute's values and its records 63 words into a page, so that array 17 one short
   is told only by the entry that names the value no longer counted, and array 20 (63-word
   set blocks) one short only by the page past the last its records reach.

   Each model is swept in a process of its own (a crash or a hang is seen as such); its
   copies are opened one after another in that process, each a session start of its own.
   The library's lines go to the host's standard output, which the process sends to a
   file of its own and reads back after every opening. */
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
  PAGE_BYTES = 8000, /* a page of 2000 four-byte words */
  HEADER_WORDS = 551,
  FIRST_COUNT = 11, /* the array count words */
  LAST_COUNT = 47,
  FIRST_TOTAL = 151, /* points, lines, surfaces, bodies, highest node, highest element */
  TOTALS = 6,
  SIZES = 50,
  MAX_MODELS = 8,
  SECONDS = 600, /* the time limit of one model's sweep, a guard against a hang: a sweep takes
                    half a minute alone, several times that with every core busy */
  WORK = 1 << 17,
  CUT_STEP = 500,
  MAX_SHOWN = 12 /* failures described in full per model */
};

/* Copies that no word of the file tells from a sound model: a count one too high of an
   array whose length the model's counts do not fix (the values of the attribute entries,
   array 17, the set blocks, array 20, and the arrays the model leaves empty: header words
   27, 30, 35, 36, 39, 40, 42, 43, 47), when the records after it end in zeros. Every array
   after it is read one record later, its last words from the zeros that fill the last
   page; the fill, the file's end and every count that follows from the model's counts
   still agree. In the block models nothing the sizes show changes; in the query models the
   shifted point records of words 27 and 30 number the element groups otherwise. Those two
   may open, as whatever model the shifted records make, and are named when they do. */
static const struct {
  const char* model; /* the end of the model's path */
  int word;
  int32_t change;
} kUntellable[] = {{"querymodel.DMP", 27, 1}, {"querymodel.DMP", 30, 1},
                   {"TIGHT.DMP", 27, 1},      {"TIGHT.DMP", 30, 1},
                   {"RESAVED.DMP", 27, 1},    {"RESAVED.DMP", 30, 1}};

/* The size-vector position (from 1) that each total of the header counts. */
static const int kTotalPosition[TOTALS] = {1, 2, 3, 4, 6, 8};

static int32_t work[WORK];
static const char* kCopy = "V.DMP";

/* A check of the sweep: its failure goes to standard error, which stays the host's
   while standard output is read back. */
static void verify(int ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    /* The first failures in full; the count says how many more. */
    if (++failed <= 4 * MAX_SHOWN) fprintf(stderr, "FAILED %s\n", what);
  }
}

static int32_t start(const char* file) {
  char name[KVR_USTRT2_NAME_LENGTH];
  int32_t size = WORK, status = -1;
  pad(name, KVR_USTRT2_NAME_LENGTH, file);
  dll_ustrt2(name, work, &size, &status);
  return status;
}

static int32_t wordOf(const unsigned char* bytes, int w) {
  const unsigned char* p = bytes + 4 * (w - 1);
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                   (uint32_t)p[3] << 24);
}

static void putWord(unsigned char* to, int32_t value) {
  uint32_t v = (uint32_t)value;
  to[0] = (unsigned char)v;
  to[1] = (unsigned char)(v >> 8);
  to[2] = (unsigned char)(v >> 16);
  to[3] = (unsigned char)(v >> 24);
}

/* ---- One model's sweep, in a process of its own ------------------------------------------ */

static int logRead = -1;          /* reads the file the host's standard output goes to */
static char said[1 << 16];        /* what the library printed during the last opening */
static int32_t reference[SIZES];  /* the intact model's size vector */
static int32_t intactTotals[TOTALS];
static int shown = 0;
/* The sweep's figures: copies, refused, opened; opened otherwise than the model (empty
   among them) or after an internal error; opened though untellable. */
static int copies = 0, refused = 0, opened = 0, otherwise = 0, empty = 0, afterInternal = 0,
           untold = 0;

/* What reached standard output since the last call, kept in SAID (cut to its size). */
static void takeOutput(void) {
  size_t used = 0;
  ssize_t n;
  char spill[4096];
  fflush(stdout);
  while ((n = read(logRead, used < sizeof said - 1 ? said + used : spill,
                   used < sizeof said - 1 ? sizeof said - 1 - used : sizeof spill)) > 0) {
    if (used < sizeof said - 1) used += (size_t)n;
  }
  said[used] = '\0';
}

/* Opens the copy (its header words HEAD, when the copy has a page 1) and checks the
   answer; LABEL names the copy. */
static void judge(const char* label, const unsigned char* head, long length, int allowed,
                  int mustRefuse) {
  int32_t sizes[SIZES], status;
  int k, zero = 1, same = 1, totals = 1, internal;
  char what[200];

  status = start(kCopy);
  dll_usiz2(sizes);
  takeOutput();
  internal = strstr(said, "Please report error") != NULL;
  for (k = 0; k < SIZES; ++k) {
    zero = zero && sizes[k] == 0;
    same = same && sizes[k] == reference[k];
  }
  if (length >= 4 * (FIRST_TOTAL + TOTALS - 1)) {
    for (k = 0; k < TOTALS; ++k) totals = totals && wordOf(head, FIRST_TOTAL + k) == intactTotals[k];
  } else {
    totals = 0;
  }

  ++copies;
  if (status == 0) ++opened;
  if (status != 0) ++refused;
  if (mustRefuse) {
    snprintf(what, sizeof what, "%s: a count one record short is refused (answered %d)", label,
             (int)status);
    verify(status != 0, what);
  }
  if (status == 0 && allowed) {
    fprintf(stderr, "%s: opened, a copy its own words cannot tell from a sound model\n", label);
    same = totals = 1;
    ++untold;
  }
  if (status == 0) {
    otherwise += !(same && totals);
    empty += zero;
    afterInternal += internal;
  }
  if (status == 0) {
    snprintf(what, sizeof what, "%s: opened as the model it was made from (sizes %s, totals %s)",
             label, same ? "the same" : "other", totals ? "the same" : "other");
    verify(same && totals, what);
    snprintf(what, sizeof what, "%s: opened with status 0 after an internal error", label);
    verify(!internal, what);
  } else {
    snprintf(what, sizeof what, "%s: refused with status 2 (answered %d)", label, (int)status);
    verify(status == 2, what);
    snprintf(what, sizeof what, "%s: refused with every size 0", label);
    verify(zero, what);
    snprintf(what, sizeof what, "%s: a line names the file and what disagrees", label);
    verify(strstr(said, " *** Model file V.DMP not loaded: not a model file, ") != NULL &&
               strstr(said, "header check answered") == NULL,
           what);
  }
  if (failed > 0 && shown < MAX_SHOWN && (status == 0 ? !(same && totals) || internal || mustRefuse
                                                      : status != 2 || !zero ||
                                                            strstr(said, " *** Model file V.DMP") == NULL)) {
    ++shown;
    fprintf(stderr, "--- %s: status %d, sizes", label, (int)status);
    for (k = 0; k < 20; ++k) fprintf(stderr, " %d", (int)sizes[k]);
    fprintf(stderr, "\n%s", said);
  }
}

static int untellable(const char* path, int word, int32_t change) {
  size_t k, n = strlen(path);
  for (k = 0; k < sizeof kUntellable / sizeof kUntellable[0]; ++k) {
    size_t m = strlen(kUntellable[k].model);
    if (n >= m && strcmp(path + n - m, kUntellable[k].model) == 0 && kUntellable[k].word == word &&
        kUntellable[k].change == change) {
      return 1;
    }
  }
  return 0;
}

static int sweepModel(const char* path) {
  char dir[] = "/tmp/kvrsweepXXXXXX", label[96];
  unsigned char* model;
  long size = 0, cut;
  int w, k, fd, copy;
  int32_t sizes[SIZES];
  static const char* kOps[4] = {"+1", "-1", "+2^20", "negated"};
  char logName[64];

  model = readAll(path, &size);
  if (model == NULL || size < PAGE_BYTES) {
    printf("FAILED the model %s cannot be read\n", path);
    return 1;
  }
  if (mkdtemp(dir) == NULL || chdir(dir) != 0 || !writeAll("INTACT.DMP", model, size)) {
    printf("FAILED no directory for the copies: %s\n", strerror(errno));
    return 1;
  }
  /* The library's lines go to standard output: into a file, read back after each open. */
  snprintf(logName, sizeof logName, "%s/OUT.TXT", dir);
  fflush(stdout);
  fd = open(logName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  logRead = open(logName, O_RDONLY);
  if (fd < 0 || logRead < 0 || dup2(fd, 1) < 0) return 1;
  close(fd);

  verify(start("INTACT.DMP") == 0, "the intact model opens");
  dll_usiz2(reference);
  takeOutput();
  for (k = 0; k < TOTALS; ++k) intactTotals[k] = wordOf(model, FIRST_TOTAL + k);
  /* The totals count what is in use: no more than the sizes, deleted entities aside. */
  for (k = 0; k < TOTALS; ++k) {
    snprintf(label, sizeof label, "the intact model's total %d is within its size %d",
             FIRST_TOTAL + k, kTotalPosition[k]);
    verify(intactTotals[k] >= 0 && intactTotals[k] <= reference[kTotalPosition[k] - 1], label);
  }
  verify(strstr(said, "Please report error") == NULL, "the intact model opens without an internal error");
  if (strstr(said, "Please report error") != NULL) fprintf(stderr, "--- intact model:\n%s", said);

  /* One copy, each header word changed in place and put back. */
  if (!writeAll(kCopy, model, size)) verify(0, "a copy is written");
  copy = open(kCopy, O_WRONLY);
  for (w = 1; w <= HEADER_WORDS && copy >= 0; ++w) {
    int32_t was = wordOf(model, w);
    int op;
    for (op = 0; op < 4; ++op) {
      int32_t now = op == 0   ? (int32_t)((uint32_t)was + 1u)
                    : op == 1 ? (int32_t)((uint32_t)was - 1u)
                    : op == 2 ? (int32_t)((uint32_t)was + (1u << 20))
                              : (int32_t)(0u - (uint32_t)was);
      if (now == was) continue;
      putWord(model + 4 * (w - 1), now);
      verify(pwrite(copy, model + 4 * (w - 1), 4, 4 * (w - 1)) == 4, "a word is changed");
      snprintf(label, sizeof label, "word %d %s (%d, not %d)", w, kOps[op], (int)now, (int)was);
      judge(label, model, size, untellable(path, w, (int32_t)((uint32_t)now - (uint32_t)was)),
            op == 1 && w >= FIRST_COUNT && w <= LAST_COUNT);
      putWord(model + 4 * (w - 1), was);
      verify(pwrite(copy, model + 4 * (w - 1), 4, 4 * (w - 1)) == 4, "a word is put back");
    }
  }
  if (copy >= 0) close(copy);
  for (cut = 0; cut < size; cut += CUT_STEP) {
    if (!writeAll(kCopy, model, cut)) verify(0, "a copy is written");
    snprintf(label, sizeof label, "cut to %ld of %ld bytes", cut, size);
    judge(label, model, cut, 0, 0);
  }
  for (cut = 0; cut < size; cut += PAGE_BYTES) {
    if (cut % CUT_STEP == 0) continue; /* cut above already */
    if (!writeAll(kCopy, model, cut)) verify(0, "a copy is written");
    snprintf(label, sizeof label, "cut to %ld of %ld bytes", cut, size);
    judge(label, model, cut, 0, 0);
  }
  if (!writeAll(kCopy, model, size - 100)) verify(0, "a copy is written");
  snprintf(label, sizeof label, "cut to %ld of %ld bytes", size - 100, size);
  judge(label, model, size - 100, 0, 0);

  verify(start("INTACT.DMP") == 0, "the intact model opens again after the sweep");
  dll_usiz2(sizes);
  verify(memcmp(sizes, reference, sizeof sizes) == 0, "the intact model has its own sizes again");
  takeOutput();

  remove(kCopy);
  remove("INTACT.DMP");
  remove(logName);
  if (chdir("/") == 0) rmdir(dir);
  free(model);
  fprintf(stderr,
          "%s: %d copies, %d refused, %d opened (%d otherwise than the model, %d empty, %d after "
          "an internal error, %d untellable): ",
          path, copies, refused, opened, otherwise, empty, afterInternal, untold);
  fflush(stderr);
  {
    /* The count goes where the parent reads it: standard error is the parent's. */
    int result = failed == 0 ? 0 : 1;
    fprintf(stderr, "%d passed, %d failed\n", passed, failed);
    return result;
  }
}

/* ---- The parent: one process per model ----------------------------------------------------- */

int main(void) {
  const char* list = getenv("KVR_SWEEP_MODELS");
  char models[MAX_MODELS][1024];
  pid_t children[MAX_MODELS];
  int count = 0, k;

  if (list == NULL || *list == '\0') {
    printf("KVR_SWEEP_MODELS is not set\n");
    return 1;
  }
  while (*list != '\0' && count < MAX_MODELS) {
    const char* end = strchr(list, ':');
    size_t n = end != NULL ? (size_t)(end - list) : strlen(list);
    if (n >= sizeof models[0]) n = sizeof models[0] - 1;
    memcpy(models[count], list, n);
    models[count][n] = '\0';
    ++count;
    list += n;
    if (*list == ':') ++list;
  }
  for (k = 0; k < count; ++k) {
    char here[512], absolute[sizeof models[0]];
    if (models[k][0] != '/' && getcwd(here, sizeof here) != NULL) {
      snprintf(absolute, sizeof absolute, "%.500s/%.500s", here, models[k]);
      memcpy(models[k], absolute, sizeof absolute);
    }
  }
  fflush(NULL);
  for (k = 0; k < count; ++k) {
    children[k] = fork();
    if (children[k] == 0) {
      alarm(SECONDS);
      _exit(sweepModel(models[k]));
    }
  }
  for (k = 0; k < count; ++k) {
    int waitStatus = 0;
    char what[600];
    waitpid(children[k], &waitStatus, 0);
    if (WIFSIGNALED(waitStatus)) {
      snprintf(what, sizeof what, "%.400s: the sweep's host was ended by signal %d", models[k],
               WTERMSIG(waitStatus));
      expect(0, what);
    } else {
      snprintf(what, sizeof what, "%.400s: every copy answered as it should", models[k]);
      expect(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0, what);
    }
  }
  return report();
}
