/* SPDX-License-Identifier: MIT */
/* Host program: what the writing road refuses of a host that gets a unit, a node list or
   a thread wrong, and what it keeps. In a temporary directory, with the database output,
   and with the host's standard output taken into a file of its own, which must stay empty:
   the library writes there only what a host asks for (its message units).

   - A dataset header or a record for a temporary unit on which no file is open is refused
     at once (KVR_IERR_UNIT_NOT_CONNECTED, the unit named); a header refused so changes
     nothing, and the host may send it again once the unit is open.
   - An element that names a node the model does not have is refused when its topology is
     processed (KVR_IERR_NODE_NOT_IN_MODEL, the element and the node named), and the model
     is kept: the topology is sent again, and the run ends with its files whole.
   - Repeat ids below 1, and Gauss-point ids above 999999, are refused.
   - A call of the road from a thread that did not open the run is refused with a line
     naming the routine.
   - A stream that cannot be flushed (a temporary unit on /dev/full) answers 224 with its
     lines on the message unit, none on standard output.
   - A display build that fails at dll_distp (the topology processed before the nodes it
     names) leaves its lines, and the model database's, on the message unit.
   - A run whose lock another writer took over answers 272 at the next model's header,
     which closes the model; dll_dierr level 2 clears the units, and the next model is
     written. */
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"

#define MSG_UNIT 20
#define NUNITS 4

static int32_t units[NUNITS] = {31, 32, 33, 34};

static void expectCode(int32_t got, int32_t want, const char* what) {
  if (got == want) {
    ++passed;
  } else {
    ++failed;
    printf("FAILED %s: IERR %d, expected %d\n", what, (int)got, (int)want);
  }
}

/* Opens a scratch file on UNIT (unformatted), as a host opens a temporary unit. */
static int32_t openScratch(int32_t unit) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int32_t imode = 0, istat = 2, iform = 1, iacces = 1, irecl = 0, iostat = -1;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "");
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  return iostat;
}

static void closeUnit(int32_t unit) {
  int32_t iostat = -1;
  dll_clstldbf(&unit, &iostat);
}

/* The message file, written by the library, opened to append on MSG_UNIT. */
static void openMessages(void) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int32_t unit = MSG_UNIT, imode = 0, istat = 1, iform = 2, iacces = 2, irecl = 0, iostat = -1;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "refusals.msg");
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  expectCode(iostat, 0, "the message file opens");
}

/* Starts the road with output LUOPT (1 the database, 3 also the neutral file
   refusals.neu) on the four temporary units. */
static void startWith(int32_t luopt) {
  int32_t ludb8 = 18, ludb7 = 17, luneu = 22, itfnum = NUNITS, ikeep = 0, nform = 10;
  int32_t lumsg1 = MSG_UNIT, lumsg2 = 99, ipgsiz = 2040, ierr = -1, arg1 = 0, opened = 0, arg5 = 0;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  openMessages();
  if (luopt != 1) {
    char fname[KVR_OPNTLDBF_FNAME_LENGTH];
    int32_t imode = 2, istat = 1, iform = 2, iacces = 1, irecl = 0, iostat = -1;
    pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "refusals.neu");
    dll_opntldbf(&luneu, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
    expectCode(iostat, 0, "the neutral file opens");
  }
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  expectCode(ierr, 0, "dll_diini2");
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  expectCode(ierr, 0, "dll_didbi");
}

static void start(void) { startWith(1); }

static int32_t stop(void) {
  int32_t ierr = -1, k;
  dll_distp(&ierr);
  for (k = 0; k < NUNITS; ++k) closeUnit(units[k]);
  closeUnit(MSG_UNIT);
  closeUnit(22);
  return ierr;
}

static int32_t header(int32_t key, const char* name, int32_t unit) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t iopcod = 1, hnumbr = 1, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

static int32_t node(int32_t id, int32_t unit) {
  float x = (float)id, y = (float)(id % 3), z = 0.0f;
  int32_t isys = 0, ierr = -1;
  dll_dicor(&id, &x, &y, &z, &isys, &ierr, &unit);
  return ierr;
}

static int32_t element(int32_t id, int32_t itype, const int32_t* nodes, int32_t unit) {
  int32_t one = 1, zero = 0, ierr = -1;
  dll_ditop(&id, &itype, &one, &one, (int32_t*)nodes, &zero, &ierr, &unit);
  return ierr;
}

static int32_t process(int32_t unit) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &unit);
  return ierr;
}

