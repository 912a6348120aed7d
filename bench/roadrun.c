/* SPDX-License-Identifier: MIT */
/* One run of the writing road in a process of its own, as a host runs it: a host program
   that calls only the exported routines, so that it builds against any release of the
   library (cc roadrun.c -Iinclude -L BUILD -lKvr7dbio).

     roadrun write LUOPT K   a block of K x K x K nodes, its (K-1)^3 HE8 elements and the
                             nodal results DISPL (DX, DY, DZ) of load case LOAD1, each
                             dataset processed with dll_dilim, then dll_distp: LUOPT 1 the
                             database BLOCK.M71 and BLOCK.V71 (the display build at the
                             stop included), LUOPT 2 the neutral text file block.neu
                             (NFORM 10). Page size 2040, two scratch temporary units, the
                             model header on the unit of the nodes.
     roadrun append K [nodal]
                             load case LOAD2 appended to the database BLOCK of such a block
                             in the working directory: its nodal results DISPL and its
                             element results STRESS (SX, SY, SZ, one value set per element,
                             results type 5), each dataset processed, then dll_distp; with
                             "nodal" the nodal results alone.
     roadrun write LUOPT K gapped, roadrun append K [nodal] gapped
                             the same of the gapped block, whose every word a host sends is
                             not 0 somewhere: node n (from 1, in the order above) has the
                             id 3n - 2 + 5 x ((n - 1) / 17), its ISYS not 0 on the first
                             node and on every eleventh from the third; element e the id
                             2e + 3 x (e / 13), IEATT1 1 + e mod 3, IEATT2 1 + e mod 2 and
                             an ISYS not 0 on the first and on every thirteenth from the
                             fifth; its displacements DY not 0 on two nodes of three.

   The files go to the working directory. The run prints one line of NAME=VALUE figures:
   road_s the road's seconds (from the first unit opened to the last closed); the seconds
   of its steps (diini2_s, dll_diini2 with dll_didbi; dicor_s, ditop_s and dinia_s the
   records of the nodes, the elements and the nodal results, each with its dataset's
   header; diech_s the element results' records; dilim_nodes_s, dilim_elements_s,
   dilim_results_s and dilim_elres_s the processing of each dataset; stop_s, dll_distp);
   of the whole process from getrusage: user_s, sys_s, minflt and majflt (page faults);
   maxrss_kb, its peak resident memory; from /proc/self/io: written_bytes and read_bytes (what
   the process's read and write calls moved, the temporary streams included),
   stop_written_bytes and stop_read_bytes (those of dll_distp alone), stream_bytes (those
   the record routines wrote: the temporary streams); stop_user_s and stop_sys_s (the
   processor seconds of dll_distp); and ierr, the first refusal's code (0: every call answered 0), with
   failed=ROUTINE when one refused. The exit status is 0 when every call answered 0. */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include "kvr7dbio.h"

enum { NEUTRAL_UNIT = 22, DATA_UNIT = 18, INDEX_UNIT = 17, NONE = 99, HE8 = 1 };

static int32_t tempUnits[2] = {31, 32};

/* The first refusal: its code and routine; every call after it is skipped. */
static int32_t firstCode = 0;
static const char* firstRoutine = "";

static int ok(void) { return firstCode == 0; }

static void check(int32_t code, const char* routine) {
  if (code == 0 || !ok()) return;
  firstCode = code;
  firstRoutine = routine;
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* The step times, in the order they are printed. */
enum {
  T_ROAD,
  T_DIINI2,
  T_DICOR,
  T_DILIM_NODES,
  T_DITOP,
  T_DILIM_ELEMENTS,
  T_DINIA,
  T_DILIM_RESULTS,
  T_DIECH,
  T_DILIM_ELRES,
  T_STOP,
  T_COUNT
};
static const char* const timeNames[T_COUNT] = {
    "road_s",    "diini2_s",        "dicor_s", "dilim_nodes_s", "ditop_s", "dilim_elements_s",
    "dinia_s",   "dilim_results_s", "diech_s", "dilim_elres_s", "stop_s"};
static double times[T_COUNT];

/* The bytes the process's read and write calls moved so far (0 where unknown). */
static void ioBytes(long long* read, long long* written) {
  FILE* io = fopen("/proc/self/io", "r");
  char line[128];
  *read = 0;
  *written = 0;
  if (io == NULL) return;
  while (fgets(line, sizeof line, io) != NULL) {
    if (strncmp(line, "rchar:", 6) == 0) *read = atoll(line + 6);
    if (strncmp(line, "wchar:", 6) == 0) *written = atoll(line + 6);
  }
  fclose(io);
}

/* The bytes the record routines wrote so far: the temporary streams of the datasets. */
static long long streamBytes;
static long long streamFrom;
static void streamStart(void) {
  long long read;
  ioBytes(&read, &streamFrom);
}
static void streamEnd(void) {
  long long read, written;
  ioBytes(&read, &written);
  streamBytes += written - streamFrom;
}

/* The peak resident memory of this process in kB: VmHWM of its memory map, which starts
   at the program's start (ru_maxrss would also hold the parent's peak where the parent
   started it by vfork, as posix_spawn does); ru_maxrss where that cannot be read. */
static long peakResidentKb(const struct rusage* usage) {
  FILE* status = fopen("/proc/self/status", "r");
  char line[128];
  long kb = -1;
  if (status != NULL) {
    while (fgets(line, sizeof line, status) != NULL) {
      if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
    }
    fclose(status);
  }
  return kb >= 0 ? kb : usage->ru_maxrss;
}

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec * 1e-6; }

