// SPDX-License-Identifier: MIT
// The frame that every dataset loader shares. A loader turns one finished dataset of the
// writing road into a database dataset: it reads the rest of the unit's stream record by
// record (the processing has read the 55-word header), checks each record, packs its
// entries into data-file pages of its dataset type, chains and writes them, and records
// the dataset's first page (DSCLOS).
//
// Every loader is called as LOADER(LDPAGE, LDSCR, [third argument,] IERR). IERR is 0 on
// entry and, on return, 0 or the code the loader has already reported with DIMSG.
//
// The two buffers, owned by the writing road and reused by every loader:
//  - LDPAGE, four areas of a page of the largest size. Area 1 (words 1..P) holds the page
//    being built, area 2 (words P + 1..2P) a page read for lookup (page-buffer slot 2 of
//    DBLEVL), area 3 (2P + 1..3P) and the room after it serve the symbol sets;
//  - LDSCR, two pages: PGNEW and DSCLOS read and rewrite data page 1 in its first page.
//
// A loader page: word 1 the free-page head PGNEW answered when the page was handed out, 2
// its page number, 3 the dataset type, 4 the next page (-1 on the last), 5 the position of
// the last word used; words 6 to H (H = DBLEVL.pageHeaderWords, 38) are 0; entries from
// word H + 1. A new page is all 0 before entries are stored, so unwritten words are 0 and
// the files are deterministic.
//
// A page that is written stays written: a loader that stops with an error leaves its
// pages unreferenced (no DSCLOS), and the clean-up abandons them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "dbinterface/dicnt.h"
#include "dbinterface/keptpages.h"
#include "modeldb/dbpage.h"
#include "modeldb/recwords.h"
#include "platform/wordat.h"
#include "runtime/codtxt.h"  // ISLCPY
#include "runtime/setget.h"

namespace kvr {

inline constexpr int32_t kLoaderPageAreas = 4;
inline constexpr int32_t kLoaderScratchPages = 2;

// Dataset types of the nodal coordinates, the element topology and the quick-draw edges.
inline constexpr int32_t kNodeDataset = 5;
inline constexpr int32_t kElementDataset = 6;
inline constexpr int32_t kQuickDrawDataset = 9;

// The words of a loader page head (kLoaderNextWord ...) and kRecordInDirectory: with the
// page layout (modeldb/dbpage.h).

// Code of a failed stream read. An inconsistency the record routines should have
// prevented is KVR_IERR_NOT_DETECTED, shown with the loader's name and a location number.
inline constexpr int32_t kStreamReadFailed = 225;

using LoaderPageBuffer = std::array<int32_t, kLoaderPageAreas * kLargestPageWords>;
using LoaderScratchBuffer = std::array<int32_t, kLoaderScratchPages * kLargestPageWords>;

// The loaders' page and scratch buffers, LDPAGE and LDSCR: the writing road's own
// (dbinterface/own/ldframe.h); no other floor reads them (the model database's routines
// that use LDSCR are handed it as an argument).

// DICNT, the model summary counters: dicnt.h.

// The figures of the database being written for the numbered settings (runtime/setget.h):
// DICNT's last node id and highest element id; no tolerance.
ModelFigures writtenFigures();

// Reads the next WORDS of the current unit's stream. A failed read reports 225 under
// "DILIM " with the unit (IERR = 225) and answers false.
bool readLoaderRecord(std::span<int32_t> words, int32_t& ierr);

// Reports 299 under ROUTINE (6 characters) with LOCATION; IERR = 299.
void reportNotDetected(int32_t& ierr, std::string_view routine, int32_t location);

// Reports CODE under ROUTINE (6 characters) with the value of KIND (DIMSG: 0 none, 1
// NAME, 2 NUMBER); IERR = CODE.
void reportLoaderError(int32_t& ierr, int32_t code, std::string_view routine, int32_t kind,
                       int32_t number = 0, std::string_view name = {});

// Reports CODE under "DILIM ", without a value or with VALUE; IERR = CODE.
void reportLoaderError(int32_t& ierr, int32_t code);
void reportLoaderError(int32_t& ierr, int32_t code, int32_t value);

// Reports 272 under ROUTINE (6 characters): another process holds the database's write
// lock. HELD is what DBLOCK (mode 1) answered, minus the holder's process id, shown as
// that number; 0 where the holder could not be named, shown as "UNKNOWN". IERR = 272.
void reportLocked(int32_t& ierr, std::string_view routine, int32_t held);

// Reports 225 under "DILIM " with the current temporary unit; IERR = 225. For a stream
// whose records are out of step, as for one that cannot be read.
void reportStreamFault(int32_t& ierr);

// An information line TEXT under "DILIM " with the id of the record it skips.
void reportSkipped(std::string_view text, int32_t id);

// Builds the pages of one dataset in area 1 of LDPAGE. The constructor takes the first
// page (PGNEW) and clears the area; the position of the last word used starts at H.
class LoaderPages {
 public:
  LoaderPages(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t type);
  LoaderPages(const LoaderPages&) = delete;
  LoaderPages& operator=(const LoaderPages&) = delete;
  ~LoaderPages();