static int32_t cleanUp(int32_t level, int32_t unit) {
  int32_t ierr = -1;
  dll_dierr(&level, &ierr, &unit);
  return ierr;
}

/* The lines of the message file so far; the last COUNT of them into LAST (without their
   line ends), the oldest first. Answers the number of lines. */
static int messageLines(char last[][256], int count) {
  char line[256];
  int n = 0, k;
  FILE* f;
  closeUnit(MSG_UNIT);
  f = fopen("refusals.msg", "r");
  for (k = 0; k < count; ++k) last[k][0] = '\0';
  while (f != NULL && fgets(line, sizeof line, f) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    for (k = 0; k + 1 < count; ++k) memcpy(last[k], last[k + 1], sizeof last[k]);
    memcpy(last[count - 1], line, sizeof line);
    ++n;
  }
  if (f != NULL) fclose(f);
  openMessages();
  return n;
}

/* The last lines of the message file are WANT (COUNT of them). */
static void expectLastLines(const char* const* want, int count, const char* what) {
  char last[4][256];
  int k;
  messageLines(last, count);
  for (k = 0; k < count; ++k) {
    if (strcmp(last[k], want[k]) == 0) {
      ++passed;
    } else {
      ++failed;
      printf("FAILED %s, line %d:\n  got  \"%s\"\n  want \"%s\"\n", what, k + 1, last[k], want[k]);
    }
  }
}

static void expectLastLine(const char* want, const char* what) { expectLastLines(&want, 1, what); }

static int fileExists(const char* name) {
  struct stat st;
  return stat(name, &st) == 0;
}

/* The call of another thread: dll_ditop while this thread's run is open. */
static void* otherThread(void* arg) {
  static const int32_t nodes[4] = {1, 2, 3, 4};
  int32_t* ierr = (int32_t*)arg;
  *ierr = element(9, KVR_ELEMENT_QU4, nodes, units[1]);
  return NULL;
}

/* A record or header for a temporary unit on which no file is open; a header refused so
   is taken once the unit is open. */
static void unconnectedUnit(void) {
  expectCode(header(KVR_DATASET_MODEL, "PLATE", units[2]), KVR_IERR_UNIT_NOT_CONNECTED,
             "a model header on a unit not open");
  expectLastLine(" DI210 : DIHED2: TEMPORARY FILE UNIT IS NOT CONNECTED (IUNT)        : (      33            )",
                 "the line names the unit");
  /* Nothing changed: no flag to clean, no model opened. */
  expectCode(header(KVR_DATASET_COORDINATES, "", units[0]), 114, "no model was opened by it");
  expectCode(cleanUp(1, units[0]), 0, "that refusal cleaned");
  expectCode(openScratch(units[2]), 0, "the host opens the unit");
  expectCode(header(KVR_DATASET_RESULTS, "LOAD1", units[2]), 193, "still no model");
  expectCode(cleanUp(1, units[2]), 0, "that refusal cleaned");
  closeUnit(units[2]);
}

/* The model: nodes 1 to 4 and 6 (a gap: the loader tests them through its bitmap), then
   a topology that names node 7; the topology is refused, sent again, and the model ends
   whole. */
static void unknownNode(void) {
  static const int32_t quad[4] = {1, 2, 3, 4};
  static const int32_t stray[3] = {2, 7, 3};
  static const int32_t tri[3] = {2, 6, 3};
  static const char* const refused[2] = {
      " DI219 : DIPET : ELEMENT NODE IS NOT A NODE OF THE MODEL (IELEM)    : (       2            )",
      " DI    : DIPET : NODE NAMED IS NOT A NODE OF THE MODEL              : (         7)"};
  int32_t id;
  expectCode(header(KVR_DATASET_MODEL, "PLATE", units[0]), 0, "model header");
  expectCode(header(KVR_DATASET_COORDINATES, "", units[0]), 0, "coordinates header");
  for (id = 1; id <= 6; ++id) {
    if (id != 5) expectCode(node(id, units[0]), 0, "a node");
  }
  expectCode(process(units[0]), 0, "the coordinates processed");

  expectCode(header(KVR_DATASET_TOPOLOGY, "", units[1]), 0, "topology header");
  expectCode(element(1, KVR_ELEMENT_QU4, quad, units[1]), 0, "element 1");
  expectCode(element(2, KVR_ELEMENT_TR3, stray, units[1]), 0,
             "element 2 is taken: the record routine does not know the nodes");
  expectCode(process(units[1]), KVR_IERR_NODE_NOT_IN_MODEL, "the topology names node 7");
  expectLastLines(refused, 2, "the lines name the element and the node");
  expectCode(header(KVR_DATASET_RESULTS, "LOAD1", units[0]), 127,
             "the other units are not blocked, and the topology counts as not entered");
  expectCode(cleanUp(1, units[0]), 0, "that refusal cleaned");
  expectCode(process(units[1]), 32, "the topology's unit waits for its clean-up");
  expectCode(cleanUp(1, units[1]), 0, "level 1 is enough: the model is kept");
  expectCode(header(KVR_DATASET_TOPOLOGY, "", units[1]), 0, "the topology may be sent again");
  expectCode(element(1, KVR_ELEMENT_QU4, quad, units[1]), 0, "element 1 again");
  expectCode(element(2, KVR_ELEMENT_TR3, tri, units[1]), 0, "element 2 mended");
  expectCode(process(units[1]), 0, "the topology processed");
}

