// SPDX-License-Identifier: MIT
// The sets and their member blocks.
#include "modeldb/own/reghed.h"
#include "modeldb/setrec.h"

#include <algorithm>
#include <cstdlib>

#include "modeldb/entqry.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/reghed.h"
#include "platform/memory.h"
#include "runtime/displaystate.h"

namespace kvr {
namespace {

// Keeps the sets of the model and the chains of member blocks holding their (kind, number) pairs,
// with kinds 1..4 for points, lines, surfaces and bodies. A set record names its type, its kind
// and the first block of its chain; set record 1 is not a set, its first-block word heads a chain
// of free blocks that takeBlock pops and SETWRT refills. Counts and lists come from walking the
// chain through walkSetMembers. Every add or remove first reads all members into a pair array with
// SETALL, marks them in a Flags table, and rewrites the whole chain with SETWRT, which reuses the
// old blocks in order, keeps the displayed-set entry in DSPSL2 current, and returns blocks left
// over to the free chain.
constexpr int32_t kFreeChain = 1;  // the set record whose word 1 heads the free chain
constexpr int32_t kKinds = 4;

constexpr NameKind kSetNames = {kArrSetNames, kCntSets, 1, 2, SETEXS};

SetRec readSet(int32_t id) {
  SetRec r;
  RECIO(RecordIo::Read, kArrSets, id, r.words);
  return r;
}
void writeSet(int32_t id, SetRec& r) { RECIO(RecordIo::Write, kArrSets, id, r.words); }
MbrBlk readBlock(int32_t b) {
  MbrBlk k;
  RECIO(RecordIo::Read, kArrMemberBlocks, b, k.words);
  return k;
}
void writeBlock(int32_t b, MbrBlk& k) { RECIO(RecordIo::Write, kArrMemberBlocks, b, k.words); }

// The highest member block number handed out; blockNumber treats only 1..this as a block and
// bounds every chain walk.
int32_t blockTop() { return gModCnt.word(kCntSetBlockTop); }
bool blockNumber(int32_t b) { return b >= 1 && b <= blockTop(); }

// Types that are not mixed take the kind of all their members from the set record's kind word.
bool kindFromSet(int32_t type) { return !SETMXD(type); }

std::array<int32_t, kKinds> kindCounts(int32_t id) {
  std::array<int32_t, kKinds> n{};
  SetRec r = readSet(id);
  walkSetMembers(r, [&n](int32_t kind, int32_t) {
    // A member kind outside 1..4 is not counted.
    if (kind >= 1 && kind <= kKinds) ++n[static_cast<std::size_t>(kind - 1)];
    return true;
  });
  return n;
}

int32_t kindCount(int32_t id, int32_t kind) {
  // KIND must be 1..4; the SETNK wrappers pass only those.
  if (SETEXS(id) == 0) return -1;
  return kindCounts(id)[static_cast<std::size_t>(kind - 1)];
}

void kindList(int32_t id, int32_t kind, std::span<int32_t> list, int32_t& n) {
  // The list must hold the count of the kind; a shorter list makes SETKLS report stat 2, answered
  // as N -2.
  n = kindCount(id, kind);
  if (n < 0) return;
  int32_t got = 0;
  int32_t stat = 0;
  SETKLS(id, kind, list, n, got, stat);
  if (stat != 0) n = -2;
}

// The count word of each kind's entities and their existence tests.
constexpr std::array<int32_t, kKinds> kCountWords = {kCntPoints, kCntLines, kCntSurfaces, kCntBodies};
constexpr std::array<int32_t (*)(int32_t), kKinds> kExists = {PNTEXS, LINEXS, SRFEXS, BODEXS};

int32_t countOf(int32_t kind) {
  // A negative count word is read as 0, so Flags never sizes a negative range.
  return std::max(gModCnt.word(kCountWords[static_cast<std::size_t>(kind - 1)]), 0);
}

// A work array of the platform heap, released with its owner.
template <typename T>
class Work {
 public:
  // The memory is zeroed, so every flag starts clear; a count of 0 allocates nothing and is not a
  // failure.
  explicit Work(std::size_t count)
      : p_(count == 0 ? nullptr : static_cast<T*>(mem::allocateZeroed(count, sizeof(T)))),
        n_(count) {}
  ~Work() { mem::release(p_); }
  // Copies are deleted because the destructor releases the one pointer.
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  bool failed() const { return n_ != 0 && p_ == nullptr; }
  std::span<T> span() { return {p_, n_}; }

