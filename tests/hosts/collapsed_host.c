/* SPDX-License-Identifier: MIT */
/* Host program: models with collapsed elements, as meshers write them, and a model whose
   first node names a coordinate system, go through the whole writing road and are stored
   as they always were.

   Each model of the table below is written in a run of its own, with the database and
   the neutral text file (LUOPT 3): its coordinates, its topology (collapsed elements among
   whole ones), a node set, an element set, constraints, nodal results and results at the
   element nodes, then dll_distp with the display build. Every call answers 0, and the
   files NAME.M71, NAME.V71 and NAME.neu must be, byte for byte, those that the writing
   road has always made of the model: the checksums and sizes of the table (FNV-1a), with
   the words that hold the clock (when the files and the first load case were made, the
   date of a set) set to 0 before the sum. The collapsed elements:
     - a hexahedron as a wedge (two pairs of corners in common), as a pyramid (its top
       face one node) and as a tetrahedron;
     - a quadrilateral as a triangle (its last two corners one node, or two in the
       middle);
     - a beam whose two nodes are one.
   The model FIRSTSYS is two nodes and the beam between them, node 1 with ISYS 5: its word
   is word 42 of data page 2. Of every model, each node's entry on data page 2 holds the
   id, the ISYS and the coordinates its dll_dicor sent.

   "collapsed_host print" writes the models and prints the table's rows instead of
   checking them: run against another build of the library (LD_LIBRARY_PATH) it takes
   the table from that build. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"
#include "modelfiles.h"

/* Data pages of 2040 words; node entries of 7 words (a word a REAL), from word 39. */
enum { PAGE_WORDS = 2040, ENTRY_WORDS = 7, FIRST_ENTRY = 39 };

enum { MSG_UNIT = 20, NEU_UNIT = 22, NUNITS = 2, MAX_NODES = 64, MAX_ELEMENTS = 32 };

static int32_t units[NUNITS] = {31, 32};

typedef struct {
  int32_t id;
  float x, y, z;
  int32_t isys;
} Node;

typedef struct {
  int32_t id, type, ieatt1;
  int32_t nodes[8];
} Element;

typedef struct {
  uint64_t sum;
  long bytes;
} Sum;

typedef struct {
  const char* name;
  Node nodes[MAX_NODES];
  int nodeCount;
  Element elements[MAX_ELEMENTS];
  int elementCount;
  Sum m71, v71, neu; /* the files the road has always made of the model */
} Model;

/* ---- the models ------------------------------------------------------------------ */

/* Node of grid point (I, J, K) of a grid of NI x NJ points a layer, id STEP x its
   number. */
static Node gridNode(int i, int j, int k, int ni, int nj, int step) {
  Node n;
  n.id = step * (1 + i + ni * (j + nj * k));
  n.x = (float)i;
  n.y = 0.5f * (float)j;
  n.z = (float)k + 0.01f * (float)(i * j);
  n.isys = 0;
  return n;
}

static void addGrid(Model* m, int ni, int nj, int nk, int step) {
  int i, j, k;
  for (k = 0; k < nk; ++k)
    for (j = 0; j < nj; ++j)
      for (i = 0; i < ni; ++i) m->nodes[m->nodeCount++] = gridNode(i, j, k, ni, nj, step);
}

static void addElement(Model* m, int32_t type, int32_t ieatt1, int count, const int32_t* nodes) {
  Element* e = &m->elements[m->elementCount];
  int k;
  e->id = m->elementCount + 1;
  e->type = type;
  e->ieatt1 = ieatt1;
  memset(e->nodes, 0, sizeof e->nodes);
  for (k = 0; k < count; ++k) e->nodes[k] = nodes[k];
  ++m->elementCount;
}

static int nodeCountOf(int32_t type) {
  return type == KVR_ELEMENT_HE8 ? 8 : type == KVR_ELEMENT_QU4 ? 4 : 2;
}

/* Solids on a grid of 3 x 2 x 2 points (ids 1 to 12) and an apex (13): a whole
   hexahedron, one collapsed to a wedge beside it, a pyramid on the first one's top and a
   tetrahedron on the wedge's. */