/* Repeat ids out of their range, each on a results dataset of its own that is abandoned;
   ids within it are taken whatever their meaning to the host. */
struct RepeatCase {
  int32_t irtype;
  int32_t id;
  int32_t want;
  const char* what;
};

static int32_t attribute(int32_t irtype, int32_t unit) {
  char attnam[KVR_DIRHA_ATTNAM_LENGTH], compnm[KVR_DIRHB_COMPNM_LENGTH];
  char ncalc[KVR_DIRHB_NCALC_LENGTH], compn2[KVR_DIRHB_COMPN2_LENGTH];
  int32_t ncomps = 1, numvar = 0, ierr = -1, inmenu = 1, ctype = 1, zero = 0;
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "VALUE");
  pad(compnm, KVR_DIRHB_COMPNM_LENGTH, "V");
  pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
  pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
  dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
  if (ierr != 0) return ierr;
  dll_dirhb(compnm, &inmenu, &ctype, &zero, &zero, &zero, ncalc, compn2, &ierr, &unit);
  return ierr;
}

static int32_t repeat(const struct RepeatCase* c, int32_t unit) {
  int32_t elem = 1, itype = KVR_ELEMENT_QU4, one = 1, zero = 0, numres = 1, ierr = -1;
  int32_t id = c->id;
  float value = 1.5f, x = 0.0f;
  if (c->irtype == KVR_RESULTS_ELEMENT_NODES) {
    dll_dienh(&elem, &itype, &one, &zero, &zero, &one, &zero, NULL, &ierr, &unit);
    if (ierr == 0) dll_dienr(&id, &value, &numres, &ierr, &unit);
  } else if (c->irtype == KVR_RESULTS_LAYERS) {
    dll_diech(&elem, &itype, &one, &zero, &one, &zero, NULL, &ierr, &unit);
    if (ierr == 0) dll_diecr(&id, &value, &numres, &ierr, &unit);
  } else {
    dll_diegh(&elem, &itype, &one, &zero, &one, &one, &zero, &zero, &ierr, &unit);
    if (ierr == 0) dll_diegr(&id, &x, &x, &x, &value, &numres, &ierr, &unit);
  }
  return ierr;
}

static void repeatIds(void) {
  static const struct RepeatCase cases[] = {
      {KVR_RESULTS_ELEMENT_NODES, 0, 141, "dll_dienr id 0"},
      {KVR_RESULTS_ELEMENT_NODES, -4, 141, "dll_dienr id -4"},
      {KVR_RESULTS_LAYERS, 0, 141, "dll_diecr id 0"},
      {KVR_RESULTS_LAYERS, -1, 141, "dll_diecr id -1"},
      {KVR_RESULTS_POINTS, 0, 141, "dll_diegr id 0"},
      {KVR_RESULTS_POINTS, 1000000, 142, "dll_diegr id 1000000"},
  };
  size_t k;
  int32_t unit = units[0];
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    const struct RepeatCase* c = &cases[k];
    expectCode(header(KVR_DATASET_RESULTS, "LOAD1", unit), 0, c->what);
    expectCode(attribute(c->irtype, unit), 0, c->what);
    expectCode(repeat(c, unit), c->want, c->what);
    expectCode(cleanUp(1, unit), 0, c->what);
  }
  expectLastLine(" DI    : DIERR : ABANDONED DATASET AND ERROR CLEANUP ON UNIT (IUNT) : (        31)",
                 "the last case cleaned");
}

