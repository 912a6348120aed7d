// SPDX-License-Identifier: MIT
// The held pages of the database page layer (modeldb/heldpages.h): the arena of page
// buffers, the pages held, the gathered run, the pages composed when wanted, and the
// checks of their invariants. Of the pages above them (dbpage.h) they take the page
// format alone, its words and PAGCLS, and call nothing of dbpage.cpp.

#include "modeldb/heldpages.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/heldpages.h"
#include "modeldb/own/pageio.h"
#include "platform/lasting.h"
#include "platform/memory.h"
#include "platform/unitio.h"

namespace kvr {

namespace {

// Page buffers come from units of the run's memory (platform/memory.h), laid out one after
// the other on whole system pages. A buffer no longer in use serves the next page; a unit
// none of whose buffers is in use goes back to the run's memory, where the next file's
// pages, the streams or the display build's arrays take it again: the nodes retired while
// the lists are built, or the elements retired while the edges are built, make room for
// what the build takes next. Nothing goes back to the system before the run ends.
struct PageArena {
  static constexpr std::size_t kSystemPage = 4096;
  static constexpr std::uintptr_t kUnitMask = ~(std::uintptr_t{mem::kRunUnitBytes} - 1);
  struct Unit {
    std::vector<int32_t*> idle;  // buffers given back, the last given at the back
    std::size_t carved = 0;      // buffers handed out from the unit's start
    std::size_t inUse = 0;
    bool listed = false;   // in PARTIAL
    bool retired = false;  // of an earlier shape: hands out nothing more
  };
  std::size_t words = 0;   // of a page
  std::size_t stride = 0;  // bytes from a buffer to the next: the page's on whole system pages
  std::size_t perUnit = 0;
  std::unordered_map<std::uintptr_t, Unit> units;  // by the unit's first byte
  // Units with a buffer to hand out, the last used at the back (entries of units gone or
  // full are passed over).
  std::vector<std::uintptr_t> partial;
  std::size_t idleBuffers = 0;

  // Buffers of PAGEWORDS words, from units none of which holds a buffer of another size.
  void shape(std::size_t pageWords) {
    words = pageWords;
    stride = (words * sizeof(int32_t) + kSystemPage - 1) / kSystemPage * kSystemPage;
    perUnit = stride > 0 ? mem::kRunUnitBytes / stride : 0;
  }
  int64_t idleBytes() const { return static_cast<int64_t>(idleBuffers * stride); }