 private:
  T* p_;
  std::size_t n_;
};

// Flags of members (kind, number) for the kinds of KINDS side by side; a number outside
// 1..the count of its kind has no flag.
class Flags {
 public:
  // Kinds are laid side by side in the order 1..4: for kinds {1, 3} with 10 points and 4 surfaces,
  // points use flags 0..9, surfaces 10..13 and kinds 2 and 4 have offset -1.
  explicit Flags(std::span<const int32_t> kinds) : work_(total(kinds)) {
    int64_t at = 0;
    for (int32_t k = 1; k <= kKinds; ++k) {
      const bool used = std::find(kinds.begin(), kinds.end(), k) != kinds.end();
      offset_[static_cast<std::size_t>(k - 1)] = used ? at : -1;
      if (used) at += countOf(k);
    }
  }
  bool failed() const { return work_.failed(); }
  // The flag of (KIND, NUMBER); nullptr when it has none.
  uint8_t* at(int32_t kind, int32_t number) {
    if (kind < 1 || kind > kKinds) return nullptr;
    const int64_t o = offset_[static_cast<std::size_t>(kind - 1)];
    // The count is read again here, so it must not change while the table is in use.
    if (o < 0 || number < 1 || number > countOf(kind)) return nullptr;
    return &work_.span()[static_cast<std::size_t>(o + number - 1)];
  }

 private:
  static std::size_t total(std::span<const int32_t> kinds) {
    std::size_t n = 0;
    for (int32_t k : kinds) n += static_cast<std::size_t>(countOf(k));
    return n;
  }
  Work<uint8_t> work_;
  std::array<int64_t, kKinds> offset_{};
};

constexpr std::array<int32_t, kKinds> kAllKinds = {1, 2, 3, 4};

// Adds the members of PAIRS (KIND 0: each pair's own kind) or LIST (KIND 1..4) to set ID.
void add(int32_t id, int32_t kind, std::span<const int32_t> given, int32_t n, int32_t& stat) {
  stat = 0;
  // N is cut to the pairs or values GIVEN holds; kind 0 reads two words per member.
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(given.size() / (kind == 0 ? 2 : 1)));
  const std::array<int32_t, 1> one = {kind};
  Flags flags(kind == 0 ? std::span<const int32_t>(kAllKinds) : std::span<const int32_t>(one));
  if (flags.failed()) {
    stat = -6;
    return;
  }
  if (SETEXS(id) == 0) {
    stat = -1;
    return;
  }
  // T keeps its sign, which SETWRT stores back; AT only decides which kinds the type accepts.
  const int32_t t = SETTYG(id);
  const int32_t k = SETKDG(id);
  const int32_t at = std::abs(t);
  int32_t firstWord = kind;
  // A type of magnitude 1 takes any kind; magnitudes 3, 4 and 6 take a kind only with the matching
  // set kind, e.g. type -3 with set kind 1 accepts points.
  bool takes = at == 1;
  if (kind == 1) takes = takes || (at == 3 && k == 1);
  if (kind == 2) takes = takes || ((at == 3 || at == 4) && k == 2);
  // Lines added to a type-4 set are stored with kind word 1.
  if (kind == 2 && at == 4) firstWord = 1;
  if (kind == 3) takes = takes || at == 6 || (at == 4 && k == 3);
  if (!takes) {
    stat = -7;
    return;
  }
  const int32_t m = SETNMB(id);
  // Room for the members already held plus every new one.
  Work<int32_t> pairs(2 * (static_cast<std::size_t>(m) + static_cast<std::size_t>(n)));
  if (pairs.failed()) {
    stat = -6;
    return;
  }
  int32_t got = 0;
  SETALL(id, pairs.span(), got);
  for (int32_t i = 0; i < m; ++i) {
    const auto p = static_cast<std::size_t>(2 * i);
    // Existing members are flagged so that adding them again is skipped.
    if (uint8_t* f = flags.at(pairs.span()[p], pairs.span()[p + 1])) *f = 1;
  }
  int32_t total = m;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t pk = kind == 0 ? given[static_cast<std::size_t>(2 * i)] : kind;
    const int32_t number = given[static_cast<std::size_t>(kind == 0 ? 2 * i + 1 : i)];
    if (pk < 1 || pk > kKinds) {
      // A bad kind stops before SETWRT, so no member of this call is added.
      stat = -8;
      return;
    }
    // A number outside its kind's count has no flag to test: it is not added.
    uint8_t* f = flags.at(pk, number);
    // An entity whose existence test answers 0 is left out as well.
    if (f == nullptr || *f != 0 || kExists[static_cast<std::size_t>(pk - 1)](number) == 0) continue;
    const auto p = static_cast<std::size_t>(2 * total);
    pairs.span()[p] = kind == 0 ? pk : firstWord;
    pairs.span()[p + 1] = number;
    ++total;
  }
  // The whole chain is rewritten with the old members first and the new ones after.
  SETWRT(id, t, k, pairs.span(), total);
}