/* A call of the road from another thread answers 297 with a line naming the routine. */
static void otherThreadCall(void) {
  pthread_t thread;
  int32_t ierr = -1;
  pthread_create(&thread, NULL, otherThread, &ierr);
  pthread_join(thread, NULL);
  expectCode(ierr, KVR_IERR_OTHER_THREAD, "dll_ditop from another thread");
  expectLastLine(" DI297 : DITOP : RUN IS OPEN IN ANOTHER THREAD                      :",
                 "the line names the routine");
}

/* A temporary unit on /dev/full: the stream cannot be flushed; dll_dilim answers 224 and
   the message unit says where (a model header, a coordinates header and one node: 116
   words, and the end record's 6). */
static void fullDevice(void) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int32_t unit = units[3], imode = 0, istat = 1, iform = 1, iacces = 1, irecl = 0, iostat = -1;
  static const char* const lines[3] = {
      " DI    : TMPFLS: LAST STREAM RECORD NOT WRITTEN, BUFFER POSITION    : (       123)",
      " DI    : TMPFLS: WRITE STATUS (IOSTAT)                              : (       608)",
      " DI224 : DILIM : ERROR IN WRITING TO TEMPORARY FILE ON UNIT (IUNT)  : (      34            )"};
  if (!fileExists("/dev/full")) {
    printf("no /dev/full: the failing flush is not tried\n");
    return;
  }
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "/dev/full");
  dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  expectCode(iostat, 0, "a temporary unit on /dev/full");
  expectCode(header(KVR_DATASET_MODEL, "FULL", unit), 0, "model header");
  expectCode(header(KVR_DATASET_COORDINATES, "", unit), 0, "coordinates header");
  expectCode(node(1, unit), 0, "a node");
  expectCode(process(unit), 224, "the stream cannot be flushed");
  expectLastLines(lines, 3, "the lines of the failed flush");
  expectCode(cleanUp(2, unit), 0, "the model abandoned");
}

/* The topology processed before the coordinates: its loader cannot know the nodes, and
   the display build at dll_distp finds the missing node (223). Its lines, the model
   database's message among them, go to the message unit like every line of the run. */
static void missingNodeAtTheBuild(void) {
  static const int32_t quad[4] = {1, 2, 99, 4};
  int32_t id;
  expectCode(header(KVR_DATASET_MODEL, "LATE", units[1]), 0, "model header");
  expectCode(header(KVR_DATASET_TOPOLOGY, "", units[1]), 0, "topology header");
  expectCode(element(1, KVR_ELEMENT_QU4, quad, units[1]), 0, "an element naming node 99");
  expectCode(process(units[1]), 0, "the topology, before any node");
  expectCode(header(KVR_DATASET_COORDINATES, "", units[0]), 0, "coordinates header");
  for (id = 1; id <= 4; ++id) expectCode(node(id, units[0]), 0, "a node");
  expectCode(process(units[0]), 0, "the coordinates");
}

/* The lines of FILE that begin with PREFIX. */
static int linesBeginning(const char* file, const char* prefix) {
  char line[256];
  int n = 0;
  FILE* f = fopen(file, "r");
  while (f != NULL && fgets(line, sizeof line, f) != NULL) n += strncmp(line, prefix, strlen(prefix)) == 0;
  if (f != NULL) fclose(f);
  return n;
}

static int hasMessage(const char* text) {
  char line[256];
  int found = 0;
  FILE* f = fopen("refusals.msg", "r");
  while (f != NULL && fgets(line, sizeof line, f) != NULL) found |= strstr(line, text) != NULL;
  if (f != NULL) fclose(f);
  return found;
}

/* Model TAKEN is written, then another writer takes its lock over (its id put into word 18
   of the index file, as one that could not see this run does): the header of the next
   model closes TAKEN and answers 272, saying so. The run is not ended: the units are
   blocked as a 272 blocks them, dll_dierr level 2 clears them, and the next model is
   written whole. */