  // A page buffer; null when no memory can be had.
  int32_t* take() {
    while (!partial.empty()) {
      const auto found = units.find(partial.back());
      if (found != units.end() && !found->second.retired) {
        Unit& u = found->second;
        int32_t* p = nullptr;
        if (!u.idle.empty()) {
          p = u.idle.back();
          u.idle.pop_back();
          --idleBuffers;
        } else if (u.carved < perUnit) {
          p = reinterpret_cast<int32_t*>(found->first + u.carved * stride);
          ++u.carved;
        }
        if (p != nullptr) {
          ++u.inUse;
          return p;
        }
        u.listed = false;
      }
      partial.pop_back();
    }
    if (perUnit == 0) return nullptr;
    void* block = mem::takeRunMemory(mem::kRunUnitBytes);
    if (block == nullptr) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(block);
    try {
      partial.reserve(partial.size() + 1);
      Unit& u = units[base];
      u = Unit{};
      u.carved = 1;
      u.inUse = 1;
      u.listed = true;
      partial.push_back(base);
    } catch (const std::bad_alloc&) {
      // No memory to list the unit: it goes back, and the page goes to the file.
      units.erase(base);
      mem::giveRunMemory(block, mem::kRunUnitBytes);
      return nullptr;
    }
    return static_cast<int32_t*>(block);
  }
  // Called from a buffer's deleter, so it must not throw: a buffer that cannot be listed
  // for reuse (no memory for the list) stays out of use until its unit goes back.
  void give(int32_t* p) noexcept {
    const auto found = units.find(reinterpret_cast<std::uintptr_t>(p) & kUnitMask);
    if (found == units.end()) return;
    Unit& u = found->second;
    --u.inUse;
    if (u.inUse == 0) {
      // Nothing of the unit is in use: it goes back whole.
      idleBuffers -= u.idle.size();
      mem::giveRunMemory(reinterpret_cast<void*>(found->first), mem::kRunUnitBytes);
      units.erase(found);
      return;
    }
    if (u.retired) return;
    try {
      u.idle.push_back(p);
      ++idleBuffers;
      if (!u.listed) {
        partial.push_back(found->first);
        u.listed = true;
      }
    } catch (const std::bad_alloc&) {
    }
  }
  // Every unit back to the run's memory; a unit with a buffer still in use (a draft out)
  // hands out nothing more, and goes back when its last buffer does.
  void releaseAll() {
    for (auto it = units.begin(); it != units.end();) {
      Unit& u = it->second;
      idleBuffers -= u.idle.size();
      if (u.inUse == 0) {
        mem::giveRunMemory(reinterpret_cast<void*>(it->first), mem::kRunUnitBytes);
        it = units.erase(it);
      } else {
        u.retired = true;
        u.idle.clear();
        ++it;
      }
    }
    partial.clear();
  }
};

// Kept to an unload, and in storage of its own: a force or a close when memory has run out
// finds it.
PageArena& arena() {
  return lasting<PageArena>([] { return PageArena(); });
}

struct ToArena {
  void operator()(int32_t* p) const { arena().give(p); }
};
using PageBuffer = std::unique_ptr<int32_t[], ToArena>;

struct HeldPage {
  PageBuffer words;
  int32_t cls = 0;
  bool changed = false;
  bool inFile = false;  // written to the file at least once since it was held
};

// The states of the run (heldpages.h).
enum class HoldingState { NotHolding, Holding, FellBack, Failed };

struct HeldPages {
  HoldingState state = HoldingState::NotHolding;
  std::vector<int32_t> classes;
  int32_t unit = -1;
  std::string file;  // the unit's file when the holding began
  int32_t size = 0;  // words of a page
  std::unordered_map<int32_t, HeldPage> pages;
  // Room for the numbers of every page held, taken as pages are held: the pages are
  // written in page order without memory of their own (writeHeld).
  std::vector<int32_t> order;
  // The pages held since the last write of pages before their names (pagesBeforeNames)
  // that the file may not hold yet, in the order they were first held.
  std::vector<int32_t> unwritten;
  int64_t heldBytes = 0;
  int64_t peakHeldBytes = 0;
  bool fellBackSince = false;  // FELL BACK since holdDataPages, for the statistics
  int64_t limit = 0;
  // The gathered run: pages runFirst .. runFirst + runPages - 1, one after the other,
  // each in a page buffer of its own.
  int32_t runFirst = 0;
  int32_t runPages = 0;
  std::vector<PageBuffer> run;
  // The page a caller composes in place (draftPage), until its PAGWR; DRAFTNUMBER 0 when
  // the buffer is no longer the holding's (the file changed meanwhile).
  PageBuffer draft;
  int32_t draftNumber = 0;
  int32_t draftClass = 0;
  // The pages of class COMPOSEDCLASS that the road composes when they are wanted
  // (composePages), each with whether the file has had it.
  struct Composer {
    int32_t cls = 0;
    PageComposer compose;
    std::function<void()> release;
  };
  std::vector<Composer> composers;  // one a class
  int32_t lastComposed = 0;         // the class of the last composePages that took one
  struct Composable {
    int32_t cls = 0;
    bool inFile = false;
  };
  std::map<int32_t, Composable> composable;
  int64_t composeOwed = 0;  // of them, the pages the file has not had
  Composer* composerOf(int32_t cls) {
    for (Composer& c : composers) {
      if (c.cls == cls) return &c;
    }
    return nullptr;
  }
  // A page buffer (null when no memory can be had); one given back serves the next page.
  static PageBuffer buffer() { return PageBuffer(arena().take()); }
  static void recycle(PageBuffer b) { b.reset(); }