// Pairs every number with KIND and hands them to SETRMX; a set that exists is rewritten even when
// N is 0.
void removeKind(int32_t id, int32_t kind, std::span<const int32_t> list, int32_t n, int32_t& stat) {
  stat = -1;
  if (SETEXS(id) == 0) return;
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(list.size()));
  Work<int32_t> pairs(2 * static_cast<std::size_t>(n));
  if (pairs.failed()) {
    stat = -6;
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    pairs.span()[static_cast<std::size_t>(2 * i)] = kind;
    pairs.span()[static_cast<std::size_t>(2 * i + 1)] = list[static_cast<std::size_t>(i)];
  }
  SETRMX(id, pairs.span(), n, stat);
}

// The DSPSL2 entry of set ID; 0 none.
int32_t displayEntry(int32_t id) {
  for (int32_t j = 1; j <= DSPSL2.entries(); ++j) {
    if (DSPSL2.setNumber(j) == id) return j;
  }
  return 0;
}

// A block for a chain: the head of the free chain, else a new number.
int32_t takeBlock() {
  // Pops the free chain by moving record 1's first-block word to the popped block's successor.
  SetRec head = readSet(kFreeChain);
  const int32_t f = head.word(kSetFirstBlock);
  if (blockNumber(f)) {
    MbrBlk k = readBlock(f);
    head.word(kSetFirstBlock) = k.next();
    writeSet(kFreeChain, head);
    return f;
  }
  // With no free block, the top is raised and its new number used.
  return ++gModCnt.word(kCntSetBlockTop);
}

}  // namespace

bool SETMXD(int32_t type) {
  // The magnitude is taken in 64 bits so INT32_MIN does not overflow; types 0, 1, 2 and 6 carry a
  // kind per member.
  const int64_t t = std::abs(int64_t{type});
  return t == 0 || t == 1 || t == 2 || t == 6;
}

int32_t memberBlockTop() {
  // Word 54 of a damaged file may name blocks the store does not hold: reading one would
  // end the run, so the walks end at the last block held.
  const int32_t held = gRegHed.top >= number(kArrMemberBlocks) ? gRegHed.ARRLEN(kArrMemberBlocks) : 0;
  return std::min(blockTop(), held);
}

// Set records the store holds, 0 while the array is not yet allocated.
int32_t setsHeld() { return gRegHed.top >= number(kArrSets) ? gRegHed.ARRLEN(kArrSets) : 0; }

void readMemberBlock(int32_t b, MbrBlk& k) { k = readBlock(b); }

bool SETTOK(int32_t type) {
  // Type 2 is accepted only as positive, so -2 is rejected.
  return type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == -1 ||
         type == -3 || type == -4 || type == -6;
}

int32_t SETTYG(int32_t id) { return SETEXS(id) == 0 ? -1 : readSet(id).word(kSetType); }