/* Fills TEXT of LENGTH characters with S, blank-padded; no NUL. */
static void pad(char* text, size_t length, const char* s) {
  size_t n = strlen(s);
  memset(text, ' ', length);
  memcpy(text, s, n < length ? n : length);
}

/* Opens NAME on UNIT as a new formatted sequential file, or with a blank NAME a scratch
   unformatted one. */
static void openUnit(int32_t unit, const char* name) {
  char fname[KVR_OPNTLDBF_FNAME_LENGTH];
  int scratch = name[0] == '\0';
  int32_t imode = scratch ? 0 : 2, istat = scratch ? 2 : 1, iform = scratch ? 1 : 2;
  int32_t iacces = 1, irecl = 0, iostat = -1;
  pad(fname, sizeof fname, name);
  if (ok()) dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
  check(iostat, "dll_opntldbf");
}

static void closeUnit(int32_t unit) {
  int32_t iostat = -1;
  dll_clstldbf(&unit, &iostat);
  check(iostat, "dll_clstldbf");
}

static void start(int32_t luopt) {
  int32_t ludb8 = DATA_UNIT, ludb7 = INDEX_UNIT, luneu = NEUTRAL_UNIT, itfnum = 2, ikeep = 0;
  int32_t nform = 10, lumsg1 = NONE, lumsg2 = NONE, ipgsiz = 2040, ierr = -1;
  int32_t arg1 = 0, opened = 0, arg5 = 0;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH];
  double t0 = now();
  if (ok()) {
    dll_diini2(&luopt, &ludb8, &ludb7, &luneu, tempUnits, &itfnum, &ikeep, &nform, &lumsg1,
               &lumsg2, &ipgsiz, &ierr);
  }
  check(ierr, "dll_diini2");
  pad(text6, sizeof text6, "");
  pad(text79, sizeof text79, "");
  ierr = -1;
  if (ok()) dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  check(ierr, "dll_didbi");
  times[T_DIINI2] = now() - t0;
}

/* A dataset header of KEY named NAME on UNIT; IOPCOD 1 create, 2 append. */
static void header(int32_t key, const char* name, int32_t unit, int32_t iopcod) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t hnumbr = 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, sizeof hname, name);
  pad(htitle, sizeof htitle, "");
  pad(htext, sizeof htext, "");
  if (ok()) dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  check(ierr, "dll_dihed2");
}

/* Processes the dataset on UNIT, its time kept as STEP. */
static void process(int32_t unit, int step) {
  int32_t ierr = -1;
  double t0 = now();
  if (ok()) dll_dilim(&ierr, &unit);
  times[step] = now() - t0;
  check(ierr, "dll_dilim");
}

/* The block is the gapped one (ids with gaps, ISYS and attribute words not 0). */
static int gapped = 0;

/* The id of node N and of element E (from 1), and their ISYS and attribute words. */
static int32_t nodeId(int32_t n) { return gapped ? 3 * n - 2 + 5 * ((n - 1) / 17) : n; }
static int32_t elementId(int32_t e) { return gapped ? 2 * e + 3 * (e / 13) : e; }
static int32_t nodeSystem(int32_t n) { return gapped && (n == 1 || n % 11 == 3) ? 1 + n % 7 : 0; }
static int32_t elementSystem(int32_t e) { return gapped && (e == 1 || e % 13 == 5) ? 1 + e % 4 : 0; }
static int32_t elementAttribute1(int32_t e) { return gapped ? 1 + e % 3 : 1; }
static int32_t elementAttribute2(int32_t e) { return gapped ? 1 + e % 2 : 1; }