static void takenOverBeforeTheNextHeader(void) {
  static const int32_t quad[4] = {1, 2, 3, 4};
  const int32_t other = 424242;
  int32_t id;
  int fd;
  expectCode(header(KVR_DATASET_MODEL, "TAKEN", units[0]), 0, "model header");
  expectCode(header(KVR_DATASET_COORDINATES, "", units[0]), 0, "coordinates header");
  for (id = 1; id <= 4; ++id) expectCode(node(id, units[0]), 0, "a node");
  expectCode(process(units[0]), 0, "the coordinates processed");
  fd = open("TAKEN.M71", O_WRONLY);
  expect(fd >= 0 && pwrite(fd, &other, sizeof other, 17 * 4) == (ssize_t)sizeof other,
         "another writer's id put into the lock word");
  if (fd >= 0) close(fd);
  expectCode(header(KVR_DATASET_MODEL, "AFTER", units[0]), KVR_IERR_DATABASE_LOCKED,
             "the next model's header closes TAKEN: 272");
  expectCode(cleanUp(2, units[0]), 0, "level 2 clears the units");
  expectCode(header(KVR_DATASET_MODEL, "AFTER", units[0]), 0, "the next model's header proceeds");
  expectCode(header(KVR_DATASET_COORDINATES, "", units[0]), 0, "its coordinates header");
  for (id = 1; id <= 4; ++id) expectCode(node(id, units[0]), 0, "a node");
  expectCode(process(units[0]), 0, "its coordinates processed");
  expectCode(header(KVR_DATASET_TOPOLOGY, "", units[1]), 0, "its topology header");
  expectCode(element(1, KVR_ELEMENT_QU4, quad, units[1]), 0, "its element");
  expectCode(process(units[1]), 0, "its topology processed");
}

int main(void) {
  char dir[] = "/tmp/kvr_refusalsXXXXXX";
  char out[64];
  int savedOut, fd;
  FILE* f;
  long outSize = -1;

  if (mkdtemp(dir) == NULL || chdir(dir) != 0) {
    printf("no temporary directory\n");
    return 1;
  }
  /* The host's standard output goes to a file while the library runs. */
  fflush(stdout);
  savedOut = dup(1);
  fd = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);

  start();
  expectCode(openScratch(units[0]), 0, "temporary unit 31");
  expectCode(openScratch(units[1]), 0, "temporary unit 32");
  unconnectedUnit();
  unknownNode();
  repeatIds();
  otherThreadCall();
  expectCode(stop(), 0, "dll_distp: the model ends whole");
  expect(fileExists("PLATE.M71") && fileExists("PLATE.V71"), "the model's files are kept");

  start();
  expectCode(openScratch(units[0]), 0, "temporary unit 31");
  expectCode(openScratch(units[1]), 0, "temporary unit 32");
  fullDevice();
  expectCode(stop(), 0, "dll_distp of the second run");

  start();
  expectCode(openScratch(units[0]), 0, "temporary unit 31");
  expectCode(openScratch(units[1]), 0, "temporary unit 32");
  missingNodeAtTheBuild();
  expectCode(stop(), 223, "dll_distp: the display build finds node 99");
  expect(!fileExists("LATE.M71"), "that model is abandoned");
  expect(hasMessage("M024: Error : In definition of element < 1 >"),
         "the model database's message is in the message file");
  expect(hasMessage(" ELEMENT 1 NAMES NODE 99, WHICH IS NOT AMONG THE NODES SENT"),
         "so is the build's line");

  start();
  expectCode(openScratch(units[0]), 0, "temporary unit 31");
  expectCode(openScratch(units[1]), 0, "temporary unit 32");
  takenOverBeforeTheNextHeader();
  expectCode(stop(), 0, "dll_distp: the model after the takeover ends whole");
  expect(fileExists("AFTER.M71") && fileExists("AFTER.V71"), "its files are kept");
  expect(hasMessage("was taken over by process 424242"), "the 272's line says the lock was taken over");

  /* With the neutral file too: the refused topology leaves no line there, the topology
     sent again is written once. */
  remove("PLATE.M71");
  remove("PLATE.V71");
  startWith(3);
  expectCode(openScratch(units[0]), 0, "temporary unit 31");
  expectCode(openScratch(units[1]), 0, "temporary unit 32");
  unknownNode();
  expectCode(stop(), 0, "dll_distp with the neutral file");
  expect(linesBeginning("refusals.neu", "    3C") == 1, "one topology in the neutral file");
  expect(linesBeginning("refusals.neu", " 9999") == 1, "the neutral file ends");

  fflush(stdout);
  dup2(savedOut, 1);
  close(savedOut);
  snprintf(out, sizeof out, "%s/stdout.txt", dir);
  f = fopen(out, "r");
  if (f != NULL) {
    char line[512];
    fseek(f, 0, SEEK_END);
    outSize = ftell(f);
    rewind(f);
    while (fgets(line, sizeof line, f) != NULL) fputs(line, stdout);
    fclose(f);
  }
  expect(outSize == 0, "nothing went to the host's standard output");
  /* Kept for a look when a check failed. */
  if (failed == 0 && chdir("/") == 0) removeDirectory(dir);
  return report();
}