  int64_t pageBytes() const { return int64_t{size} * 4; }
  int32_t runCapacity() const {
    return static_cast<int32_t>(std::max<int64_t>(
        1, (kGatheredRunBytes + pageBytes() - 1) / std::max<int64_t>(pageBytes(), 1)));
  }
  bool active() const { return state != HoldingState::NotHolding; }
  // Pages are held anew only in HOLDING.
  bool holds(int32_t cls) const {
    return state == HoldingState::Holding &&
           std::find(classes.begin(), classes.end(), cls) != classes.end();
  }
  bool inRun(int32_t page) const {
    return runPages > 0 && page >= runFirst && int64_t{page} < int64_t{runFirst} + runPages;
  }
  int32_t* runPage(int32_t page) { return run[static_cast<std::size_t>(page - runFirst)].get(); }
};

// As the arena: kept to an unload, in storage of its own.
HeldPages& held() {
  return lasting<HeldPages>([] { return HeldPages(); });
}

}  // namespace

// The invariants of heldpages.h's top, asserted after each move in a build without NDEBUG
// (the debug and sanitizer builds, whose tests run them). The moves made for each page
// (PAGRD, PAGWR, composeLater, retireHeldPage) check what costs nothing; the others, and
// a write of page 1 or of an index page, walk every page. A check that fails names its
// page (0: the check is of no one page) on standard error before its assertion fails.
#ifndef NDEBUG
#define KVR_HELD_CHECK(condition, page) \
  do {                                  \
    if (!(condition)) {                 \
      nameFailedPage(page);             \
      assert(condition);                \
    }                                   \
  } while (false)

namespace {
void nameFailedPage(int64_t page) {
  std::fprintf(stderr, "checkHeldPages: page %lld\n", static_cast<long long>(page));
}
}  // namespace

void checkHeldPages(HeldCheck check) {
  HeldPages& h = held();
  KVR_HELD_CHECK(h.heldBytes == static_cast<int64_t>(h.pages.size()) * h.pageBytes(), 0);
  KVR_HELD_CHECK(h.heldBytes <= (h.limit > 0 ? h.limit : kHeldPageLimitBytes), 0);
  KVR_HELD_CHECK(h.peakHeldBytes >= h.heldBytes, 0);
  KVR_HELD_CHECK(h.runPages == static_cast<int32_t>(h.run.size()), h.runFirst);
  KVR_HELD_CHECK(h.order.capacity() >= h.pages.size(), 0);
  KVR_HELD_CHECK(h.composeOwed >= 0 && h.composeOwed <= static_cast<int64_t>(h.composable.size()),
                 0);
  if (!h.active()) {
    KVR_HELD_CHECK(h.pages.empty() && h.runPages == 0 && h.composable.empty(), 0);
  }
  // The draft, while out for a page, is of one neither held nor gathered.
  if (h.draft && h.draftNumber != 0) {
    KVR_HELD_CHECK(h.pages.count(h.draftNumber) == 0 && !h.inRun(h.draftNumber), h.draftNumber);
  }
  if (check == HeldCheck::BeforeNames) {
    // Nothing gathered, nothing held dirty and nothing owed to compose: every page written
    // before it is in the file.
    KVR_HELD_CHECK(h.runPages == 0, h.runFirst);
    KVR_HELD_CHECK(h.composeOwed == 0, 0);
    for (const auto& [page, p] : h.pages) KVR_HELD_CHECK(p.inFile, page);
  }
  if (check != HeldCheck::EveryPage) return;
  int64_t owed = 0;
  for (const auto& [page, c] : h.composable) {
    KVR_HELD_CHECK(page > kHeaderPage && PAGCLS(c.cls) == kDataFileSlot, page);
    KVR_HELD_CHECK(h.pages.count(page) == 0 && !h.inRun(page), page);
    KVR_HELD_CHECK(h.composerOf(c.cls) != nullptr, page);
    if (!c.inFile) ++owed;
  }
  KVR_HELD_CHECK(owed == h.composeOwed, 0);
  for (const auto& [page, p] : h.pages) {
    KVR_HELD_CHECK(page > kHeaderPage && PAGCLS(p.cls) == kDataFileSlot, page);
    KVR_HELD_CHECK(p.words != nullptr && !h.inRun(page), page);
  }
  for (const PageBuffer& b : h.run) KVR_HELD_CHECK(b != nullptr, h.runFirst);
  KVR_HELD_CHECK(h.runPages == 0 || h.runFirst > kHeaderPage, h.runFirst);
}
#else
#define KVR_HELD_CHECK(condition, page) ((void)0)
void checkHeldPages(HeldCheck) {}
#endif

namespace {

// Writes the consecutive pages FIRST.. of WORDS (each of the held size) to the held unit.
// A failure stops as PAGWR does, naming FIRST, unless QUIET. Answers false when the write
// failed.
bool writePages(int32_t first, std::span<const std::span<const int32_t>> words, bool quiet) {
  HeldPages& h = held();
  if (words.empty()) return true;
  // A failure leaves the run FAILED, also where it stops here; a retry that the operator
  // asked for and that succeeded puts it back.
  const HoldingState before = h.state;
  const auto attempt = [&] {
    const int32_t status = io::writeDirectRecords(h.unit, first, words);
    if (status != io::kIosOk && h.active()) h.state = HoldingState::Failed;
    return status;
  };
  if (quiet) return attempt() == io::kIosOk;
  withDialogue(attempt, first, h.size, RecordIo::Write, h.unit);
  h.state = before;
  return true;
}

// The most pages of one write of pages collected (PageWrites).
constexpr std::size_t kMostPagesAWrite = 256;

// Pages collected for gathered writes, in page order, in storage of its own, so that the
// writes of a force or a close take no memory: a page that does not follow those
// collected, or one past the most, writes them first. A failure stops as PAGWR does,
// unless QUIET. With HELD the pages are held pages, each marked as in the file, unchanged,
// once the write of its run returned: one whose write failed stays as it was.
class PageWrites {
 public:
  explicit PageWrites(bool quiet, bool held = false) : quiet_(quiet), held_(held) {}
  void add(int32_t page, const int32_t* words) {
    if (count_ > 0 &&
        (int64_t{first_} + static_cast<int64_t>(count_) != page || count_ == pages_.size())) {
      write();
    }
    if (count_ == 0) first_ = page;
    pages_[count_++] = {words, static_cast<std::size_t>(held().size)};
  }
  // Writes what is left; false when any of the writes failed.
  bool finish() {
    write();
    return written_;
  }