int32_t SETKDG(int32_t id) {
  if (SETEXS(id) == 0) return -1;
  SetRec r = readSet(id);
  // Mixed types answer 0 because their kind word does not describe the members.
  return kindFromSet(r.word(kSetType)) ? r.word(kSetKind) : 0;
}

void SETSTY(int32_t id, int32_t type, int32_t& stat) {
  stat = -1;
  if (SETEXS(id) == 0) return;
  // Each failed check leaves its stat: -1 no set, -2 a type SETTOK refuses.
  stat = -2;
  if (!SETTOK(type)) return;
  stat = 0;
  SetRec r = readSet(id);
  r.word(kSetType) = type;
  writeSet(id, r);
}

void SETSKD(int32_t id, int32_t kind, int32_t& stat) {
  stat = -1;
  if (SETEXS(id) == 0) return;
  stat = -2;
  // Only kinds 1..3 are stored here.
  if (kind < 1 || kind > 3) return;
  stat = 0;
  SetRec r = readSet(id);
  r.word(kSetKind) = kind;
  writeSet(id, r);
}

void SETKCN(int32_t id, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4) {
  n1 = n2 = n3 = n4 = 0;
  if (SETEXS(id) == 0) return;
  const std::array<int32_t, kKinds> n = kindCounts(id);
  n1 = n[0];
  n2 = n[1];
  n3 = n[2];
  n4 = n[3];
}

int32_t SETNK1(int32_t id) { return kindCount(id, 1); }
int32_t SETNK2(int32_t id) { return kindCount(id, 2); }
int32_t SETNK3(int32_t id) { return kindCount(id, 3); }
int32_t SETNK4(int32_t id) { return kindCount(id, 4); }

int32_t SETNMB(int32_t id) {
  if (SETEXS(id) == 0) return -1;
  const std::array<int32_t, kKinds> n = kindCounts(id);
  // The sum of the four kind counts from one walk of the chain.
  return n[0] + n[1] + n[2] + n[3];
}

void SETKLS(int32_t id, int32_t kind, std::span<int32_t> list, int32_t cap, int32_t& n,
            int32_t& stat) {
  n = 0;
  stat = 0;
  // Kind 0 passes this check but matches no member of a mixed set.
  if (kind < 0 || kind > kKinds) {
    stat = 3;
    return;
  }
  // The sign of ID is ignored; INT32_MIN maps to set 0 rather than overflowing abs.
  const int32_t set = id == INT32_MIN ? 0 : std::abs(id);
  if (SETEXS(set) == 0) {
    stat = 1;
    return;
  }
  SetRec r = readSet(set);
  const bool fromSet = kindFromSet(r.word(kSetType));
  // A set that is not mixed with a different kind answers an empty list with stat 0.
  if (fromSet && r.word(kSetKind) != kind) return;
  // ROOM is the smaller of CAP and the list's size; filling it with members still to come ends the
  // walk with stat 2.
  const int32_t room = std::min<int64_t>(std::max(cap, 0), static_cast<int64_t>(list.size()));
  walkSetMembers(r, [&](int32_t k, int32_t number) {
    if (!fromSet && k != kind) return true;
    if (n == room) {
      stat = 2;
      return false;
    }
    list[static_cast<std::size_t>(n++)] = number;
    return true;
  });
}

void SETLK1(int32_t id, std::span<int32_t> list, int32_t& n) { kindList(id, 1, list, n); }
void SETLK2(int32_t id, std::span<int32_t> list, int32_t& n) { kindList(id, 2, list, n); }
void SETLK3(int32_t id, std::span<int32_t> list, int32_t& n) { kindList(id, 3, list, n); }
void SETLK4(int32_t id, std::span<int32_t> list, int32_t& n) { kindList(id, 4, list, n); }