static void solids(Model* m) {
  static const int32_t hexa[8] = {1, 2, 5, 4, 7, 8, 11, 10};
  static const int32_t wedge[8] = {2, 3, 6, 6, 8, 9, 12, 12};
  static const int32_t pyramid[8] = {7, 8, 11, 10, 13, 13, 13, 13};
  static const int32_t tetra[8] = {8, 9, 12, 12, 13, 13, 13, 13};
  Node apex = {13, 0.5f, 0.25f, 2.0f, 0};
  addGrid(m, 3, 2, 2, 1);
  m->nodes[m->nodeCount++] = apex;
  addElement(m, KVR_ELEMENT_HE8, 1, 8, hexa);
  addElement(m, KVR_ELEMENT_HE8, 1, 8, wedge);
  addElement(m, KVR_ELEMENT_HE8, 2, 8, pyramid);
  addElement(m, KVR_ELEMENT_HE8, 2, 8, tetra);
}

/* A plate of 3 x 2 quadrilaterals on node ids 10, 20, ... (a gap between each two): whole
   ones, and triangles written as quadrilaterals, closing on their last corner or on one in
   the middle. */
static void shells(Model* m) {
  int i, j;
  addGrid(m, 4, 3, 1, 10);
  for (j = 0; j < 2; ++j) {
    for (i = 0; i < 3; ++i) {
      const int32_t a = 10 * (1 + i + 4 * j), b = a + 10, c = a + 50, d = a + 40;
      int32_t q[4];
      q[0] = a;
      q[1] = b;
      q[2] = c;
      q[3] = d;
      if (i == 1 && j == 0) q[3] = c;          /* a triangle: corners 3 and 4 one node */
      if (i == 2 && j == 1) q[2] = q[1] = b;   /* a triangle: corners 2 and 3 one node */
      addElement(m, KVR_ELEMENT_QU4, 1 + j, 4, q);
    }
  }
}

/* Beams along a line of five nodes, one of them a beam whose two nodes are one, and a
   quadrilateral that the line edges. */
static void beams(Model* m) {
  int k;
  static const int32_t quad[4] = {1, 2, 7, 6};
  for (k = 0; k < 5; ++k) {
    Node n = {k + 1, (float)k, 0.0f, 0.0f, 0};
    Node above = {k + 6, (float)k, 1.0f, 0.0f, 0};
    m->nodes[k] = n;
    m->nodes[k + 5] = above;
  }
  m->nodeCount = 10;
  for (k = 1; k <= 4; ++k) {
    int32_t ends[2];
    ends[0] = k;
    ends[1] = k + 1;
    addElement(m, KVR_ELEMENT_BE2, 3, 2, ends);
    if (k == 2) {
      ends[0] = ends[1] = 3; /* a beam of one node */
      addElement(m, KVR_ELEMENT_BE2, 3, 2, ends);
    }
  }
  addElement(m, KVR_ELEMENT_QU4, 1, 4, quad);
}

/* Two nodes and a beam between them, the first node with ISYS 5, the second with none. */
static void firstSystem(Model* m) {
  static const int32_t ends[2] = {1, 2};
  Node first = {1, 0.0f, 0.0f, 0.0f, 5}, second = {2, 1.0f, 0.0f, 0.0f, 0};
  m->nodes[m->nodeCount++] = first;
  m->nodes[m->nodeCount++] = second;
  addElement(m, KVR_ELEMENT_BE2, 1, 2, ends);
}

/* All three together on one mesh: the solids, a skin of quadrilaterals on their bottom
   face (one of them a triangle on the wedge's collapsed corner) and beams along their
   bottom edge (one of them of one node), sharing their nodes. */
static void mixed(Model* m) {
  static const int32_t skin[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 6}};
  static const int32_t edge[3][2] = {{1, 2}, {2, 2}, {2, 3}};
  int k;
  solids(m);
  for (k = 0; k < 2; ++k) addElement(m, KVR_ELEMENT_QU4, 4, 4, skin[k]);
  for (k = 0; k < 3; ++k) addElement(m, KVR_ELEMENT_BE2, 5, 2, edge[k]);
}

/* The table: each model with the checksums and sizes of its files as the writing road
   has always made them. */
