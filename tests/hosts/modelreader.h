/* SPDX-License-Identifier: MIT */
/* A reader of the model database files of its own, for the host tests that check what a
   run left: it knows the files' layout and nothing of the library.

   The index file (NAME.M71) is pages of 100 little-endian words, the data file (NAME.V71)
   pages of the size in word 4 of its page 1. Word 2 of a page is its number, word 3 its
   class; the entries of an index page start at word 5. The model record (class 103, one
   a page) names its first load-case page in word 8 and counts the load cases in word 15.
   Load cases (class 104, 48 words, two a page, the next page in word 4): word 1 the state
   (1 in use, below 0 deleted or not yet whole, 0 free: the end of the list), words 2-7
   the name (a character a word, in its lowest byte), word 8 the page of the first
   results attribute record. An attribute record (class 106, one a page): word 1 its link
   (0 unused, -1 the last, else the next record's page), words 3-10 its name, word 11 its
   header page, word 12 its first values page, word 96 a continuation record of menu rows.
   Pages of a dataset (data file): words 1-5 the free-page word, the page, the class (100
   for results), the next page (-1 for the last) and the last word used. The model
   record's word 9 names its dataset directory (class 105): 32 triples of key, first page
   and a spare word from word 5, a key of 0 or below a free triple; a dataset of key K
   has pages of class K. */
#ifndef KVR_MODELREADER_H
#define KVR_MODELREADER_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  int32_t* w;
  long pages;
  long size; /* words a page */
} KvrPaged;

typedef struct {
  KvrPaged index, data;
  long model; /* the page of the model record, 0 when there is none */
} KvrModel;

typedef struct {
  long page;
  int entry;
  int32_t state;
  char name[7];
} KvrLoadCase;

/* A growing list of words. */
typedef struct {
  int32_t* w;
  size_t n, cap;
} KvrWords;

static inline void kvrPush(KvrWords* b, int32_t v) {
  if (b->n == b->cap) {
    size_t cap = b->cap == 0 ? 256 : 2 * b->cap;
    int32_t* w = (int32_t*)realloc(b->w, cap * sizeof(int32_t));
    if (w == NULL) return;
    b->w = w;
    b->cap = cap;
  }
  b->w[b->n++] = v;
}

static inline void kvrFreeWords(KvrWords* b) {
  free(b->w);
  b->w = NULL;
  b->n = b->cap = 0;
}

static inline int kvrSameWords(const KvrWords* a, const KvrWords* b) {
  return a->n == b->n && (a->n == 0 || memcmp(a->w, b->w, a->n * sizeof(int32_t)) == 0);
}

/* Reads the file PATH as pages of SIZE words (0: the size in word 4 of its page 1); a
   page the file holds only in part is dropped. Answers 1 when it holds a page. */
static inline int kvrReadPaged(const char* path, long size, KvrPaged* f) {
  FILE* in = fopen(path, "rb");
  long bytes;
  f->w = NULL;
  f->pages = 0;
  f->size = size;
  if (in == NULL) return 0;
  fseek(in, 0, SEEK_END);
  bytes = ftell(in);
  fseek(in, 0, SEEK_SET);
  if (size == 0) {
    int32_t head[4] = {0, 0, 0, 0};
    if (bytes >= 16 && fread(head, 4, 4, in) == 4) size = head[3];
    fseek(in, 0, SEEK_SET);
  }
  if (size > 0 && bytes / (4 * size) > 0) {
    f->size = size;
    f->pages = bytes / (4 * size);
    f->w = (int32_t*)calloc((size_t)(f->pages * size), sizeof(int32_t));
    if (f->w == NULL || fread(f->w, (size_t)(4 * size), (size_t)f->pages, in) != (size_t)f->pages) {
      free(f->w);
      f->w = NULL;
      f->pages = 0;
    }
  }
  fclose(in);
  return f->pages > 0;
}

/* Word K (from 1) of page P (from 1); 0 outside the file. */
static inline int32_t kvrWord(const KvrPaged* f, long p, long k) {
  if (p < 1 || p > f->pages || k < 1 || k > f->size) return 0;
  return f->w[(p - 1) * f->size + (k - 1)];
}

/* True when page P is a page of class CLS that says it is page P. */
static inline int kvrPageOf(const KvrPaged* f, long p, int32_t cls) {
  return p >= 1 && p <= f->pages && kvrWord(f, p, 2) == p && kvrWord(f, p, 3) == cls;
}

static inline void kvrCloseModel(KvrModel* m) {
  free(m->index.w);
  free(m->data.w);
  memset(m, 0, sizeof *m);
}

/* Reads the files of the model BASE (BASE.M71 and BASE.V71). Answers 1 when both hold
   pages and the index file holds a model record. */