static int32_t nodeAt(int k, int i, int j, int l) { return nodeId(1 + i + k * (j + k * l)); }

static void nodes(int k) {
  int32_t unit = tempUnits[0], ierr = 0, n = 0;
  double t0 = now();
  streamStart();
  header(1, "BLOCK", unit, 1);
  header(2, "", unit, 1);
  for (int l = 0; l < k && ok(); ++l) {
    for (int j = 0; j < k; ++j) {
      for (int i = 0; i < k; ++i) {
        int32_t node = nodeAt(k, i, j, l), isys = nodeSystem(++n);
        float x = (float)i, y = (float)j, z = (float)l;
        dll_dicor(&node, &x, &y, &z, &isys, &ierr, &unit);
        check(ierr, "dll_dicor");
      }
    }
  }
  times[T_DICOR] = now() - t0;
  streamEnd();
  process(unit, T_DILIM_NODES);
}

static void elements(int k) {
  int32_t unit = tempUnits[1], itype = HE8, ierr = 0, e = 0;
  double t0 = now();
  streamStart();
  header(3, "", unit, 1);
  for (int l = 0; l + 1 < k && ok(); ++l) {
    for (int j = 0; j + 1 < k; ++j) {
      for (int i = 0; i + 1 < k; ++i) {
        int32_t n[8] = {nodeAt(k, i, j, l),         nodeAt(k, i + 1, j, l),
                        nodeAt(k, i + 1, j + 1, l), nodeAt(k, i, j + 1, l),
                        nodeAt(k, i, j, l + 1),     nodeAt(k, i + 1, j, l + 1),
                        nodeAt(k, i + 1, j + 1, l + 1), nodeAt(k, i, j + 1, l + 1)};
        int32_t elem = elementId(++e), ieatt1 = elementAttribute1(e);
        int32_t ieatt2 = elementAttribute2(e), isys = elementSystem(e);
        dll_ditop(&elem, &itype, &ieatt1, &ieatt2, n, &isys, &ierr, &unit);
        check(ierr, "dll_ditop");
      }
    }
  }
  times[T_DITOP] = now() - t0;
  streamEnd();
  process(unit, T_DILIM_ELEMENTS);
}

/* The results header (dll_dirha) and the definitions of its three components. */
static void components(const char* attribute, int32_t irtype, int32_t ctype,
                       const char* const names[3], int32_t unit) {
  char attnam[KVR_DIRHA_ATTNAM_LENGTH];
  int32_t ncomps = 3, numvar = 0, ierr = -1;
  pad(attnam, sizeof attnam, attribute);
  if (ok()) dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &unit);
  check(ierr, "dll_dirha");
  for (int32_t c = 1; c <= 3 && ok(); ++c) {
    char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
    char compn2[KVR_DIRHB_COMPN2_LENGTH];
    int32_t inmenu = 1, index1 = c, index2 = 0, iexist = 0;
    pad(compnm, sizeof compnm, names[c - 1]);
    pad(ncalc, sizeof ncalc, "");
    pad(compn2, sizeof compn2, "");
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr, &unit);
    check(ierr, "dll_dirhb");
  }
}

/* The nodal results DISPL of load case LOADn (n = LOADCASE) on UNIT, processed. */
static void displacements(int k, int loadCase, int32_t unit) {
  static const char* const names[3] = {"DX", "DY", "DZ"};
  int32_t ierr = 0;
  double t0 = now();
  streamStart();
  header(100, loadCase == 1 ? "LOAD1" : "LOAD2", unit, 1);
  components("DISPL", 1, 2, names, unit);
  const int32_t count = k * k * k;
  for (int32_t n = 1; n <= count && ok(); ++n) {
    float values[3] = {0.001f * (float)(n % k), gapped ? 0.5f * (float)(n % 3) : 0.0f,
                       loadCase == 1 ? -0.002f : 0.003f};
    int32_t node = nodeId(n), numres = 3;
    dll_dinia(&node, values, &numres, &ierr, &unit);
    check(ierr, "dll_dinia");
  }
  times[T_DINIA] = now() - t0;
  streamEnd();
  process(unit, T_DILIM_RESULTS);
}

/* The element results STRESS of load case LOAD2 on UNIT, one value set per element,
   processed. */