static Model models[] = {
    {"SOLIDS", {{0}}, 0, {{0}}, 0, {0x7dd3be300aece9c6ull, 3200}, {0xbf2c1c6e8d047822ull, 122400},
     {0x6106276a1f07151dull, 3490}},
    {"SHELLS", {{0}}, 0, {{0}}, 0, {0x29d91effd92c5ee5ull, 3200}, {0xe5f1b86706f615c6ull, 122400},
     {0x8059e7e9cc168d0aull, 3356}},
    {"BEAMS", {{0}}, 0, {{0}}, 0, {0xff80506b5d22e82bull, 3200}, {0x392beed2e1cf3029ull, 122400},
     {0x10826ae2dfd3a12dull, 2901}},
    {"MIXED", {{0}}, 0, {{0}}, 0, {0x03f41631ead83973ull, 3200}, {0xc6b2d6d7327c7107ull, 122400},
     {0xfc8471741403807full, 4289}},
    {"FIRSTSYS", {{0}}, 0, {{0}}, 0, {0x831cc79a2418c38cull, 3200}, {0x3fa7fdd794c1e351ull, 122400},
     {0x32177500b30b463full, 1374}},
};
static void (*const builders[])(Model*) = {solids, shells, beams, mixed, firstSystem};

/* ---- the road -------------------------------------------------------------------- */

static int32_t firstCode = 0;
static const char* firstCall = NULL;

/* Remembers the first call that did not answer 0. */
static void answered(int32_t code, const char* call) {
  if (code != 0 && firstCode == 0) {
    firstCode = code;
    firstCall = call;
  }
}

static int32_t header(int32_t key, const char* name, int k) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t iopcod = 1, hnumbr = key == KVR_DATASET_RESULTS ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "Collapsed");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  dll_dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &units[k]);
  return ierr;
}

static int32_t process(int k) {
  int32_t ierr = -1;
  dll_dilim(&ierr, &units[k]);
  return ierr;
}

static void attribute(const char* name, int32_t ncomps, int32_t irtype, int k) {
  static const char* const components[3] = {"C1", "C2", "C3"};
  char attnam[KVR_DIRHA_ATTNAM_LENGTH];
  int32_t numvar = 0, ierr = -1, c;
  pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, name);
  dll_dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &units[k]);
  answered(ierr, "dll_dirha");
  for (c = 0; c < ncomps; ++c) {
    char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
    char compn2[KVR_DIRHB_COMPN2_LENGTH];
    int32_t inmenu = 1, ctype = 2, index1 = c + 1, index2 = 0, iexist = 0;
    pad(compnm, KVR_DIRHB_COMPNM_LENGTH, components[c]);
    pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
    pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
    dll_dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr, &units[k]);
    answered(ierr, "dll_dirhb");
  }
}

/* One set dataset of key KEY named NAME with the ids IDS. */
static void set(int32_t key, const char* name, int32_t* ids, int32_t nids) {
  char setnam[KVR_DISET_SETNAM_LENGTH], stitle[KVR_DISET_STITLE_LENGTH];
  int32_t ierr = -1;
  answered(header(key, "", 1), "dll_dihed2 of a set");
  pad(setnam, KVR_DISET_SETNAM_LENGTH, name);
  pad(stitle, KVR_DISET_STITLE_LENGTH, "Members");
  dll_diset(setnam, stitle, ids, &nids, &ierr, &units[1]);
  answered(ierr, "dll_diset");
  answered(process(1), "dll_dilim of a set");
}

/* The whole road for model M: LUOPT 3, the message file NAME.msg and the neutral file
   NAME.neu; the first code that was not 0, else that of dll_distp. */