static inline int kvrOpenModel(const char* base, KvrModel* m) {
  char path[512];
  long p;
  memset(m, 0, sizeof *m);
  snprintf(path, sizeof path, "%s.M71", base);
  kvrReadPaged(path, 100, &m->index);
  snprintf(path, sizeof path, "%s.V71", base);
  kvrReadPaged(path, 0, &m->data);
  for (p = 2; p <= m->index.pages && m->model == 0; ++p) {
    if (kvrPageOf(&m->index, p, 103) && kvrWord(&m->index, p, 5) >= 1) m->model = p;
  }
  return m->index.pages > 0 && m->data.pages > 0 && m->model > 0;
}

/* Word K of the model record. */
static inline int32_t kvrModelWord(const KvrModel* m, int k) {
  return kvrWord(&m->index, m->model, 4 + k);
}

/* Word K of load case C. */
static inline int32_t kvrCaseWord(const KvrModel* m, const KvrLoadCase* c, int k) {
  return kvrWord(&m->index, c->page, 4 + 48 * (c->entry - 1) + k);
}

/* The entries of the load-case list up to its first free one, deleted ones included,
   into OUT (at most MAX); the number walked. A page of another class, or a chain longer
   than the file, ends the walk. */
static inline int kvrLoadCases(const KvrModel* m, KvrLoadCase* out, int max) {
  long page = kvrModelWord(m, 8), guard = 0;
  int n = 0;
  while (page > 0 && ++guard <= m->index.pages && kvrPageOf(&m->index, page, 104)) {
    int e;
    for (e = 1; e <= 2; ++e) {
      KvrLoadCase c;
      int k;
      c.page = page;
      c.entry = e;
      c.state = kvrCaseWord(m, &c, 1);
      if (c.state == 0) return n;
      for (k = 0; k < 6; ++k) c.name[k] = (char)(kvrCaseWord(m, &c, 2 + k) & 0xff);
      c.name[6] = '\0';
      for (k = 6; k > 0 && c.name[k - 1] == ' '; --k) c.name[k - 1] = '\0';
      if (n < max) out[n] = c;
      ++n;
    }
    page = kvrWord(&m->index, page, 4);
  }
  return n;
}

/* The load case in use named NAME into C; the number of such load cases. */
static inline int kvrFindLoadCase(const KvrModel* m, const char* name, KvrLoadCase* c) {
  KvrLoadCase all[256];
  int n = kvrLoadCases(m, all, 256), k, found = 0;
  memset(c, 0, sizeof *c);
  for (k = 0; k < n && k < 256; ++k) {
    if (all[k].state > 0 && strcmp(all[k].name, name) == 0) {
      if (found == 0) *c = all[k];
      ++found;
    }
  }
  return found;
}

/* The load cases in use. */
static inline int kvrLoadCasesInUse(const KvrModel* m) {
  KvrLoadCase all[256];
  int n = kvrLoadCases(m, all, 256), k, used = 0;
  for (k = 0; k < n && k < 256; ++k) used += all[k].state > 0;
  return used;
}

/* Appends words FROM..TO of page P of F to OUT. */
static inline void kvrPushPage(const KvrPaged* f, long p, long from, long to, KvrWords* out) {
  long k;
  for (k = from; k <= to; ++k) kvrPush(out, kvrWord(f, p, k));
}

/* Appends the words of the dataset of class 100 from page FIRST: with EXACT every word
   of its pages, else the words from 6 to the last used of each. Answers 1 when its pages
   are there and its chain ends in -1. */
static inline int kvrDatasetWords(const KvrModel* m, long first, int exact, KvrWords* out) {
  long page = first, guard = 0;
  while (++guard <= m->data.pages) {
    long used;
    if (!kvrPageOf(&m->data, page, 100)) return 0;
    used = kvrWord(&m->data, page, 5);
    if (used < 5 || used > m->data.size) return 0;
    kvrPushPage(&m->data, page, exact ? 1 : 6, exact ? m->data.size : used, out);
    page = kvrWord(&m->data, page, 4);
    if (page == -1) return 1;
  }
  return 0;
}

/* Appends the words of load case C to OUT and answers 1 when it reads back whole. With
   EXACT every word of its record, of its attribute records and of the pages of their
   datasets, as they stand; else its content alone, without the words that name pages
   (which another allocation would change): its record but word 8, each attribute
   record's words 2-10 and 13-95, its continuation rows, and the used words of its header
   and values pages from word 6. Whole: the chain of attribute records ends in -1 or 0
   (an unused record) within the file, each record is an attribute record, and each has
   its header page and, where it names them, its values pages. */
