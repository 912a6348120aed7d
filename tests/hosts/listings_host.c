/* SPDX-License-Identifier: MIT */
/* Host program: the model's directory listed once a probe, in a full directory. Run with
   the listing shim preloaded (shim/listings.c, LD_PRELOAD), which counts the opendir calls
   of the process by the directory they name.

   The model "listings/block" is created in the directory listings/, beside 300 files of
   other names. Every call that takes a model header looks for the model's files in all
   their formats, the current and some twenty older ones, each by its name and, where that
   is missing, ignoring case: those names are looked for together, the directory listed
   once for all of them. So an append of a load case lists listings/ once in the header's
   dll_dihed2, once in the dll_dilim that processes it, and never in the calls of its
   datasets; a listing a name would be twenty.

   Then the model's two files are laid out in each way of a table, and an append is made
   to the files so named: the model is found as written, with either file or both in
   another case, and as written beside a twin in another case (the name as written wins);
   it is not found with two twins and neither as written (no one of them is the model's),
   nor without its data file. A found model takes the whole append. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"
#include "modelwriter.h"

enum { OTHER_FILES = 300, PLATE = 3, PLATE_NODES = (PLATE + 1) * (PLATE + 1), MISSING = 37 };

#define DIRECTORY "listings"
#define MODEL DIRECTORY "/block"

typedef long (*ListingsFn)(const char*);
static ListingsFn listings = NULL;

/* The listings of the model's directory so far. */
static long listed(void) { return listings(DIRECTORY "/"); }

/* The listings after each dll_dilim of a session (kvwAfterProcess). */
enum { MARKS = 8 };
static long afterProcess[MARKS];
static int processed = 0;
static void markProcess(void) {
  if (processed < MARKS) afterProcess[processed] = listed();
  ++processed;
}

static void makeFile(const char* name) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) close(fd);
}

static void removeFiles(const char* const* names) {
  for (; *names != NULL; ++names) {
    char path[128];
    snprintf(path, sizeof path, DIRECTORY "/%s", *names);
    remove(path);
  }
}

/* The listings when the road had started, before the model header. */
static long started = 0;

/* An append of load case LOADCASE to the model, its message file MESSAGES: the first
   code that was not 0. HEADER receives the listings of the header's dll_dihed2. */
static int32_t append(const char* messages, const char* loadCase, long* header) {
  int32_t code = kvwStart(messages, 1, "");
  processed = 0;
  started = listed();
  if (code == 0) code = kvwHeader(1, 2, MODEL, kvwUnits[0]);
  *header = listed() - started;
  if (code == 0) code = kvwLoadCase(loadCase, PLATE_NODES);
  return kvwFirst(code, kvwStop(1));
}

/* The append of one load case: the listings of each call. */
static void countListings(void) {
  long header = 0;
  int32_t code;
  char what[128];
  int k;
  code = append(DIRECTORY "/count.msg", "LOAD2", &header);
  expect(code == 0, "the append of LOAD2 answers 0");
  printf("listings of %s/ in the append: dll_dihed2 of the model header %ld, then up to the "
         "last dll_dilim %ld\n",
         DIRECTORY, header, processed > 0 ? afterProcess[processed - 1] - started - header : 0);
  expect(header == 1, "the model header's dll_dihed2 lists the model's directory once");
  /* The first dll_dilim processes the model header with the first dataset (its
     dll_dihed2, dll_dirha, dll_dirhb and dll_dinia calls before it list nothing). */
  expect(processed == 2, "the load case is two datasets, each processed");
  expect(processed >= 1 && afterProcess[0] - started - header == 1,
         "the dll_dilim that processes the model header lists the directory once");
  for (k = 1; k < processed && k < MARKS; ++k) {
    snprintf(what, sizeof what, "dataset %d after the model header lists nothing", k + 1);
    expect(afterProcess[k] == afterProcess[k - 1], what);
  }
}