static int32_t writeModel(const Model* m) {
  int32_t luopt = KVR_OUTPUT_BOTH, ludb8 = 18, ludb7 = 17, luneu = NEU_UNIT, itfnum = NUNITS;
  int32_t ikeep = 0, nform = 5, lumsg1 = MSG_UNIT, lumsg2 = 99, ipgsiz = PAGE_WORDS, ierr = -1;
  int32_t arg1 = 0, opened = 0, arg5 = 0, iostat = -1, unit;
  char text6[KVR_DIDBI_TEXT6_LENGTH], text79[KVR_DIDBI_TEXT79_LENGTH], file[32];
  int32_t ids[MAX_NODES];
  int n, k;

  firstCode = 0;
  firstCall = NULL;
  snprintf(file, sizeof file, "%s.msg", m->name);
  answered(openUnit(MSG_UNIT, 2, file, 1, 2), "the message file");
  snprintf(file, sizeof file, "%s.neu", m->name);
  answered(openUnit(NEU_UNIT, 2, file, 1, 2), "the neutral file");
  for (k = 0; k < NUNITS; ++k) answered(openUnit(units[k], 0, "", 2, 1), "a scratch unit");
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  answered(ierr, "dll_diini2");
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  answered(ierr, "dll_didbi");

  answered(header(KVR_DATASET_MODEL, m->name, 0), "the model header");
  answered(header(KVR_DATASET_COORDINATES, "", 0), "the coordinates header");
  for (n = 0; n < m->nodeCount; ++n) {
    Node nd = m->nodes[n];
    int32_t isys = nd.isys;
    dll_dicor(&nd.id, &nd.x, &nd.y, &nd.z, &isys, &ierr, &units[0]);
    answered(ierr, "dll_dicor");
  }
  answered(process(0), "dll_dilim of the coordinates");

  answered(header(KVR_DATASET_TOPOLOGY, "", 1), "the topology header");
  for (n = 0; n < m->elementCount; ++n) {
    Element e = m->elements[n];
    int32_t ieatt2 = 1 + n % 2, isys = 0;
    dll_ditop(&e.id, &e.type, &e.ieatt1, &ieatt2, e.nodes, &isys, &ierr, &units[1]);
    answered(ierr, "dll_ditop");
  }
  answered(process(1), "dll_dilim of the topology");

  for (n = 0; n < m->nodeCount; n += 2) ids[n / 2] = m->nodes[n].id;
  set(KVR_DATASET_NODE_SET, "EVERY2ND", ids, (m->nodeCount + 1) / 2);
  for (n = 0; n < m->elementCount; ++n) ids[n] = m->elements[n].id;
  set(KVR_DATASET_ELEMENT_SET, "ALL", ids, m->elementCount);

  answered(header(KVR_DATASET_CONSTRAINTS, "", 1), "the constraints header");
  {
    int32_t node = m->nodes[0].id, idof = 123, isys = 0, iedof = 0;
    dll_dicon(&node, &idof, &isys, &iedof, &ierr, &units[1]);
    answered(ierr, "dll_dicon");
  }
  answered(process(1), "dll_dilim of the constraints");

  /* Load case LC1: displacements at the nodes, on the first unit. */
  answered(header(KVR_DATASET_RESULTS, "LC1", 0), "the nodal results header");
  attribute("DISPL", 3, KVR_RESULTS_NODAL, 0);
  for (n = 0; n < m->nodeCount; ++n) {
    int32_t node = m->nodes[n].id, numres = 3;
    float values[3];
    values[0] = 0.001f * (float)node;
    values[1] = -0.5f * (float)n;
    values[2] = 0.25f;
    dll_dinia(&node, values, &numres, &ierr, &units[0]);
    answered(ierr, "dll_dinia");
  }
  answered(process(0), "dll_dilim of the nodal results");

  /* Its stresses at the element nodes: a value for every node the element names, the
     nodes it names twice too. */
  answered(header(KVR_DATASET_RESULTS, "LC1", 1), "the element results header");
  attribute("STRESS", 1, KVR_RESULTS_ELEMENT_NODES, 1);
  for (n = 0; n < m->elementCount; ++n) {
    Element e = m->elements[n];
    int32_t ivar = 0, npoint = 0, nlayer = 1, ilocal = 0, r;
    dll_dienh(&e.id, &e.type, &e.ieatt1, &ivar, &npoint, &nlayer, &ilocal, NULL, &ierr, &units[1]);
    answered(ierr, "dll_dienh");
    for (r = 0; r < nodeCountOf(e.type); ++r) {
      int32_t id = e.nodes[r], numres = 1;
      float value = (float)(10 * e.id + r);
      dll_dienr(&id, &value, &numres, &ierr, &units[1]);
      answered(ierr, "dll_dienr");
    }
  }
  answered(process(1), "dll_dilim of the element results");

  dll_distp(&ierr);
  answered(ierr, "dll_distp");
  for (k = 0; k < NUNITS; ++k) dll_clstldbf(&units[k], &iostat);
  unit = MSG_UNIT;
  dll_clstldbf(&unit, &iostat);
  unit = NEU_UNIT;
  dll_clstldbf(&unit, &iostat);
  return firstCode;
}

/* ---- the files ------------------------------------------------------------------- */

static uint64_t fnv1a(const unsigned char* bytes, long size) {
  uint64_t h = 0xcbf29ce484222325ull;
  long k;
  for (k = 0; k < size; ++k) {
    h ^= bytes[k];
    h *= 0x100000001b3ull;
  }
  return h;
}