 private:
  void write() {
    const bool ok = writePages(first_, std::span(pages_).first(count_), quiet_);
    if (ok && held_) {
      HeldPages& h = held();
      for (std::size_t k = 0; k < count_; ++k) {
        HeldPage& p = h.pages.find(first_ + static_cast<int32_t>(k))->second;
        p.changed = false;
        p.inFile = true;
      }
    }
    written_ = ok && written_;
    count_ = 0;
  }
  std::array<std::span<const int32_t>, kMostPagesAWrite> pages_;
  std::size_t count_ = 0;
  int32_t first_ = 0;
  bool quiet_;
  bool held_;
  bool written_ = true;
};

bool flushRun(bool quiet) {
  HeldPages& h = held();
  if (h.runPages == 0) return true;
  // The run is gone once its write returned, or stopped: a page whose write failed is as
  // the file has it.
  struct RunGone {
    HeldPages& h;
    ~RunGone() {
      h.run.clear();
      h.runPages = 0;
    }
  } gone{h};
  PageWrites writes(quiet);
  for (int32_t k = 0; k < h.runPages; ++k) {
    writes.add(h.runFirst + k, h.run[static_cast<std::size_t>(k)].get());
  }
  return writes.finish();
}

// Writes the changed held pages that CHOOSE chooses, in page order, runs
// of consecutive pages in one write each; with DROP every page it chooses is dropped.
// Takes no memory: the numbers go to the room taken as the pages were held.
template <class Choose>
bool writeHeld(const Choose& choose, bool drop, bool quiet) {
  HeldPages& h = held();
  std::vector<int32_t>& numbers = h.order;
  numbers.clear();
  for (const auto& [page, p] : h.pages) {
    if (choose(page, p)) numbers.push_back(page);
  }
  std::sort(numbers.begin(), numbers.end());
  PageWrites writes(quiet, true);
  for (const int32_t page : numbers) {
    const HeldPage& p = h.pages.find(page)->second;
    if (p.changed) writes.add(page, p.words.get());
  }
  const bool written = writes.finish();
  if (drop) {
    for (const int32_t page : numbers) {
      const auto found = h.pages.find(page);
      h.recycle(std::move(found->second.words));
      h.pages.erase(found);
      h.heldBytes -= h.pageBytes();
    }
  }
  return written;
}

// A page of storage of its own, for a page that must go to the file when no memory can be
// had for it: the close must not fail for want of memory. Used by one write at a time.
int32_t* pageOfItsOwn() {
  static std::array<int32_t, kLargestPageWords> words;
  return words.data();
}

// The most pages composed for one write.
constexpr std::size_t kMostComposedRun = 256;

// Forgets the pages left to compose of class CLS (0: of every class) and releases its
// composer.
void dropComposers(int32_t cls) {
  HeldPages& h = held();
  for (auto it = h.composable.begin(); it != h.composable.end();) {
    if (cls != 0 && it->second.cls != cls) {
      ++it;
      continue;
    }
    if (!it->second.inFile) --h.composeOwed;
    it = h.composable.erase(it);
  }
  if (cls == 0 || cls == h.lastComposed) h.lastComposed = 0;
  // One composer at a time, each forgotten before its release runs: the close takes no
  // memory for the list of releases.
  for (;;) {
    const auto it = std::find_if(h.composers.begin(), h.composers.end(),
                                 [cls](const auto& c) { return cls == 0 || c.cls == cls; });
    if (it == h.composers.end()) break;
    const std::function<void()> release = std::move(it->release);
    h.composers.erase(it);
    if (release) release();
  }
}

// Writes the pages left to compose of class CLS (0: of every class) that the file has not
// had, composed a gathered run's worth at a time, in page order, consecutive pages in one
// write; with DROP none of them is left to compose afterwards.
bool writeComposed(int32_t cls, bool drop, bool quiet) {
  HeldPages& h = held();
  bool written = true;
  if (h.composeOwed > 0) {
    // A unit of the run's memory composes a run of pages; without it, a page at a time
    // in a page of storage of its own.
    const auto size = static_cast<std::size_t>(std::clamp(h.size, 1, kLargestPageWords));
    void* const unit = mem::takeRunMemory(mem::kRunUnitBytes);
    const std::size_t capacity =
        unit == nullptr ? 1
                        : std::min<std::size_t>({static_cast<std::size_t>(h.runCapacity()),
                                                 mem::kRunUnitBytes / (size * sizeof(int32_t)),
                                                 kMostComposedRun});
    int32_t* const words = unit == nullptr ? pageOfItsOwn() : static_cast<int32_t*>(unit);
    std::array<std::span<const int32_t>, kMostComposedRun> pages;
    std::array<HeldPages::Composable*, kMostComposedRun> marks;
    std::size_t count = 0;
    int32_t first = 0;
    // The pages of a run are in the file once its write returned; a failed write leaves
    // them owed.
    const auto write = [&] {
      const bool ok = writePages(first, std::span(pages).first(count), quiet);
      if (ok) {
        for (std::size_t k = 0; k < count; ++k) marks[k]->inFile = true;
        h.composeOwed -= static_cast<int64_t>(count);
      }
      written = ok && written;
      count = 0;
    };
    for (auto& [page, c] : h.composable) {
      if (c.inFile || (cls != 0 && c.cls != cls)) continue;
      const HeldPages::Composer* composer = h.composerOf(c.cls);
      if (composer == nullptr) continue;
      if (count > 0 &&
          (int64_t{first} + static_cast<int64_t>(count) != page || count == capacity)) {
        write();
      }
      if (count == 0) first = page;
      const std::span<int32_t> into(words + count * size, size);
      composer->compose(page, into);
      marks[count] = &c;
      pages[count++] = into;
    }
    write();
    mem::giveRunMemory(unit, mem::kRunUnitBytes);
  }
  if (drop) dropComposers(cls);
  return written;
}

bool writeAll(bool drop, bool quiet) {
  const bool composed = writeComposed(0, drop, quiet);
  const bool run = flushRun(quiet);
  return writeHeld([](int32_t, const HeldPage&) { return true; }, drop, quiet) && run && composed;
}

// Room in the order of the pages held for one page more, grown by half again when it is
// full; false when no memory can be had for it.
bool roomForOrder(HeldPages& h) {
  if (h.order.capacity() > h.pages.size()) return true;
  try {
    h.order.reserve(std::max<std::size_t>(64, h.order.capacity() + h.order.capacity() / 2 + 1));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// A copy of PAGE held, made now in OWNED (a page buffer composed already) or in a buffer
// of its own; null when holding it would pass the limit or no memory can be had, which
// ends the holding of the run (OWNED then stays with the caller).
HeldPage* holdPage(int32_t cls, int32_t page, PageBuffer& owned) {
  HeldPages& h = held();
  // In FELL BACK and FAILED no page is held anew.
  KVR_HELD_CHECK(h.state == HoldingState::Holding, page);
  const int64_t limit = h.limit > 0 ? h.limit : kHeldPageLimitBytes;
  // Past the limit the pages held stay held, for the walks that read them again, and no
  // other is held. The pages left to compose stay so in any case: they take no page of
  // memory, and the road's walks read them from what it keeps.
  if (h.heldBytes + h.pageBytes() > limit) {
    h.state = HoldingState::FellBack;
    h.fellBackSince = true;
    return nullptr;
  }
  const bool composed = static_cast<bool>(owned);
  PageBuffer words = composed ? std::move(owned) : h.buffer();
  if (!words || !roomForOrder(h)) {
    if (composed) owned = std::move(words);
    // Without memory what is held goes to the file, and its memory back to the run; the
    // pages left to compose stay so.
    flushRun(false);
    writeHeld([](int32_t, const HeldPage&) { return true; }, true, false);
    h.unwritten.clear();
    h.state = HoldingState::FellBack;
    h.fellBackSince = true;
    return nullptr;
  }
  HeldPage& p = h.pages[page];
  p.words = std::move(words);
  p.cls = cls;
  h.heldBytes += h.pageBytes();
  h.peakHeldBytes = std::max(h.peakHeldBytes, h.heldBytes);
  return &p;
}

// Copies WORDS (cut at or zero-filled to the page size) into TARGET.
void copyPage(std::span<const int32_t> words, int32_t* target, int32_t size) {
  const std::size_t n = std::min(words.size(), static_cast<std::size_t>(size));
  std::copy_n(words.begin(), n, target);
  std::fill(target + n, target + size, 0);
}

// Reads the page at SOURCE into BUFFER as readDirect would: the words of the page, the
// rest of the page size's head of BUFFER zero.
void readPage(const int32_t* source, std::span<int32_t> buffer, int32_t size) {
  const std::span<int32_t> words = firstWords(buffer, size);
  std::copy_n(source, words.size(), words.begin());
}

// Drops what is held without writing it.
void dropHeld() {
  HeldPages& h = held();
  dropComposers(0);
  h.pages.clear();
  h.unwritten.clear();
  h.heldBytes = 0;
  h.runPages = 0;
  h.run.clear();
  // A draft still out keeps its memory until it is written or dropped; it is no page of
  // the next file's holding.
  h.draftNumber = 0;
  arena().releaseAll();
  h.unit = -1;
  h.file.clear();
  h.size = 0;
}

// Puts page PAGE into the gathered run, which is written first when the page does not
// follow it, and after when it is full: the words WORDS, or the page buffer OWNED whole.
void gather(int32_t page, std::span<const int32_t> words, PageBuffer owned = nullptr) {
  HeldPages& h = held();
  if (!h.inRun(page)) {
    if (h.runPages > 0 &&
        (int64_t{page} != int64_t{h.runFirst} + h.runPages || h.runPages >= h.runCapacity())) {
      flushRun(false);
    }
    if (!owned) {
      owned = h.buffer();
      if (!owned) {
        // No memory for it: the page goes out alone.
        flushRun(false);
        int32_t* const alone = pageOfItsOwn();
        copyPage(words, alone, h.size);
        const std::span<const int32_t> one[] = {{alone, static_cast<std::size_t>(h.size)}};
        writePages(page, one, false);
        return;
      }
      copyPage(words, owned.get(), h.size);
    }
    // Listed first: a list that cannot grow leaves the run as it was.
    h.run.push_back(std::move(owned));
    if (h.runPages == 0) h.runFirst = page;
    ++h.runPages;
  } else {
    copyPage(words, h.runPage(page), h.size);
    if (owned) h.recycle(std::move(owned));
  }
  if (h.runPages >= h.runCapacity()) flushRun(false);
}

// The held unit still has the file the holding began with.
bool sameFile() {
  const HeldPages& h = held();
  return h.unit >= 0 && io::unitIsOpen(h.unit) && io::unitFileName(h.unit) == h.file;
}

}  // namespace

// Every data page written before now reaches the file before the page about to be
// written, which may name it: the gathered run and the held pages the file has not had
// yet. A held page the file has had already waits for its release or the close: a page
// that names it finds it in the file, its links as they were written.
bool pagesBeforeNames(bool quiet) {
  HeldPages& h = held();
  if (h.runPages == 0 && h.unwritten.empty() && h.composeOwed == 0) return true;
  if (!sameFile()) {
    h.unwritten.clear();
    return true;
  }
  // The pages left to compose that the file has not had are composed and written; they
  // are still composed when read.
  bool written = h.composeOwed == 0 || writeComposed(0, false, quiet);
  written = flushRun(quiet) && written;
  // Sorted where they are, and the list kept for the next pages: nothing is allocated.
  std::vector<int32_t>& numbers = h.unwritten;
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  PageWrites writes(quiet, true);
  for (const int32_t page : numbers) {
    const auto found = h.pages.find(page);
    if (found == h.pages.end() || found->second.inFile) continue;
    writes.add(page, found->second.words.get());
  }
  written = writes.finish() && written;
  if (written) {
    numbers.clear();
    return true;
  }
  // A page whose quiet write failed is still owed to the file. Not std::erase_if with a
  // lambda: that passes the lambda on wrapped in std::reference_wrapper, whose conversion
  // operator Clang 14 names in the debug information by the lambda's absolute path, past
  // -ffile-prefix-map.
  const auto owedNoMore = [&h](int32_t page) {
    const auto found = h.pages.find(page);
    return found == h.pages.end() || found->second.inFile;
  };
  numbers.erase(std::remove_if(numbers.begin(), numbers.end(), owedNoMore), numbers.end());
  return false;
}

namespace {

// The holding serves the file of SLOT, taken up now where it served another: false where
// it cannot (no run holds pages, no file, a page size the unit does not have).
bool holdingServes(const DbFileSlot& slot) {
  HeldPages& h = held();
  if (!h.active() || slot.unit < 0) return false;
  if (h.unit != slot.unit || h.size != slot.pageSize || !sameFile()) {
    // Another file, or another page size: what was held for the last goes out first (a
    // file closed meanwhile was written before its close).
    if (sameFile()) writeAll(true, false);
    dropHeld();
    // A failure was the old file's.
    if (h.state == HoldingState::Failed) h.state = HoldingState::Holding;
    if (slot.pageSize < 1 || io::unitRecl(slot.unit) != slot.pageSize) return false;
    h.unit = slot.unit;
    h.file = io::unitFileName(slot.unit);
    h.size = slot.pageSize;
    // Of the run's size, so that a page joining the run never needs memory.
    h.run.reserve(static_cast<std::size_t>(h.runCapacity()));
    arena().shape(static_cast<std::size_t>(h.size));
  }
  return true;
}

}  // namespace

bool heldTransfer(int32_t cls, int32_t page, std::span<int32_t> buffer, RecordIo direction,
                  const DbFileSlot& slot) {
  HeldPages& h = held();
  // Page 1 goes to the file at once: it names the file's kind and the pages handed out,
  // which a run that is killed leaves for the next to find.
  if (page == kHeaderPage || !holdingServes(slot)) return false;
  if (!h.composable.empty()) {
    const auto composed = h.composable.find(page);
    if (composed != h.composable.end() && composed->second.cls == cls) {
      // Composed when read; once written, the page is an ordinary one.
      if (direction == RecordIo::Read) {
        if (const HeldPages::Composer* composer = h.composerOf(cls)) {
          composer->compose(page, firstWords(buffer, h.size));
          return true;
        }
      } else {
        if (!composed->second.inFile) --h.composeOwed;
        h.composable.erase(composed);
      }
    }
  }
  const auto found = h.pages.find(page);
  if (direction == RecordIo::Write) {
    // The page composed in place becomes the page held or gathered as it is.
    PageBuffer owned;
    if (h.draft && buffer.data() == h.draft.get() && h.draftNumber == page && h.draftClass == cls &&
        found == h.pages.end() && !h.inRun(page)) {
      owned = std::move(h.draft);
    } else if (h.draftNumber == page) {
      // The page written from elsewhere, or as another class, is the draft's no more: a
      // draft out would be of a page held or gathered, and is copied at its write.
      h.draftNumber = 0;
    }
    if (found != h.pages.end()) {
      copyPage(firstWords(buffer, h.size), found->second.words.get(), h.size);
      found->second.changed = true;
      found->second.cls = cls;
      return true;
    }
    if (h.holds(cls)) {
      if (h.inRun(page)) flushRun(false);
      const bool composed = static_cast<bool>(owned);
      if (HeldPage* p = holdPage(cls, page, owned)) {
        if (!composed) copyPage(firstWords(buffer, h.size), p->words.get(), h.size);
        p->changed = true;
        h.unwritten.push_back(page);
        return true;
      }
    }
    if (owned) {
      gather(page, {}, std::move(owned));
    } else {
      gather(page, firstWords(buffer, h.size));
    }
    return true;
  }
  if (found != h.pages.end()) {
    readPage(found->second.words.get(), buffer, h.size);
    return true;
  }
  if (h.inRun(page)) {
    readPage(h.runPage(page), buffer, h.size);
    return true;
  }
  // A page of the file that the run did not write is read from it each time: an append
  // reads the stored nodes once an attribute, and holding them would cost more than that.
  return false;
}

// A draft written through PAGWR that the holding did not take as it is was copied: its
// buffer goes back.
void returnCopiedDraft(const int32_t* words) noexcept {
  HeldPages& h = held();
  if (h.draft && words == h.draft.get()) h.draft.reset();
}

void giveBackHeldPages(int32_t unit, int32_t first) {
  HeldPages& h = held();
  if (h.unit != unit) return;
  for (auto it = h.pages.begin(); it != h.pages.end();) {
    if (it->first < first) {
      ++it;
      continue;
    }
    h.recycle(std::move(it->second.words));
    h.heldBytes -= h.pageBytes();
    it = h.pages.erase(it);
  }
  // Pages left to compose among them are no longer the road's.
  for (auto it = h.composable.lower_bound(first); it != h.composable.end();) {
    if (!it->second.inFile) --h.composeOwed;
    it = h.composable.erase(it);
  }
  if (h.runPages > 0 && int64_t{h.runFirst} + h.runPages > first) {
    const int32_t kept = std::max(first - h.runFirst, 0);
    while (static_cast<int32_t>(h.run.size()) > kept) {
      h.recycle(std::move(h.run.back()));
      h.run.pop_back();
    }
    h.runPages = kept;
  }
}

void holdDataPages(std::span<const int32_t> classes) {
  HeldPages& h = held();
  if (classes.empty()) {
    endHeldPages(false);
    return;
  }
  h.classes.assign(classes.begin(), classes.end());
  h.state = HoldingState::Holding;
  h.fellBackSince = false;
  h.peakHeldBytes = h.heldBytes;
  checkHeldPages();
}

void releaseHeldPages(int32_t cls) {
  HeldPages& h = held();
  if (h.pages.empty()) return;
  writeHeld([cls](int32_t, const HeldPage& p) { return p.cls == cls; }, true, false);
  checkHeldPages();
}

void stopHoldingClass(int32_t cls) {
  releaseHeldPages(cls);
  std::erase(held().classes, cls);
  checkHeldPages();
}

bool composePages(int32_t cls, PageComposer composer, std::function<void()> release) {
  HeldPages& h = held();
  // Pages left of an earlier composer of the class are written while it can still
  // compose them.
  if (h.composerOf(cls) != nullptr && sameFile()) writeComposed(cls, true, false);
  // The holding takes up the open data file now: taken up later, it would drop what is
  // set here as the holding of another file.
  holdingServes(gDbFiles.slot(kDataFileSlot));
  dropComposers(cls);
  // A run that holds no pages composes none; one past the limit still does.
  if (!h.active() || !holdingServes(gDbFiles.slot(kDataFileSlot))) {
    h.lastComposed = 0;
    return false;
  }
  h.composers.push_back({cls, std::move(composer), std::move(release)});
  h.lastComposed = cls;
  checkHeldPages();
  return true;
}

bool composeLater(int32_t page, int32_t cls) {
  HeldPages& h = held();
  if (cls == 0) cls = h.lastComposed;
  if (page <= kHeaderPage || !holdingServes(gDbFiles.slot(kDataFileSlot)) ||
      h.composerOf(cls) == nullptr) {
    return false;
  }
  const auto [at, added] = h.composable.try_emplace(page, HeldPages::Composable{cls, false});
  if (added || at->second.inFile) ++h.composeOwed;
  at->second = {cls, false};
  checkHeldPages(HeldCheck::ThisPage);
  return true;
}

int64_t pagesToCompose(int32_t cls) {
  const HeldPages& h = held();
  if (cls == 0) return static_cast<int64_t>(h.composable.size());
  return std::count_if(h.composable.begin(), h.composable.end(),
                       [cls](const auto& c) { return c.second.cls == cls; });
}

bool pageToCompose(int32_t cls, int32_t page) {
  HeldPages& h = held();
  if (h.composable.empty() || !h.active() || page <= kHeaderPage || PAGCLS(cls) != kDataFileSlot) {
    return false;
  }
  // As a read finds it: a read of another file, or at another page size, composes nothing.
  const DbFileSlot& slot = gDbFiles.slot(kDataFileSlot);
  if (slot.unit < 0 || h.unit != slot.unit || h.size != slot.pageSize || !sameFile()) return false;
  const auto found = h.composable.find(page);
  return found != h.composable.end() && found->second.cls == cls && h.composerOf(cls) != nullptr;
}

void writeComposedPages(int32_t cls) {
  if (pagesToCompose(cls) == 0) return;
  // Another file (the one composed for was closed, and its pages written then): nothing
  // is left to write.
  if (!sameFile()) {
    dropComposers(cls);
  } else {
    writeComposed(cls, true, false);
  }
  checkHeldPages();
}

void retireHeldPage(int32_t page) {
  HeldPages& h = held();
  const auto found = h.pages.find(page);
  if (found == h.pages.end()) return;
  PageBuffer words = std::move(found->second.words);
  const bool changed = found->second.changed;
  h.pages.erase(found);
  // Counted off before the gathered write, which may stop.
  h.heldBytes -= h.pageBytes();
  if (changed) {
    const std::span<const int32_t> view(words.get(), static_cast<std::size_t>(h.size));
    gather(page, view, std::move(words));
  } else {
    h.recycle(std::move(words));
  }
  checkHeldPages(HeldCheck::ThisPage);
}

bool flushHeldPages(bool quiet) {
  const bool written = !sameFile() || writeAll(false, quiet);
  checkHeldPages();
  return written;
}

bool closeHeldPages(bool quiet) {
  HeldPages& h = held();
  const bool written = !sameFile() || writeAll(true, quiet);
  dropHeld();
  // A failure was the file's: the next file is held as any.
  if (h.state == HoldingState::Failed) h.state = HoldingState::Holding;
  checkHeldPages();
  return written;
}

bool endHeldPages(bool quiet) {
  const bool written = closeHeldPages(quiet);
  held().state = HoldingState::NotHolding;
  checkHeldPages();
  return written;
}

void dropHeldPagesUnwritten() {
  dropHeld();
  held().state = HoldingState::NotHolding;
  checkHeldPages();
}

std::span<int32_t> draftPage(int32_t cls, int32_t page) {
  HeldPages& h = held();
  if (h.draft || page <= kHeaderPage || PAGCLS(cls) != kDataFileSlot) return {};
  if (!holdingServes(gDbFiles.slot(kDataFileSlot)) || h.pages.count(page) != 0 || h.inRun(page)) {
    return {};
  }
  h.draft = h.buffer();
  if (!h.draft) return {};
  h.draftNumber = page;
  h.draftClass = cls;
  return {h.draft.get(), static_cast<std::size_t>(h.size)};
}

std::span<const int32_t> heldPageWords(int32_t cls, int32_t page) {
  HeldPages& h = held();
  if (!h.active() || page <= kHeaderPage || PAGCLS(cls) != kDataFileSlot || h.size < 1) return {};
  const DbFileSlot& slot = gDbFiles.slot(kDataFileSlot);
  if (slot.unit < 0 || h.unit != slot.unit || h.size != slot.pageSize) return {};
  const auto found = h.pages.find(page);
  if (found == h.pages.end() || !found->second.words || !sameFile()) return {};
  notePageRead(cls, page);
  return {found->second.words.get(), static_cast<std::size_t>(h.size)};
}

void dropDraft(std::span<const int32_t> draft) {
  HeldPages& h = held();
  if (h.draft && !draft.empty() && draft.data() == h.draft.get()) h.draft.reset();
}

HeldPageStatistics heldPageStatistics() {
  const HeldPages& h = held();
  return {h.heldBytes, h.peakHeldBytes, h.fellBackSince, arena().idleBytes()};
}

void setHeldPageLimit(int64_t bytes) { held().limit = bytes; }

}  // namespace kvr
