// SPDX-License-Identifier: MIT
// The loader frame: the stream reads and reports of the loaders, the page building, the
// walk over the stored nodes and elements.

#include "dbinterface/ldframe.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/keptpages.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/tmpstream.h"
#include "dbinterface/tmpstream.h"
#include "dbinterface/topent.h"
#include "kvr7dbio.h"
#include "modeldb/ctlrec.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/elttab.h"
#include "modeldb/heldpages.h"
#include "modeldb/recwords.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"
#include "runtime/setget.h"

namespace kvr {
namespace {

constexpr std::string_view kProcessingName = "DILIM";

// The page size of the data file, within what one area of LDPAGE holds.
int32_t loaderPageSize() {
  return std::clamp(DBLEVL.dataPageSize, 0, kLargestPageWords);
}

// No page-buffer slot of DBLEVL claims PAGE any more: the page is being rebuilt in the
// loader's own area, so a copy a slot kept would be stale.
void forgetSlotPage(int32_t page) {
  for (int32_t s = 1; s <= DbLevl::kBufferSlots; ++s) {
    const int32_t inSlot = DBLEVL.slotPage(s);
    if (inSlot == page || (inSlot < 0 && int64_t{inSlot} == -int64_t{page})) {
      releaseSlotPage(s);
    }
  }
}

}  // namespace

ModelFigures writtenFigures() {
  return {.highestNode = gDicnt.lastNodeId, .highestElement = gDicnt.highestElementId};
}

bool readLoaderRecord(std::span<int32_t> words, int32_t& ierr) {
  // Mostly words of the record read already, taken in line.
  if (readInRecord(gTmpBuf.channel(gDistat.currentUnit), words)) return true;
  int32_t flag = 0;
  TMPRD(words, gDistat.currentUnit, flag);
  if (flag == 0) return true;
  reportStreamFault(ierr);
  return false;
}

void reportLoaderError(int32_t& ierr, int32_t code) {
  reportLoaderError(ierr, code, kProcessingName, kDiNoValue);
}

void reportLoaderError(int32_t& ierr, int32_t code, int32_t value) {
  reportLoaderError(ierr, code, kProcessingName, kDiNumber, value);
}

void reportLocked(int32_t& ierr, std::string_view routine, int32_t held) {
  if (held == 0) {
    reportLoaderError(ierr, KVR_IERR_DATABASE_LOCKED, routine, kDiName, 0, "UNKNOWN");
    return;
  }
  // A holder of -2^31 has no positive form: shown as the largest, which does not fit.
  const int32_t holder =
      held == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -held;
  reportLoaderError(ierr, KVR_IERR_DATABASE_LOCKED, routine, kDiNumber, holder);
}

void reportStreamFault(int32_t& ierr) {
  reportLoaderError(ierr, kStreamReadFailed, kProcessingName, kDiNumber,
                    gDictl.tempUnit(gDistat.currentUnit));
}

void reportNotDetected(int32_t& ierr, std::string_view routine, int32_t location) {
  reportLoaderError(ierr, KVR_IERR_NOT_DETECTED, routine, kDiNumber, location);
}

void reportLoaderError(int32_t& ierr, int32_t code, std::string_view routine, int32_t kind,
                       int32_t number, std::string_view name) {
  ierr = code;
  FixedText routnm(6, routine);
  FixedText text(static_cast<int32_t>(name.size()), name);
  DIMSG(ierr, routnm, kind, text, number);
}

void reportSkipped(std::string_view text, int32_t id) {
  FixedText routnm(6, kProcessingName);
  FixedText line(kDiTextLength, text);
  FText noName;
  DIINF(routnm, line, kDiNumber, noName, id);
}

// ---- Page building -------------------------------------------------------------------

LoaderPages::LoaderPages(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t type)
    : ldpage_(ldpage.first(std::min<std::size_t>(ldpage.size(), kLargestPageWords))),
      area_(ldpage_),
      ldscr_(ldscr),
      type_(type),
      pageSize_(loaderPageSize()) {
  PGNEW(ldscr_, type_, page_, freeHead_);
  first_ = page_;
  begin();
}

LoaderPages::~LoaderPages() {
  if (area_.data() != ldpage_.data()) dropDraft(area_);
}

// The page being built goes where the run holds it, when it can.
void LoaderPages::takeArea() {
  area_ = ldpage_;
  if (!inPlace_) return;
  const std::span<int32_t> draft = draftPage(type_, page_);
  if (draft.size() >= static_cast<std::size_t>(pageSize_) && pageSize_ > 0) {
    area_ = draft.first(static_cast<std::size_t>(pageSize_));
  } else {
    dropDraft(draft);
  }
}

void LoaderPages::composeInPlace() {
  if (inPlace_) return;
  inPlace_ = true;
  // The page begun in area 1 holds nothing yet but its cleared words.
  takeArea();
  begin();
}

void LoaderPages::layOutOnly(PageEnd laidOut, PageCompose compose) {
  laidOut_ = std::move(laidOut);
  compose_ = std::move(compose);
}

void LoaderPages::begin() {
  forgetSlotPage(page_);
  const std::size_t n = std::min<std::size_t>(area_.size(), static_cast<std::size_t>(pageSize_));
  lastUsed_ = DBLEVL.pageHeaderWords;
  // A page laid out only is built nowhere.
  if (laidOut_) return;
  if (!inPlace_) {
    std::fill_n(area_.begin(), n, 0);
    return;
  }
  // Composed in place, the page is written whole by its loader from word H + 1 on: only
  // the head's zero words are cleared here, and the words past the last entry at its
  // write.
  const std::size_t head = std::min<std::size_t>(static_cast<std::size_t>(std::max(lastUsed_, 0)), n);
  const std::size_t from = std::min<std::size_t>(kLoaderLastUsedWord, head);
  std::fill(area_.begin() + static_cast<std::ptrdiff_t>(from), area_.begin() + static_cast<std::ptrdiff_t>(head), 0);
}

void LoaderPages::write(int32_t next) {
  if (laidOut_) {
    if (laidOut_(page_, freeHead_, next, lastUsed_)) return;
    area_ = ldpage_;
    compose_(page_, area_.first(static_cast<std::size_t>(std::clamp<int64_t>(pageSize_, 0, static_cast<int64_t>(area_.size())))));
    PAGWR(type_, page_, area_);
    return;
  }
  if (inPlace_) {
    const std::size_t n = std::min<std::size_t>(area_.size(), static_cast<std::size_t>(pageSize_));
    const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(std::max(lastUsed_, 0)), n);
    std::fill(area_.begin() + static_cast<std::ptrdiff_t>(used), area_.begin() + static_cast<std::ptrdiff_t>(n), 0);
  }
  RECPK5(area_, 1, page_, type_, lastUsed_, next, freeHead_);
  // A draft is the page layer's once written.
  const std::span<int32_t> written = area_;
  area_ = ldpage_;
  PAGWR(type_, page_, written);
}