static inline int kvrLoadCaseWords(const KvrModel* m, const KvrLoadCase* c, int exact,
                                   KvrWords* out) {
  long page = kvrCaseWord(m, c, 8), guard = 0;
  int k;
  for (k = 1; k <= 48; ++k) {
    if (exact || k != 8) kvrPush(out, kvrCaseWord(m, c, k));
  }
  while (++guard <= m->index.pages) {
    int32_t link;
    long header, values, rows;
    if (!kvrPageOf(&m->index, page, 106)) return 0;
    link = kvrWord(&m->index, page, 5);
    if (link == 0) return 1; /* unused: no attribute */
    if (exact) {
      kvrPushPage(&m->index, page, 1, 100, out);
    } else {
      kvrPushPage(&m->index, page, 4 + 2, 4 + 10, out);
      kvrPushPage(&m->index, page, 4 + 13, 4 + 95, out);
    }
    header = kvrWord(&m->index, page, 4 + 11);
    values = kvrWord(&m->index, page, 4 + 12);
    if (!kvrDatasetWords(m, header, exact, out)) return 0;
    if (values != -1 && !kvrDatasetWords(m, values, exact, out)) return 0;
    rows = kvrWord(&m->index, page, 4 + 96);
    while (rows > 0 && ++guard <= m->index.pages) {
      if (!kvrPageOf(&m->index, rows, 106)) return 0;
      kvrPushPage(&m->index, rows, exact ? 1 : 4 + 16, exact ? 100 : 4 + 95, out);
      rows = kvrWord(&m->index, rows, 4 + 96);
    }
    if (link == -1) return 1;
    if (link < 0) return 0;
    page = link;
  }
  return 0;
}

/* True when the chain of data pages from FIRST is whole: each page within the file, of
   class CLS (any one class along the chain for 0) and saying it is the page it is, its
   last used word between 5 and the page size, the next page in word 4 up to a last page
   whose word 4 is -1; no longer than the file. */
static inline int kvrChainWhole(const KvrModel* m, long first, int32_t cls) {
  long page = first, guard = 0;
  if (cls == 0 && first >= 1 && first <= m->data.pages) cls = kvrWord(&m->data, first, 3);
  while (++guard <= m->data.pages) {
    long used;
    if (!kvrPageOf(&m->data, page, cls)) return 0;
    used = kvrWord(&m->data, page, 5);
    if (used < 5 || used > m->data.size) return 0;
    page = kvrWord(&m->data, page, 4);
    if (page == -1) return 1;
  }
  return 0;
}

/* The first page of the dataset of KEY in the model's directory; 0 when it has none, -1
   when the model record names no directory page of its own. */
static inline long kvrDatasetFirst(const KvrModel* m, int32_t key) {
  long dir = kvrModelWord(m, 9);
  int k;
  if (!kvrPageOf(&m->index, dir, 105)) return -1;
  for (k = 0; k < 32; ++k) {
    if (kvrWord(&m->index, dir, 5 + 3 * k) == key) return kvrWord(&m->index, dir, 6 + 3 * k);
  }
  return 0;
}

/* True when every page the model names reads back as its own: the directory page, the
   chain of every dataset it names, the pages of the load-case list up to its end, and
   every load case in use whole (kvrLoadCaseWords) with its scan or combination (word 9)
   and beam-load (word 10) datasets. WHY (of N characters, may be NULL) receives what is
   not. */
static inline int kvrModelWhole(const KvrModel* m, char* why, size_t n) {
  long dir = kvrModelWord(m, 9), page, guard = 0;
  int k;
  if (!kvrPageOf(&m->index, dir, 105)) {
    if (why != NULL) snprintf(why, n, "the directory page %ld", dir);
    return 0;
  }
  for (k = 0; k < 32; ++k) {
    int32_t key = kvrWord(&m->index, dir, 5 + 3 * k);
    long first = kvrWord(&m->index, dir, 6 + 3 * k);
    if (key > 0 && !kvrChainWhole(m, first, key)) {
      if (why != NULL) snprintf(why, n, "dataset %d from page %ld", (int)key, first);
      return 0;
    }
  }
  page = kvrModelWord(m, 8);
  while (page > 0) {
    int e;
    if (++guard > m->index.pages || !kvrPageOf(&m->index, page, 104)) {
      if (why != NULL) snprintf(why, n, "the load-case list at page %ld", page);
      return 0;
    }
    for (e = 1; e <= 2; ++e) {
      KvrLoadCase c;
      KvrWords w = {0};
      int whole, j;
      c.page = page;
      c.entry = e;
      c.state = kvrCaseWord(m, &c, 1);
      if (c.state == 0) return 1;
      if (c.state < 0) continue;
      whole = kvrLoadCaseWords(m, &c, 0, &w);
      kvrFreeWords(&w);
      for (j = 9; j <= 10 && whole; ++j) {
        long first = kvrCaseWord(m, &c, j);
        if (first != 0 && !kvrChainWhole(m, first, 0)) whole = 0;
      }
      if (!whole) {
        if (why != NULL) snprintf(why, n, "load case %d of page %ld", e, page);
        return 0;
      }
    }
    page = kvrWord(&m->index, page, 4);
  }
  return 1;
}

/* The number of attributes in load case C's chain (records in use). */
static inline int kvrAttributeCount(const KvrModel* m, const KvrLoadCase* c) {
  long page = kvrCaseWord(m, c, 8), guard = 0;
  int n = 0;
  while (++guard <= m->index.pages && kvrPageOf(&m->index, page, 106)) {
    int32_t link = kvrWord(&m->index, page, 5);
    if (link == 0) break;
    ++n;
    if (link < 0) break;
    page = link;
  }
  return n;
}

#endif