static void stresses(int k, int32_t unit) {
  static const char* const names[3] = {"SX", "SY", "SZ"};
  int32_t ierr = 0;
  double t0 = now();
  streamStart();
  header(100, "LOAD2", unit, 1);
  components("STRESS", 5, 3, names, unit);
  const int32_t count = (k - 1) * (k - 1) * (k - 1);
  for (int32_t e = 1; e <= count && ok(); ++e) {
    int32_t elem = elementId(e), itype = HE8, ieatt1 = elementAttribute1(e), ivar = 0;
    int32_t nlayer = 1, ilocal = 0, id = 1, numres = 3;
    float values[3] = {100.0f + (float)(e % k), -0.5f * (float)(e % 7), 0.25f};
    dll_diech(&elem, &itype, &ieatt1, &ivar, &nlayer, &ilocal, NULL, &ierr, &unit);
    check(ierr, "dll_diech");
    dll_diecr(&id, values, &numres, &ierr, &unit);
    check(ierr, "dll_diecr");
  }
  times[T_DIECH] = now() - t0;
  streamEnd();
  process(unit, T_DILIM_ELRES);
}

static long long stopRead, stopWritten;
static double stopUser, stopSys;

static void stop(void) {
  int32_t ierr = -1;
  struct rusage before, after;
  long long readBefore, writtenBefore, readAfter, writtenAfter;
  ioBytes(&readBefore, &writtenBefore);
  getrusage(RUSAGE_SELF, &before);
  double t0 = now();
  dll_distp(&ierr);
  times[T_STOP] = now() - t0;
  getrusage(RUSAGE_SELF, &after);
  ioBytes(&readAfter, &writtenAfter);
  stopRead = readAfter - readBefore;
  stopWritten = writtenAfter - writtenBefore;
  stopUser = seconds(after.ru_utime) - seconds(before.ru_utime);
  stopSys = seconds(after.ru_stime) - seconds(before.ru_stime);
  check(ierr, "dll_distp");
}

static int usage(void) {
  fprintf(stderr, "usage: roadrun write LUOPT K [gapped] | roadrun append K [nodal] [gapped]\n");
  return 2;
}

int main(int argc, char** argv) {
  int write, elementResults = 1;
  int32_t luopt = 1;
  int k;
  if (argc > 1 && strcmp(argv[argc - 1], "gapped") == 0) {
    gapped = 1;
    --argc;
  }
  if (argc == 4 && strcmp(argv[1], "write") == 0) {
    write = 1;
    luopt = atoi(argv[2]);
    k = atoi(argv[3]);
    if (luopt != 1 && luopt != 2) return usage();
  } else if ((argc == 3 || argc == 4) && strcmp(argv[1], "append") == 0) {
    write = 0;
    k = atoi(argv[2]);
    if (argc == 4 && strcmp(argv[3], "nodal") != 0) return usage();
    elementResults = argc == 3;
  } else {
    return usage();
  }
  if (k < 2 || k > 1000) return usage();

  double t0 = now();
  openUnit(tempUnits[0], "");
  openUnit(tempUnits[1], "");
  if (write) {
    if (luopt != 1) openUnit(NEUTRAL_UNIT, "block.neu");
    start(luopt);
    nodes(k);
    elements(k);
    displacements(k, 1, tempUnits[0]);
  } else {
    start(1);
    header(1, "BLOCK", tempUnits[0], 2);
    displacements(k, 2, tempUnits[0]);
    if (elementResults) stresses(k, tempUnits[1]);
  }
  /* The stop also ends a run that failed part way. */
  stop();
  if (write && luopt != 1) closeUnit(NEUTRAL_UNIT);
  closeUnit(tempUnits[0]);
  closeUnit(tempUnits[1]);
  times[T_ROAD] = now() - t0;

  struct rusage usage;
  long long read, written;
  getrusage(RUSAGE_SELF, &usage);
  ioBytes(&read, &written);
  for (int t = 0; t < T_COUNT; ++t) printf("%s=%.6f ", timeNames[t], times[t]);
  printf("user_s=%.6f sys_s=%.6f minflt=%ld majflt=%ld maxrss_kb=%ld ", seconds(usage.ru_utime),
         seconds(usage.ru_stime), usage.ru_minflt, usage.ru_majflt, peakResidentKb(&usage));
  printf("written_bytes=%lld read_bytes=%lld stop_written_bytes=%lld stop_read_bytes=%lld ",
         written, read, stopWritten, stopRead);
  printf("stream_bytes=%lld stop_user_s=%.6f stop_sys_s=%.6f ierr=%d", streamBytes, stopUser,
         stopSys, (int)firstCode);
  if (!ok()) printf(" failed=%s", firstRoutine);
  printf("\n");
  return ok() ? 0 : 1;
}
