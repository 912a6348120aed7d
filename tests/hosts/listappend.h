/* SPDX-License-Identifier: MIT */
/* The load-case list as a writer that knows the files' list and nothing more of this
   library (an older release, another program) reads it and adds to it, for the host tests
   that check what such a writer makes of the files a run left. It works on the files
   alone, as modelreader.h reads them.

   The walk (modelreader.h's kvrLoadCases walks so): from word 8 of the model record, entry
   after entry (two a page of class 104), an entry whose word 1 is 0 ends it, one below 0
   is skipped, and word 4 of a page leads to the next page (0: the last). The add: the load
   case takes the entry that ends the walk, as it stands, and nothing else on its page or
   past it changes; with no such entry it takes entry 1 of a new page, named by word 4 of
   the list's last page (by word 8 of the model record when there is no list). A new index
   page is the head of the index file's free chain (word 7 of page 1; the next free page in
   word 1 of that page) or else the page after the last one handed out (word 6 of page 1,
   then raised by 1), both words saved to page 1 at once; it is set up cleared, its number
   in word 2 and its class in word 3. The load case (word 1 = 1, words 2-7 its name, words
   11-12 type 0 and number 0, words 35-44 "STATIC" for its type) names in word 8 its first
   attribute record, a new page of class 106 whose link word (word 1 of the record) is 0:
   no attribute yet. */
#ifndef KVR_LISTAPPEND_H
#define KVR_LISTAPPEND_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "modelreader.h"

enum { KVR_OLD_PAGE_WORDS = 100, KVR_OLD_CASE_WORDS = 48 };

static inline int kvrOldRead(FILE* f, long page, int32_t* w) {
  memset(w, 0, KVR_OLD_PAGE_WORDS * sizeof(int32_t));
  if (page < 1 || fseek(f, (page - 1) * KVR_OLD_PAGE_WORDS * 4L, SEEK_SET) != 0) return 0;
  return fread(w, 4, KVR_OLD_PAGE_WORDS, f) == KVR_OLD_PAGE_WORDS;
}

static inline int kvrOldWrite(FILE* f, long page, const int32_t* w) {
  if (page < 1 || fseek(f, (page - 1) * KVR_OLD_PAGE_WORDS * 4L, SEEK_SET) != 0) return 0;
  return fwrite(w, 4, KVR_OLD_PAGE_WORDS, f) == KVR_OLD_PAGE_WORDS;
}

/* A new index page of class CLS, set up in W; its number, 0 when the file cannot give one. */
static inline long kvrOldNewPage(FILE* f, int32_t cls, int32_t* w) {
  int32_t head[KVR_OLD_PAGE_WORDS];
  long page;
  if (!kvrOldRead(f, 1, head)) return 0;
  if (head[6] != 0) {
    int32_t freed[KVR_OLD_PAGE_WORDS];
    page = head[6];
    if (!kvrOldRead(f, page, freed)) return 0;
    head[6] = freed[0];
  } else {
    page = head[5];
    head[5] = head[5] + 1;
  }
  if (page < 2 || !kvrOldWrite(f, 1, head)) return 0;
  memset(w, 0, KVR_OLD_PAGE_WORDS * sizeof(int32_t));
  w[1] = (int32_t)page;
  w[2] = cls;
  return page;
}

/* Adds the load case NAME (at most six characters) to the list of the model BASE (the
   files BASE.M71 and BASE.V71) as such a writer does. Answers 1 when it was added, 0 when
   the files hold no model record or a page could not be read or written. */
static inline int kvrOldAppend(const char* base, const char* name) {
  static const char* kStatic = "STATIC";
  char path[4200];
  int32_t model[KVR_OLD_PAGE_WORDS], list[KVR_OLD_PAGE_WORDS], attr[KVR_OLD_PAGE_WORDS];
  long modelPage, page, last = 0, attrPage, guard = 0, pages;
  int entry = 0, k, ok = 1;
  KvrModel m;
  FILE* f;
  if (!kvrOpenModel(base, &m)) {
    kvrCloseModel(&m);
    return 0;
  }
  modelPage = m.model;
  pages = m.index.pages;
  kvrCloseModel(&m);
  snprintf(path, sizeof path, "%s.M71", base);
  f = fopen(path, "r+b");
  if (f == NULL) return 0;
  if (!kvrOldRead(f, modelPage, model)) ok = 0;

  /* The entry that ends the walk, or the list's last page. */
  page = ok ? model[4 + 8 - 1] : 0;
  while (ok && page > 0 && entry == 0 && ++guard <= pages) {
    if (!kvrOldRead(f, page, list)) ok = 0;
    for (k = 1; ok && k <= 2 && entry == 0; ++k) {
      if (list[4 + KVR_OLD_CASE_WORDS * (k - 1)] == 0) entry = k;
    }
    if (entry == 0) {
      last = page;
      page = list[3];
    }
  }
  if (ok && entry == 0) {
    /* Entry 1 of a new page, linked behind the last page or from the model record. */
    page = kvrOldNewPage(f, 104, list);
    entry = 1;
    if (page == 0) ok = 0;
    if (ok && last > 0) {
      int32_t before[KVR_OLD_PAGE_WORDS];
      ok = kvrOldRead(f, last, before);
      before[3] = (int32_t)page;
      ok = ok && kvrOldWrite(f, last, before);
    } else if (ok) {
      model[4 + 8 - 1] = (int32_t)page;
      ok = kvrOldWrite(f, modelPage, model);
    }
  }

  /* Its first attribute record, then the entry that names it. */
  attrPage = ok ? kvrOldNewPage(f, 106, attr) : 0;
  if (attrPage == 0) ok = 0;
  if (ok) ok = kvrOldWrite(f, attrPage, attr);
  if (ok) {
    int32_t* e = list + 4 + KVR_OLD_CASE_WORDS * (entry - 1);
    size_t len = strlen(name);
    memset(e, 0, KVR_OLD_CASE_WORDS * sizeof(int32_t));
    e[0] = 1;
    for (k = 0; k < 6; ++k) e[1 + k] = 0x20202000 | (unsigned char)(k < (int)len ? name[k] : ' ');
    e[7] = (int32_t)attrPage;
    for (k = 0; k < 20; ++k) e[14 + k] = 0x20202020;
    for (k = 0; k < 10; ++k) e[34 + k] = 0x20202000 | (unsigned char)(k < 6 ? kStatic[k] : ' ');
    ok = kvrOldWrite(f, page, list);
  }
  if (fclose(f) != 0) ok = 0;
  return ok;
}

#endif
