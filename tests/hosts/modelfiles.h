/* SPDX-License-Identifier: MIT */
/* A small reader of a model database's files for the host programs, which check what the
   writing road left on disk without the library.

   An index file (.M71) is pages of 100 little-endian words; word 3 of a page is its
   class, entries start at word 5. The model record (class 103, one a page) names the
   first load-case page in word 8; load cases (class 104, 48 words, two a page, the next
   page in word 4) hold their state in word 1, the name in words 2-7 (one character a
   word, in its lowest byte) and their first attribute record's page in word 8; an
   attribute record (class 106, one a page) links the next one in word 1 and names its
   values in word 12. Word 18 of page 1 is the write lock's holder. */
#ifndef KVR_MODELFILES_H
#define KVR_MODELFILES_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { KVR_INDEX_PAGE_WORDS = 100, KVR_LOAD_CASE_WORDS = 48 };

typedef struct {
  int32_t* w;
  long pages;
} Index;

/* Reads the whole file PATH into IX as pages of PAGEWORDS words; a last page the file holds
   in part is read as far as it goes, the rest 0. False when there is none. */
static inline int readPages(const char* path, long pageWords, Index* ix) {
  FILE* f = fopen(path, "rb");
  long bytes;
  ix->w = NULL;
  ix->pages = 0;
  if (f == NULL) return 0;
  fseek(f, 0, SEEK_END);
  bytes = ftell(f);
  fseek(f, 0, SEEK_SET);
  ix->pages = (bytes + pageWords * 4 - 1) / (pageWords * 4);
  ix->w = calloc((size_t)(ix->pages * pageWords + 1), sizeof(int32_t));
  if (ix->w == NULL || fread(ix->w, 1, (size_t)bytes, f) != (size_t)bytes) ix->pages = 0;
  fclose(f);
  return ix->pages > 0;
}

static inline int readIndex(const char* path, Index* ix) {
  return readPages(path, KVR_INDEX_PAGE_WORDS, ix);
}

/* Word K (from 1) of index page P (from 1), 0 outside the file. */
static inline int32_t word(const Index* ix, long p, int k) {
  if (p < 1 || p > ix->pages || k < 1 || k > KVR_INDEX_PAGE_WORDS) return 0;
  return ix->w[(p - 1) * KVR_INDEX_PAGE_WORDS + (k - 1)];
}

/* The page of the model record, 0 when there is none. */
static inline long modelPage(const Index* ix) {
  long p;
  for (p = 2; p <= ix->pages; ++p) {
    if (word(ix, p, 3) == 103) return p;
  }
  return 0;
}

static inline int32_t modelWord(const Index* ix, int k) {
  return word(ix, modelPage(ix), 4 + k);
}

/* Calls VISIT for each load case in use, in list order, with its page and the word of
   the page before its first word; the count. The walk stops at the end of the file. */
typedef void (*LoadCaseVisit)(const Index* ix, long page, int base, void* data);
static inline int walkLoadCases(const Index* ix, LoadCaseVisit visit, void* data) {
  long page = modelWord(ix, 8);
  int count = 0, guard = 0;
  while (page > 0 && ++guard <= ix->pages) {
    int e;
    for (e = 0; e < 2; ++e) {
      int base = 4 + KVR_LOAD_CASE_WORDS * e;
      if (word(ix, page, base + 1) != 1) continue;
      if (visit != NULL) visit(ix, page, base, data);
      ++count;
    }
    page = word(ix, page, 4);
  }
  return count;
}

/* The name of the load case at BASE of PAGE, trailing blanks removed, into NAME (7). */
static inline void loadCaseName(const Index* ix, long page, int base, char* name) {
  int k;
  for (k = 0; k < 6; ++k) name[k] = (char)(word(ix, page, base + 2 + k) & 0xff);
  name[6] = '\0';
  while (strlen(name) > 0 && name[strlen(name) - 1] == ' ') name[strlen(name) - 1] = '\0';
}