void LoaderPages::startNewPage() {
  int32_t page = 0;
  int32_t freeHead = 0;
  PGNEW(ldscr_, type_, page, freeHead);
  write(page);
  page_ = page;
  freeHead_ = freeHead;
  takeArea();
  begin();
}

int32_t LoaderPages::store(int32_t n) {
  const int32_t q = lastUsed_ + 1;
  lastUsed_ += n;
  return q;
}

void LoaderPages::finish() { write(kLastLoaderPage); }

void LoaderPages::setFirstPageWord(int32_t k, int32_t value) {
  PAGRD(type_, first_, ldpage_);
  wordOfBlock(ldpage_, k) = value;
  PAGWR(type_, first_, ldpage_);
}

void LoaderPages::record(int32_t kind) { DSCLOS(ldscr_, kind, type_, first_); }

void holdRoadPages() {
  constexpr std::array<int32_t, 3> kReadAgain = {kNodeDataset, kElementDataset, kQuickDrawDataset};
  holdDataPages(kReadAgain);
}

// ---- The walk over stored entries ----------------------------------------------------

void dropSlotClaim() {
  if (DBLEVL.slotPage(2) > 0) releaseSlotPage(2);
}

EntryCursor::EntryCursor(std::span<int32_t> ldpage, int32_t type, Reading reading, Reads reads)
    : ldpage_(ldpage),
      words_(ldpage),
      type_(type),
      reading_(reading),
      // The sequence numbers kept are the stored ones: RECNOD and RECELM add no offset.
      readsKept_(reads == Reads::Accessors && DBLEVL.numberingMode == kStoredNumbering) {
  int32_t first = 0;
  DSDIRF(type_, first);
  missing_ = first <= 0;
  if (!missing_) seek(first);
}

bool EntryCursor::stop() {
  atEntry_ = false;
  return false;
}

