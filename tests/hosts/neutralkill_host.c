/* SPDX-License-Identifier: MIT */
/* Host program: a run writing the neutral text file (LUOPT 2) killed at every dataset
   boundary and inside datasets, each run a process of its own, then a run appending to
   the file.

   The first run writes a plate of 20 x 20 QU4 elements and load case LOAD1 of two
   attributes: four datasets, about 80 KB of text, more than the unit's 64 KiB buffer.
   - Killed after its k-th dataset (k = 0 to 4) or after dll_distp: the file holds the
     first k datasets whole, byte for byte as a run never killed writes them (each
     dataset reaches the file at its end).
   - Killed inside a dataset: the file size limit (RLIMIT_FSIZE) ends the process when
     a write would pass byte L, which tears the file at L, mid-line.
   The run after it opens the file to append and writes load case LOAD2: its first
   dll_dilim answers 299 when the file did not end in " 9999" and its message file names
   the byte the file was cut back to, the end of the last whole dataset; every other call
   answers 0; the file then is what the first run wrote up to that byte followed by what
   the append writes, so it ends in " 9999" and holds no torn line. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"
#include "modelwriter.h"

enum { NX = 20, NY = 20, NODES = (NX + 1) * (NY + 1), MAX_ENDS = 16 };
static const char* kRoot = "neutralkill.run";
static const char* kNeutral = "plate.neu";

typedef struct {
  char* bytes;
  long size;
} Text;

static Text readText(const char* path) {
  Text t = {NULL, 0};
  FILE* f = fopen(path, "rb");
  if (f == NULL) return t;
  fseek(f, 0, SEEK_END);
  t.size = ftell(f);
  fseek(f, 0, SEEK_SET);
  t.bytes = (char*)malloc((size_t)t.size + 1);
  if (t.bytes == NULL || fread(t.bytes, 1, (size_t)t.size, f) != (size_t)t.size) t.size = 0;
  fclose(f);
  return t;
}

/* ---- the runs, in child processes ------------------------------------------------ */

static int gKillAfter = -1;
static int gProcessed = 0;

static void killAtBoundary(void) {
  if (++gProcessed == gKillAfter) kill(getpid(), SIGKILL);
}

/* The first run: the plate and LOAD1. KILLAFTER: the datasets after which it is killed
   (0: before any; 5: after dll_distp; -1: never); LIMIT: the file size limit, 0 none. */
static void firstRun(int killAfter, long limit) {
  if (limit > 0) {
    struct rlimit size = {(rlim_t)limit, (rlim_t)limit}, core = {0, 0};
    setrlimit(RLIMIT_CORE, &core);
    setrlimit(RLIMIT_FSIZE, &size);
  }
  gKillAfter = killAfter;
  kvwAfterProcess = killAtBoundary;
  kvwStart("first.msg", 2, kNeutral);
  if (killAfter == 0) kill(getpid(), SIGKILL);
  kvwPlate("NEU", NX, NY);
  kvwLoadCase("LOAD1", NODES);
  kvwStop(2);
  if (killAfter == 5) kill(getpid(), SIGKILL);
}

/* The append: LOAD2 after the model header. Its first processing's code and the first
   other code that was not 0 into ANSWERS. */
static void appendRun(void) {
  int32_t first, rest;
  FILE* f;
  rest = kvwStart("append.msg", 2, kNeutral);
  rest = kvwFirst(rest, kvwHeader(1, 2, "NEU", kvwUnits[0]));
  first = kvwAttribute("LOAD2", "DISPL", 3, NODES);
  rest = kvwFirst(rest, kvwAttribute("LOAD2", "TEMP", 1, NODES));
  rest = kvwFirst(rest, kvwStop(2));
  f = fopen("answers.txt", "w");
  if (f != NULL) {
    fprintf(f, "%d %d\n", (int)first, (int)rest);
    fclose(f);
  }
}

/* Runs RUN in DIR in a child process; answers the signal that ended it (0: none). */
static int inChild(const char* dir, void (*run)(int, long), int killAfter, long limit) {
  pid_t child;
  int status = 0;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    if (chdir(dir) != 0) _exit(126);
    run(killAfter, limit);
    fflush(NULL);
    _exit(0);
  }
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

static void appendInChild(int unusedKill, long unusedLimit) {
  (void)unusedKill;
  (void)unusedLimit;
  appendRun();
}

/* ---- the checks -------------------------------------------------------------------- */

/* The offsets just past each " -3" line of TEXT (the ends of its datasets), at most MAX. */
static int datasetEnds(const Text* t, long* ends, int max) {
  long p;
  int n = 0;
  for (p = 0; p + 3 < t->size; ++p) {
    if ((p == 0 || t->bytes[p - 1] == '\n') && memcmp(t->bytes + p, " -3\n", 4) == 0 && n < max) {
      ends[n++] = p + 4;
    }
  }
  return n;
}

/* The byte the message file MESSAGES says the neutral file was cut back to; -1 for none. */
static long cutNamed(const char* messages) {
  char line[512];
  long cut = -1;
  FILE* f = fopen(messages, "r");
  if (f == NULL) return -1;
  while (fgets(line, sizeof line, f) != NULL) {
    const char* at = strstr(line, "NEUTRAL FILE OF AN UNFINISHED RUN CUT BACK TO BYTE");
    const char* open = at != NULL ? strchr(at, '(') : NULL;
    if (open != NULL) cut = strtol(open + 1, NULL, 10);
  }
  fclose(f);
  return cut;
}