void SETALL(int32_t id, std::span<int32_t> pairs, int32_t& n) {
  n = -1;
  if (SETEXS(id) == 0) return;
  const std::array<int32_t, kKinds> counts = kindCounts(id);
  const int64_t total = int64_t{counts[0]} + counts[1] + counts[2] + counts[3];
  n = -2;
  // N is -2 when PAIRS cannot hold two words per member, and stays -2 when any SETKLS call fails.
  if (2 * total > static_cast<int64_t>(pairs.size())) return;
  std::size_t at = 0;  // the first free word
  for (int32_t k = 1; k <= kKinds; ++k) {
    const int32_t c = counts[static_cast<std::size_t>(k - 1)];
    // The numbers go to the back half of the free room and are spread forward into
    // pairs; a pair never overwrites a number not yet spread.
    std::span<int32_t> numbers = pairs.subspan(at + static_cast<std::size_t>(c), static_cast<std::size_t>(c));
    int32_t got = 0;
    int32_t stat = 0;
    SETKLS(id, k, numbers, c, got, stat);
    if (stat != 0) return;
    for (int32_t i = 0; i < got; ++i) {
      const int32_t number = numbers[static_cast<std::size_t>(i)];
      pairs[at++] = k;
      pairs[at++] = number;
    }
  }
  n = static_cast<int32_t>(total);
}

void SETWRT(int32_t id, int32_t type, int32_t kind, std::span<const int32_t> pairs, int32_t n) {
  // Record 1 heads the free chain and no record lies below it.
  if (id < 2) return;
  // Record 1 is excluded above because its first-block word is the free chain's head.
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(pairs.size() / 2));
  SetRec rec = readSet(id);
  // A record without a block would have its members written to block 0.
  if (rec.word(kSetFirstBlock) == 0) rec.word(kSetFirstBlock) = takeBlock();
  int32_t cb = rec.word(kSetFirstBlock);
  // A TYPE or KIND of 0 keeps the record's current word.
  if (type != 0) rec.word(kSetType) = type;
  if (kind != 0) rec.word(kSetKind) = kind;
  writeSet(id, rec);

  // The set's entry of the displayed sets follows: its type word, negative, the member
  // block being written and, at the end, the member count.
  const int32_t j = displayEntry(id);
  int32_t shownType = 0;
  if (j != 0) {
    const int64_t tw = type != 0 ? type : DSPSL2.typeWord(j);
    // The magnitude is taken in 64 bits and capped at INT32_MAX before negating, so INT32_MIN
    // cannot overflow.
    shownType = static_cast<int32_t>(-std::min<int64_t>(std::llabs(tw), INT32_MAX));
    setDisplayedSet(j, shownType, cb, DSPSL2.memberCount(j));
  }

  MbrBlk blk = readBlock(cb);
  // REST keeps the old chain beyond the current block for reuse.
  int32_t rest = blk.next();
  int32_t followed = 0;  // old blocks taken over, bounded by the blocks in use
  // Every word but the last is cleared; the old successor is already held in REST.
  std::fill(blk.words.begin(), blk.words.end() - 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    // P runs 1..kPairs within a block: member kPairs is the last pair of the first block and
    // member kPairs + 1 the first pair of the next.
    const int32_t p = i % MbrBlk::kPairs == 0 ? MbrBlk::kPairs : i % MbrBlk::kPairs;
    blk.word(2 * p - 1) = pairs[static_cast<std::size_t>(2 * i - 2)];
    blk.word(2 * p) = pairs[static_cast<std::size_t>(2 * i - 1)];
    if (p != MbrBlk::kPairs) continue;
    // The old chain's next block is reused; FOLLOWED stops reuse once it reaches blockTop, so a
    // chain that loops cannot be followed forever.
    if (blockNumber(rest) && ++followed < blockTop()) {
      blk.next() = rest;
      writeBlock(cb, blk);
      cb = rest;
      blk = readBlock(cb);
      rest = blk.next();
    } else {
      // Once a new block is taken, no later old block is reused.
      rest = 0;
      const int32_t b = takeBlock();
      blk.next() = b;
      writeBlock(cb, blk);
      cb = b;
    }
    std::fill(blk.words.begin(), blk.words.end() - 1, 0);
    // The next block is written cleared at once, so the chain stays whole after each step.
    writeBlock(cb, blk);
    // The displayed entry follows the block being written.
    if (j != 0) setDisplayedSet(j, shownType, cb, DSPSL2.memberCount(j));
  }
  if (j != 0) setDisplayedSet(j, shownType, cb, n);
  // The last block written ends the chain with a next of 0.
  blk.next() = 0;
  writeBlock(cb, blk);

  // REST now holds the part of the old chain that was not reused, if any.
  if (!blockNumber(rest)) return;
  // The left-over blocks go to the front of the free chain in their old order.
  int32_t last = rest;
  MbrBlk k = readBlock(last);
  // Finds the end of the left-over chain, bounded by blockTop.
  for (int32_t seen = 1; blockNumber(k.next()) && seen < blockTop(); ++seen) {
    last = k.next();
    k = readBlock(last);
  }
  SetRec head = readSet(kFreeChain);
  // The left-over chain is spliced in front of the existing free chain.
  k.next() = head.word(kSetFirstBlock);
  writeBlock(last, k);
  head.word(kSetFirstBlock) = rest;
  writeSet(kFreeChain, head);
}