  // From now on each page is composed where the run holds it (draftPage,
  // modeldb/heldpages.h) when it can be, else in area 1 of LDPAGE: a loader that reaches the
  // page only through word() and store() asks for it; one that touches area 1 itself
  // does not. Such a page is not cleared first: the loader writes every word of its
  // entries, zeros included, and the words past the last entry are cleared at the write.
  void composeInPlace();

  // From now on the pages are not built here but laid out: as each page ends, LAIDOUT is
  // handed its number and its head's words (free-page head, next page, last word used),
  // and the road composes the page when it is wanted; where LAIDOUT answers false, the
  // page is composed by COMPOSE into area 1 of LDPAGE and written here.
  using PageEnd = std::function<bool(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed)>;
  using PageCompose = std::function<void(int32_t page, std::span<int32_t> words)>;
  void layOutOnly(PageEnd laidOut, PageCompose compose);

  int32_t pageSize() const { return pageSize_; }
  int32_t lastUsed() const { return lastUsed_; }
  int32_t firstPage() const { return first_; }

  // Ends the current page (its head with the next page, then written) and starts the
  // next one from word H + 1. Each loader calls it by its own fit test.
  void startNewPage();
  // The position of the last word used, which the page head keeps in word 5 (a page of
  // bits keeps 0 there). Each new page starts again from H.
  void setLastUsed(int32_t position) { lastUsed_ = position; }
  // Answers the word of LDPAGE where an entry of N words begins and counts the N words
  // as used.
  int32_t store(int32_t n);
  // The words of the page being built: area 1 of LDPAGE or, composed in place, the page
  // the run will hold; it changes with each new page.
  std::span<int32_t> area() const { return area_; }
  // Word K of the page being built (1..its size: platform/wordat.h).
  int32_t& word(int32_t k) { return wordOfBlock(area_, k); }
  // Writes the current page as the dataset's last one.
  void finish();
  // After finish: word K of the dataset's first page becomes VALUE (the page is read
  // into area 1 again and written back), for a count known only at the end.
  void setFirstPageWord(int32_t k, int32_t value);
  // Records the dataset's first page: DSCLOS of KIND for the dataset type.
  void record(int32_t kind = kRecordInDirectory);

 private:
  void begin();
  void write(int32_t next);
  void takeArea();

  std::span<int32_t> ldpage_;
  std::span<int32_t> area_;  // where the page is built: area 1 of LDPAGE or a draft
  bool inPlace_ = false;
  PageEnd laidOut_;
  PageCompose compose_;
  std::span<int32_t> ldscr_;
  int32_t type_;
  int32_t pageSize_;
  int32_t page_ = 0;
  int32_t freeHead_ = 0;
  int32_t first_ = 0;
  int32_t lastUsed_ = 0;
};

// Holds in memory the data-file pages that the road reads again (the nodes, the elements,
// the quick-draw edges: modeldb/heldpages.h) from the next model opened until the database
// closes: each of them is written to the file once, when the display build is done with
// it or at the close, and read from memory until then. The loaders of the nodes and the
// elements keep them in a form of their own and leave their pages to be composed from it
// (keptpages.h): those pages take no held memory, past the limit too.
void holdRoadPages();

// Drops the claim of page-buffer slot 2 on a page it holds unmodified. The page a slot
// claims was read into whichever buffer read it last; a walk that reads into a buffer of
// its own drops the claim before and after it, else a walk in another buffer would take
// a page that is not there for held.
void dropSlotClaim();

// A walk over the stored nodes (dataset 5), elements (dataset 6) or quick-draw edge
// records (dataset 9, each as long as its word 2) in the order of their dataset, one page
// at a time in page-buffer slot 2 of LDPAGE. It starts at the first entry and only goes
// forward: it never restarts, so records matched against it must come in the dataset's
// order. Running past the last entry (a next page of 0 or below) ends it as "not found";
// page 0 is never read, and a chain of pages that runs back on itself ends after as many
// pages as the data file holds. A walk that changes entries marks the page in slot 2
// modified (markModified): it is written back before the next page is read, and by
// writeBack at the end of the walk.
class EntryCursor {
 public:
  // How the walk reads its pages: each into slot 2, or, for a walk that changes no entry,
  // a page the run holds where it is held (heldPageWords, modeldb/heldpages.h) and the
  // others into slot 2.
  enum class Reading { IntoSlot, HeldInPlace };
  // What the walk reads of an entry: any word of its page (q(), words(), LDPAGE), or only
  // the words the accessors below answer. A walk of the accessors takes the entries of a
  // page left to be composed from what its loader kept (keptpages.h) from there, in a
  // model of stored numbering, and has no page composed for them: on such a page words()
  // is empty and q() the entry's word in a page read at word 1.
  enum class Reads { Words, Accessors };
  EntryCursor(std::span<int32_t> ldpage, int32_t type, Reading reading = Reading::IntoSlot,
              Reads reads = Reads::Words);