typedef struct {
  char* names;
  size_t size;
  int32_t* values;
  int max;
  int count;
} LoadCaseList;

static inline void listLoadCase(const Index* ix, long page, int base, void* data) {
  LoadCaseList* list = (LoadCaseList*)data;
  char name[7];
  loadCaseName(ix, page, base, name);
  if (strlen(list->names) + strlen(name) + 2 < list->size) {
    if (list->count > 0) strcat(list->names, "/");
    strcat(list->names, name);
  }
  if (list->count < list->max) list->values[list->count] = word(ix, word(ix, page, base + 8), 4 + 12);
  ++list->count;
}

/* The load cases in use, in list order: their names, "/"-separated, into NAMES; each
   one's values page (word 12 of its first attribute record) into VALUES. The count. */
static inline int loadCases(const Index* ix, char* names, size_t size, int32_t* values, int max) {
  LoadCaseList list;
  list.names = names;
  list.size = size;
  list.values = values;
  list.max = max;
  list.count = 0;
  names[0] = '\0';
  return walkLoadCases(ix, listLoadCase, &list);
}

static inline void readModel(const char* name, Index* ix) {
  char path[4096];
  snprintf(path, sizeof path, "%s.M71", name);
  readIndex(path, ix);
}

static inline void removeModel(const char* name) {
  char path[4096];
  snprintf(path, sizeof path, "%s.M71", name);
  remove(path);
  snprintf(path, sizeof path, "%s.V71", name);
  remove(path);
}

/* ---- the words that hold the clock ------------------------------------------------- */

/* Word K (from 1) of page P (from 1, of PAGEWORDS words) of the file's BYTES (SIZE of
   them); 0 outside them. */
static inline int32_t fileWord(const unsigned char* bytes, long size, long pageWords, long p,
                               long k) {
  const long at = ((p - 1) * pageWords + (k - 1)) * 4;
  int32_t w = 0;
  if (p >= 1 && k >= 1 && k <= pageWords && at + 4 <= size) memcpy(&w, bytes + at, 4);
  return w;
}

static inline void clearFileWord(unsigned char* bytes, long size, long pageWords, long p, long k) {
  const long at = ((p - 1) * pageWords + (k - 1)) * 4;
  if (p >= 1 && k >= 1 && k <= pageWords && at + 4 <= size) memset(bytes + at, 0, 4);
}

/* Sets to 0 the words of a model's file that hold the clock, so that two runs that wrote
   the same model at different times give the same bytes: on page 1 of both files words
   12 to 17 (the day, month, year, hour, minute and second the file was made); in the
   index file (INDEX 1, pages of 100 words), on the page of the model record (class 103,
   its words from word 5), words 44 to 48 (the model made) and 49 to 53 (its first load
   case); in the data file (pages of PAGEWORDS words), on each page of the set directory
   (class 2), words 14 to 16 (day, month and year of loading) of each entry in use (word 2
   5002; entries of 46 words from word 39). */
static inline void clearClockWords(unsigned char* bytes, long size, int index, long pageWords) {
  const long words = index ? KVR_INDEX_PAGE_WORDS : pageWords;
  const long pages = words > 0 ? size / (words * 4) : 0;
  long p, q, k;
  for (k = 12; k <= 17; ++k) clearFileWord(bytes, size, words, 1, k);
  for (p = 2; p <= pages; ++p) {
    const int32_t cls = fileWord(bytes, size, words, p, 3);
    if (index && cls == 103) {
      for (k = 44; k <= 53; ++k) clearFileWord(bytes, size, words, p, 4 + k);
    }
    if (!index && cls == 2) {
      for (q = 39; q + 45 <= words; q += 46) {
        if (fileWord(bytes, size, words, p, q + 1) != 5002) continue;
        for (k = 13; k <= 15; ++k) clearFileWord(bytes, size, words, p, q + k);
      }
    }
  }
}

#endif