// Kinds 1..4 read a list of numbers; SETAMX reads (kind, number) pairs.
void SETAPT(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { add(id, 1, list, n, stat); }
void SETALN(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { add(id, 2, list, n, stat); }
void SETASF(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { add(id, 3, list, n, stat); }
void SETABD(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { add(id, 4, list, n, stat); }
void SETAMX(int32_t id, std::span<const int32_t> pairs, int32_t n, int32_t& stat) { add(id, 0, pairs, n, stat); }

void SETRMX(int32_t id, std::span<const int32_t> pairs, int32_t n, int32_t& stat) {
  stat = -1;
  if (SETEXS(id) == 0) return;
  stat = 0;
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(pairs.size() / 2));
  Flags flags(kAllKinds);
  if (flags.failed()) {
    stat = -6;
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = pairs[static_cast<std::size_t>(2 * i)];
    // A bad kind stops before anything is rewritten.
    if (kind < 1 || kind > kKinds) {
      stat = -8;
      return;
    }
    // A number outside its kind's count removes nothing.
    if (uint8_t* f = flags.at(kind, pairs[static_cast<std::size_t>(2 * i + 1)])) *f = 1;
  }
  // M sizes the pair array that SETALL fills.
  const int32_t m = SETNMB(id);
  Work<int32_t> present(2 * static_cast<std::size_t>(m));
  if (present.failed()) {
    stat = -6;
    return;
  }
  int32_t got = 0;
  SETALL(id, present.span(), got);
  std::span<int32_t> p = present.span();
  int32_t kept = 0;
  // Compacts in place; KEPT never passes I, so a pair is read before any copy can overwrite it.
  for (int32_t i = 0; i < got; ++i) {
    const auto at = static_cast<std::size_t>(2 * i);
    const uint8_t* f = flags.at(p[at], p[at + 1]);
    if (f != nullptr && *f != 0) continue;
    p[static_cast<std::size_t>(2 * kept)] = p[at];
    p[static_cast<std::size_t>(2 * kept + 1)] = p[at + 1];
    ++kept;
  }
  // The current type and kind are passed back, and a kind of 0 from a mixed set leaves the
  // record's kind word alone.
  SETWRT(id, SETTYG(id), SETKDG(id), p, kept);
}

// Each removes numbers of a single kind through removeKind.
void SETRPT(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { removeKind(id, 1, list, n, stat); }
void SETRLN(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { removeKind(id, 2, list, n, stat); }
void SETRSF(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { removeKind(id, 3, list, n, stat); }
void SETRBD(int32_t id, std::span<const int32_t> list, int32_t n, int32_t& stat) { removeKind(id, 4, list, n, stat); }

// The set name routines share the general name code, configured by kSetNames.
void SETLAB(int32_t id, NameWords& label, int32_t& stat) { nameLabel(kSetNames, id, label, stat); }
void SETNMT(int32_t id, FText text, int32_t& stat) { nameText(kSetNames, id, text, stat); }
int32_t SETFNM(const FText* text, const NameWords* label) { return nameFind(kSetNames, text, label); }
void SETRNM(int32_t id, int32_t& stat, const FText* text, const NameWords* label, const bool* check) {
  nameSet(kSetNames, id, stat, text, label, check);
}

}  // namespace kvr