  // The dataset is not in the directory.
  bool missing() const { return missing_; }
  // The cursor stands on an entry.
  bool atEntry() const { return atEntry_; }
  // The word of words() where the current entry begins.
  int32_t q() const { return q_; }
  // The words the current entry is in: LDPAGE, or the page held where it is held.
  std::span<const int32_t> words() const { return words_; }

  // Word K (from 1) of the current entry, as its page holds it (0 outside the page, and
  // where the entry is kept, outside the entry).
  int32_t entryWord(int32_t k) const;
  // The ids, types and attributes are read in line: a walk that searches reads them once
  // an entry.
  int32_t nodeId() const { return onKept_ ? keptWordOf<2>() : pageWord(2); }  // word 2
  int32_t nodeSequence() const;  // RECNOD: with the node numbering offset
  // Words 1 to 3 of a node entry as stored (0 past the page): the word the display build
  // sets, the id and the sequence number without an offset.
  std::array<int32_t, 3> nodeWords() const;
  // Words 1, 3 and 4 of an element entry: its id, its type and its IEATT1.
  int32_t elementId() const { return onKept_ ? keptWordOf<1>() : pageWord(1); }
  int32_t elementType() const { return onKept_ ? keptWordOf<3>() : pageWord(3); }
  int32_t elementAttribute() const { return onKept_ ? keptWordOf<4>() : pageWord(4); }
  int32_t elementSequence() const;  // RECELM: with the element numbering offset
  int32_t elementNode(int32_t k) const;  // TOPNOD: node K of an element entry

  // Moves to the next entry; false (and no entry) when there is none.
  bool next();
  // The cursor stands on the last entry of the page it holds (or on none): the next step
  // reads another page, or ends the walk.
  bool lastOfPage() const;

  // A walk reading in place that needs the page in slot 2 after all (for words past its
  // end, or to change it): the page the cursor stands on is read there now, and q() and
  // words() answer for it there. Nothing changes for a page read into the slot already.
  void intoSlot();

  // The page in slot 2 has been changed.
  void markModified();
  // Writes the page in slot 2 back when it has been changed.
  void writeBack();
  // The walk is the run's last reader of the dataset's pages: each page it leaves (and,
  // at writeBack, the last) is written with its neighbours and no longer held in memory.
  void lastReader() { lastReader_ = true; }

 private:
  bool seek(int32_t page);
  bool stop();
  int32_t entryLength() const;

  // Word K of the current entry where it is kept (keptWordOf: out of line, a copy for each
  // word the accessors above read), and where its page holds it.
  int32_t keptWord(int32_t k) const;
  template <int32_t K>
  int32_t keptWordOf() const;
  int32_t pageWord(int32_t k) const { return recordWord(words_, int64_t{q_} + k - 1); }
  void takeKeptElement();

  std::span<int32_t> ldpage_;
  std::span<const int32_t> words_;  // LDPAGE, or the page held that the walk stands on
  int32_t type_;
  Reading reading_;
  bool readsKept_ = false;  // the pages left to compose are read where kept
  bool onKept_ = false;     // the page stood on is: entries keptAt_ .. keptEnd_ - 1
  std::size_t keptAt_ = 0;
  std::size_t keptEnd_ = 0;
  const KeptNodes* keptNodes_ = nullptr;  // of a node page kept
  KeptElement keptElement_;               // of an element page kept: entry keptAt_
  bool missing_ = false;
  bool atEntry_ = false;
  int32_t offset_ = 0;    // first word of slot 2
  int32_t q_ = 0;
  int32_t lastUsed_ = 0;  // of the page held
  int32_t nextPage_ = 0;  // of the page held
  int32_t pagesRead_ = 0;
  bool lastReader_ = false;
  int32_t page_ = 0;  // the page held
};

}  // namespace kvr