/* The checksum and size of the file PATH with its clock words cleared (KIND 'M' the index
   file, 'V' the data file, else none). */
static Sum sumOf(const char* path, char kind) {
  Sum s = {0, -1};
  unsigned char* bytes = readAll(path, &s.bytes);
  if (bytes == NULL) return s;
  if (kind != ' ') clearClockWords(bytes, s.bytes, kind == 'M', PAGE_WORDS);
  s.sum = fnv1a(bytes, s.bytes);
  free(bytes);
  return s;
}

/* Each node of M has its entry on data page 2 of its data file, in the order sent: after
   its first word (the display build's), its id, its sequence number, its ISYS, then x, y
   and z bit for bit. */
static void checkNodeEntries(const Model* m) {
  char path[64], what[96];
  long size = 0;
  unsigned char* bytes;
  int n, whole;
  snprintf(path, sizeof path, "%s.V71", m->name);
  bytes = readAll(path, &size);
  whole = bytes != NULL;
  for (n = 0; whole && n < m->nodeCount; ++n) {
    const Node* nd = &m->nodes[n];
    const long q = FIRST_ENTRY + (long)n * ENTRY_WORDS;
    int32_t sent[ENTRY_WORDS] = {0, nd->id, n + 1, nd->isys, 0, 0, 0};
    int k;
    memcpy(&sent[4], &nd->x, 4);
    memcpy(&sent[5], &nd->y, 4);
    memcpy(&sent[6], &nd->z, 4);
    for (k = 1; k < ENTRY_WORDS; ++k) {
      const int32_t got = fileWord(bytes, size, PAGE_WORDS, 2, q + k);
      if (got != sent[k]) {
        printf("%s: node %d, word %ld of data page 2 is %d (sent %d)\n", m->name, (int)nd->id,
               q + k, (int)got, (int)sent[k]);
        whole = 0;
      }
    }
  }
  free(bytes);
  snprintf(what, sizeof what, "%s: every node's entry holds the words sent", m->name);
  expect(whole, what);
}

static void checkSum(const char* name, const char* extension, Sum got, Sum want) {
  char what[96];
  snprintf(what, sizeof what, "%s.%s is the file the road has always made", name, extension);
  if (got.sum == want.sum && got.bytes == want.bytes) {
    ++passed;
    return;
  }
  ++failed;
  printf("FAILED %s: 0x%016llxull, %ld bytes (want 0x%016llxull, %ld)\n", what,
         (unsigned long long)got.sum, got.bytes, (unsigned long long)want.sum, want.bytes);
}

int main(int argc, char** argv) {
  const int print = argc > 1 && strcmp(argv[1], "print") == 0;
  char dir[] = "/tmp/kvr_collapsedXXXXXX";
  size_t k;
  if (mkdtemp(dir) == NULL || chdir(dir) != 0) {
    printf("no temporary directory\n");
    return 1;
  }
  for (k = 0; k < sizeof models / sizeof models[0]; ++k) {
    Model* m = &models[k];
    char path[64];
    Sum m71, v71, neu;
    int32_t code;
    builders[k](m);
    code = writeModel(m);
    if (code != 0) printf("%s: %s answered %d\n", m->name, firstCall, (int)code);
    expect(code == 0, "every call of the road answers 0");
    snprintf(path, sizeof path, "%s.M71", m->name);
    m71 = sumOf(path, 'M');
    snprintf(path, sizeof path, "%s.V71", m->name);
    v71 = sumOf(path, 'V');
    snprintf(path, sizeof path, "%s.neu", m->name);
    neu = sumOf(path, ' ');
    if (print) {
      printf("    {\"%s\", {{0}}, 0, {{0}}, 0, {0x%016llxull, %ld}, {0x%016llxull, %ld}, "
             "{0x%016llxull, %ld}},\n",
             m->name, (unsigned long long)m71.sum, m71.bytes, (unsigned long long)v71.sum,
             v71.bytes, (unsigned long long)neu.sum, neu.bytes);
      continue;
    }
    checkNodeEntries(m);
    checkSum(m->name, "M71", m71, m->m71);
    checkSum(m->name, "V71", v71, m->v71);
    checkSum(m->name, "neu", neu, m->neu);
  }
  /* Kept for a look when a check failed. */
  if (failed == 0 && chdir("/") == 0) removeDirectory(dir);
  if (failed != 0) printf("the files are in %s\n", dir);
  return report();
}