static int gPoint = 0;

static void check(int ok, const char* point, const char* what) {
  char text[256];
  snprintf(text, sizeof text, "%s: %s", point, what);
  expect(ok, text);
}

/* One kill point: the first run ended by KILLAFTER or LIMIT, then the append; EXPECTED
   the size the file has after the kill, REF the text of a first run never killed, ENDS
   its dataset ends, APPENDED what the append writes after a whole file. */
static void point(const char* what, int killAfter, long limit, long expected, const Text* ref,
                  const long* ends, int count, const Text* appended) {
  char dir[256], path[400];
  Text after, final;
  long cut = 0;
  int k, signal, answered[2] = {-1000, -1000};
  FILE* f;
  snprintf(dir, sizeof dir, "%s/p%02d", kRoot, ++gPoint);
  mkdir(dir, 0755);
  signal = inChild(dir, firstRun, killAfter, limit);
  check(signal == SIGKILL || signal == SIGXFSZ, what, "the first run is killed");
  snprintf(path, sizeof path, "%s/%s", dir, kNeutral);
  after = readText(path);
  check(after.size == expected &&
            (after.size == 0 || memcmp(after.bytes, ref->bytes, (size_t)after.size) == 0),
        what, "the file holds what the first run wrote up to the kill");
  for (k = 0; k < count; ++k) {
    if (ends[k] <= after.size) cut = ends[k];
  }
  if (after.size == ref->size) cut = ref->size;

  inChild(dir, appendInChild, 0, 0);
  snprintf(path, sizeof path, "%s/answers.txt", dir);
  f = fopen(path, "r");
  if (f == NULL || fscanf(f, "%d %d", &answered[0], &answered[1]) != 2) answered[0] = -1000;
  if (f != NULL) fclose(f);
  check(answered[0] == (cut == ref->size || after.size == 0 ? 0 : 299), what,
        "the first processing answers 299 exactly when the file was unfinished");
  check(answered[1] == 0, what, "every other call answers 0");
  snprintf(path, sizeof path, "%s/append.msg", dir);
  check(cutNamed(path) == (answered[0] == 299 ? cut : -1), what,
        "the message file names the byte the file was cut back to");

  snprintf(path, sizeof path, "%s/%s", dir, kNeutral);
  final = readText(path);
  check(final.size == cut + appended->size &&
            memcmp(final.bytes, ref->bytes, (size_t)cut) == 0 &&
            memcmp(final.bytes + cut, appended->bytes, (size_t)appended->size) == 0,
        what, "the file is the whole datasets followed by the append's, no torn line");
  check(final.size >= 6 && memcmp(final.bytes + final.size - 6, " 9999\n", 6) == 0, what,
        "the file ends in \" 9999\"");
  free(after.bytes);
  free(final.bytes);
}

int main(void) {
  char path[400], command[400];
  Text ref, whole;
  Text appended = {NULL, 0};
  long ends[MAX_ENDS];
  int count, k;
  snprintf(command, sizeof command, "rm -rf '%s'", kRoot);
  if (system(command) != 0) return 1;
  mkdir(kRoot, 0755);

  /* The references: a first run never killed, and the append after it. */
  snprintf(path, sizeof path, "%s/ref", kRoot);
  mkdir(path, 0755);
  expect(inChild(path, firstRun, -1, 0) == 0, "the reference run");
  snprintf(path, sizeof path, "%s/ref/%s", kRoot, kNeutral);
  ref = readText(path);
  count = datasetEnds(&ref, ends, MAX_ENDS);
  expect(count == 4 && ref.size > 65536 && ends[count - 1] + 6 == ref.size,
         "four datasets past 64 KiB, then \" 9999\"");
  snprintf(path, sizeof path, "%s/ref", kRoot);
  inChild(path, appendInChild, 0, 0);
  snprintf(path, sizeof path, "%s/ref/%s", kRoot, kNeutral);
  whole = readText(path);
  expect(whole.size > ref.size && memcmp(whole.bytes, ref.bytes, (size_t)ref.size) == 0,
         "the append follows the whole file");
  if (whole.size > ref.size) {
    appended.bytes = whole.bytes + ref.size;
    appended.size = whole.size - ref.size;
  }
  if (failed != 0) return report();

  /* At every dataset boundary, before the first one and after the stop. */
  for (k = 0; k <= 5; ++k) {
    char what[64];
    snprintf(what, sizeof what, "killed after %d datasets%s", k > 4 ? 4 : k,
             k == 5 ? " and the stop" : "");
    point(what, k, 0, k == 0 ? 0 : k == 5 ? ref.size : ends[k - 1], &ref, ends, count, &appended);
  }
  /* Inside datasets 2, 3 and 4 (the streams of the first are no smaller than its text),
     and at the bytes of the unit's buffer. */
  {
    const long inside[] = {(ends[0] + ends[1]) / 2, (ends[1] + ends[2]) / 2 + 1,
                           (ends[2] + ends[3]) / 2 + 3, 65536, 65537, ends[3] + 3};
    for (k = 0; k < (int)(sizeof inside / sizeof inside[0]); ++k) {
      char what[64];
      snprintf(what, sizeof what, "killed at byte %ld", inside[k]);
      point(what, -1, inside[k], inside[k], &ref, ends, count, &appended);
    }
  }
  free(ref.bytes);
  free(whole.bytes);
  if (failed == 0) {
    if (system(command) != 0) printf("could not remove %s\n", kRoot);
  }
  return report();
}