// Reads PAGE into slot 2 and stands on its first entry; a page without entries passes
// the walk on to its next page.
bool EntryCursor::seek(int32_t page) {
  // A data file of n pages holds at most n - 1 pages of a dataset.
  const int32_t pageLimit = std::max(DBFILES.slot(kDataFileSlot).nextPage - 1, 0);
  const int32_t size = loaderPageSize();
  for (;;) {
    if (page <= 0 || pagesRead_ >= pageLimit) return stop();
    ++pagesRead_;
    KeptPage kept;
    onKept_ = readsKept_ && keptPage(type_, page, kept);
    int32_t lastUsed = 0;
    int32_t next = 0;
    if (onKept_) {
      // Not composed: its entries are read where they are kept, as from a page read at
      // word 1.
      words_ = {};
      offset_ = 1;
      keptAt_ = kept.first;
      keptEnd_ = kept.first + kept.count;
      keptNodes_ = kept.nodes;
      takeKeptElement();
      lastUsed = kept.lastUsed;
      next = kept.next;
    } else {
      const std::span<const int32_t> held = reading_ == Reading::HeldInPlace
                                                ? heldPageWords(type_, page)
                                                : std::span<const int32_t>{};
      if (!held.empty()) {
        words_ = held;
        offset_ = 1;
      } else {
        words_ = ldpage_;
        PGSLOT(ldpage_, page, type_, 2, offset_);
      }
      lastUsed = RECW4(words_, offset_);
      next = RECW3(words_, offset_);
    }
    // The page left was written back (if changed) as this one was read.
    if (lastReader_ && page_ > 0 && page_ != page) retireHeldPage(page_);
    page_ = page;
    lastUsed_ = std::clamp(lastUsed, 0, size);
    nextPage_ = next;
    q_ = offset_ + DBLEVL.pageHeaderWords;
    if (DBLEVL.pageHeaderWords + 1 <= lastUsed_) {
      atEntry_ = true;
      return true;
    }
    page = nextPage_;
  }
}

// In line: a walk steps over every entry through it.
[[gnu::always_inline]] inline int32_t EntryCursor::entryLength() const {
  if (type_ == kNodeDataset) return DBLEVL.nodeEntryWords;
  if (type_ == kQuickDrawDataset) return RECW1(words_, q_);
  return RECCLS(ElementType{elementType()});
}

bool EntryCursor::next() {
  if (!atEntry_) return false;
  const int32_t length = entryLength();
  // An entry of no known length cannot be stepped over: the walk ends there.
  if (length < 1) return stop();
  const int64_t nextPosition = int64_t{q_} + length - offset_ + 1;
  if (nextPosition <= lastUsed_) {
    q_ += length;
    if (onKept_) {
      ++keptAt_;
      takeKeptElement();
    }
    return true;
  }
  return seek(nextPage_);
}

bool EntryCursor::lastOfPage() const {
  if (!atEntry_) return true;
  const int32_t length = entryLength();
  return length < 1 || int64_t{q_} + length - offset_ + 1 > lastUsed_;
}

void EntryCursor::intoSlot() {
  if (!atEntry_ || words_.data() == ldpage_.data() || page_ <= 0) return;
  const int32_t from = offset_;
  onKept_ = false;
  words_ = ldpage_;
  PGSLOT(ldpage_, page_, type_, 2, offset_);
  q_ += offset_ - from;
}

void EntryCursor::markModified() { markSlotPageModified(2); }

void EntryCursor::writeBack() {
  const int32_t modified = DBLEVL.slotPage(2);
  if (modified >= 0 || offset_ < 1 || static_cast<std::size_t>(offset_) > ldpage_.size()) return;
  const int32_t page = -modified;
  markSlotPageWritten(2);
  PAGWR(DBLEVL.slotClass(2), page, ldpage_.subspan(static_cast<std::size_t>(offset_ - 1)));
  if (lastReader_ && page_ == page) retireHeldPage(page);
}

// The words past the entries composed on a kept page are 0, as in the page composed. In
// line, so that a copy for a word reads only that word.
[[gnu::always_inline]] inline int32_t EntryCursor::keptWord(int32_t k) const {
  if (keptAt_ >= keptEnd_) return 0;
  if (keptNodes_ != nullptr) return keptNodeWord(*keptNodes_, keptAt_, k);
  return elementEntryWord(k, keptElement_.length, keptElement_.head, keptElement_.nodes,
                          [this](int32_t node) { return keptElementNode(keptAt_, node); });
}

template <int32_t K>
int32_t EntryCursor::keptWordOf() const {
  return keptWord(K);
}
template int32_t EntryCursor::keptWordOf<1>() const;
template int32_t EntryCursor::keptWordOf<2>() const;
template int32_t EntryCursor::keptWordOf<3>() const;
template int32_t EntryCursor::keptWordOf<4>() const;

// The element entry the walk stands on, where it is kept: its words are read from here.
void EntryCursor::takeKeptElement() {
  if (keptNodes_ == nullptr && keptAt_ < keptEnd_) keptElement_ = keptElement(keptAt_);
}

int32_t EntryCursor::entryWord(int32_t k) const { return onKept_ ? keptWord(k) : pageWord(k); }
std::array<int32_t, 3> EntryCursor::nodeWords() const {
  if (onKept_) return {keptWord(1), keptWord(2), keptWord(3)};
  return {pageWord(1), pageWord(2), pageWord(3)};
}
int32_t EntryCursor::nodeSequence() const { return onKept_ ? keptWord(3) : RECNOD(words_, q_); }
int32_t EntryCursor::elementSequence() const { return onKept_ ? keptWord(2) : RECELM(words_, q_); }
int32_t EntryCursor::elementNode(int32_t k) const {
  return onKept_ ? keptWord(topologyNodeWord(k)) : TOPNOD(words_, q_, k);
}

}  // namespace kvr