/* The ways of naming the model's two files: each NULL-ended list of names is a copy of
   the index file, then of the data file; the append answers CODE. */
struct Layout {
  const char* what;
  const char* index[3];
  const char* data[3];
  int32_t code;
};

static const struct Layout layouts[] = {
    {"as written", {"BLOCK.M71", NULL}, {"BLOCK.V71", NULL}, 0},
    {"the index file in another case", {"block.m71", NULL}, {"BLOCK.V71", NULL}, 0},
    {"both files in another case", {"Block.m71", NULL}, {"block.V71", NULL}, 0},
    {"as written beside twins in another case",
     {"BLOCK.M71", "block.m71", NULL},
     {"BLOCK.V71", "Block.v71", NULL},
     0},
    {"two twins of the index file, neither as written",
     {"block.m71", "Block.M71", NULL},
     {"BLOCK.V71", NULL},
     MISSING},
    {"no data file", {"BLOCK.M71", NULL}, {NULL}, MISSING},
};

static const char* const everyName[] = {"BLOCK.M71", "block.m71", "Block.m71", "Block.M71",
                                        "BLOCK.V71", "block.V71", "Block.v71", NULL};

static void caseBlindTable(void) {
  size_t c;
  int k;
  for (c = 0; c < sizeof layouts / sizeof layouts[0]; ++c) {
    const struct Layout* l = &layouts[c];
    char what[160], path[128], messages[64];
    long header = 0;
    int32_t code;
    int copied = 1;
    removeFiles(everyName);
    for (k = 0; l->index[k] != NULL; ++k) {
      snprintf(path, sizeof path, DIRECTORY "/%s", l->index[k]);
      copied &= copyFile(DIRECTORY "/created.index", path);
    }
    for (k = 0; l->data[k] != NULL; ++k) {
      snprintf(path, sizeof path, DIRECTORY "/%s", l->data[k]);
      copied &= copyFile(DIRECTORY "/created.data", path);
    }
    snprintf(what, sizeof what, "%s: the files laid out", l->what);
    expect(copied, what);
    snprintf(messages, sizeof messages, DIRECTORY "/layout%d.msg", (int)c + 1);
    code = append(messages, "LOAD2", &header);
    snprintf(what, sizeof what, "%s: the append answers %d (answered %d)", l->what, (int)l->code,
             (int)code);
    expect(code == l->code, what);
    snprintf(what, sizeof what, "%s: the header lists the directory once (listed %ld)", l->what,
             header);
    expect(header == 1, what);
  }
}

int main(void) {
  char name[64];
  int32_t code;
  int k;
  listings = (ListingsFn)dlsym(RTLD_DEFAULT, "kvrListings");
  if (listings == NULL) {
    printf("the listing shim is not loaded (LD_PRELOAD)\n");
    return 1;
  }
  removeDirectory(DIRECTORY);
  if (mkdir(DIRECTORY, 0755) != 0) {
    printf("cannot make %s\n", DIRECTORY);
    return 1;
  }
  for (k = 1; k <= OTHER_FILES; ++k) {
    snprintf(name, sizeof name, DIRECTORY "/other%03d.dat", k);
    makeFile(name);
  }
  kvwAfterProcess = markProcess;

  code = kvwStart(DIRECTORY "/create.msg", 1, "");
  code = kvwFirst(code, kvwPlate(MODEL, PLATE, PLATE));
  code = kvwFirst(code, kvwLoadCase("LOAD1", PLATE_NODES));
  code = kvwFirst(code, kvwStop(1));
  expect(code == 0, "the model is created");
  expect(copyFile(DIRECTORY "/BLOCK.M71", DIRECTORY "/created.index") &&
             copyFile(DIRECTORY "/BLOCK.V71", DIRECTORY "/created.data"),
         "the created files are kept");
  if (failed == 0) {
    countListings();
    caseBlindTable();
  }
  removeDirectory(DIRECTORY);
  return report();
}
