// SPDX-License-Identifier: MIT
// The attribute list: everything the model attaches to entities beyond their geometry
// (conditions, equations, element data, labels). Each entry is keyed by an attribute type
// and an entity number and owns a run of values and a two-word label.
//
// ATTREC, entry i: the five-word INTEGER record i of named array 15: type (positive: REAL
// values in array 16; 0 or negative: INTEGER values in array 17), entity number, record of
// its first value, value count, a reserved 0. The number of entries is ARRLEN(15).
// ATTLAB, its label: the two-word record i of named array 14, an eight-character name or a
// value pair. An entry is deleted when its label's first word is the deletion marker of
// MODCON. Values are never moved or freed: a new entry takes fresh space at the end of its
// value array.
//
// Entries are found by key through an index of named array 15 kept beside the store, so a
// search costs the same however long the list is: the first live entry of a key decides.
// The index follows entries that ATTFND appends and notices a new set-up of the registry;
// a routine that rewrites entries of array 15 in place calls attributeListChanged.
//
// The seven-word records: records 1..7 of the arrays of handle words 13 and 14 (arrays 32
// and 33 of the full model), word 1 a count, positive while the record is in use.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "modeldb/arrayno.h"
#include "modeldb/recordio.h"
#include "runtime/ftextarray.h"

namespace kvr {

inline constexpr ArrayNo kArrLabels{14};
inline constexpr ArrayNo kArrEntries{15};
inline constexpr ArrayNo kArrRealValues{16};
inline constexpr ArrayNo kArrIntegerValues{17};
inline constexpr int32_t kEntryWords = 5;

// The global copy of the ATTREC record of the entry that ATTFND found last; cleared by
// every ATTFND.
struct AttCur {
  std::array<int32_t, kEntryWords> words{};
};

// The entry number of the first live entry (TYPE, ID); 0 when there is none.
int32_t attributeEntry(int32_t type, int32_t id);

// Forgets the index of named array 15; the next search reads the list afresh. Whoever
// rewrites entries of array 15 in place calls it, or the index answers stale entries.
void attributeListChanged();

// The MODE of the attribute routines ATTFND, ATTVAL, ATTVLR, ATTVLI and ATVAL1 (entnam.h),
// a word of its own beside their entry types and ids: Read and Write, the direction of a
// record transfer (recordio.h); ATTFND also takes ByLabel (2) and Delete (-2), the value
// routines Count (2), so it is more than a direction. What each does, and what another
// value does, is told with each routine.
enum class AttributeMode : int32_t {
  Read = static_cast<int32_t>(RecordIo::Read),
  Write = static_cast<int32_t>(RecordIo::Write),
  ByLabel = 2,
  Count = 2,
  Delete = -2
};

// Finds, creates, shrinks or deletes entry (TYPE, ID); RVAL is its label, COUNT its value
// count. MODE 2, or ID 0, finds by label (the first label record equal to RVAL, found only
// when its entry has TYPE; MODE 2 also sets ID); other modes by key. Found: MODE -2
// deletes; MODE -1 lowers the count to COUNT (when positive) and writes RVAL as the label
// unless the label's first word is blank, but a COUNT above the stored one posts the
// internal error 13 (which dumps the database) and changes nothing; other modes answer
// RVAL and COUNT. Not found: MODE -1 with a positive COUNT appends a new entry with fresh
// value space; otherwise COUNT = 0.
void ATTFND(AttributeMode mode, std::span<int32_t, 2> rval, int32_t type, int32_t& id,
            int32_t& count);

// Moves values of entry (TYPE, ID): MODE -1 writes, MODE 2 answers the stored count in
// COUNT, any other MODE reads. A read moves positions START..START+COUNT-1 clipped into
// 1..c (c the stored count); a write moves only the positions within 1..c. TYPE below 0
// moves through IBUF, any other TYPE through RBUF; never more than the buffer holds. No
// entry, or one whose values lie outside the value store: COUNT = 0. STAT is 0.
void ATTVAL(AttributeMode mode, int32_t type, int32_t id, int32_t start, int32_t& count,
            std::span<int32_t> ibuf, std::span<float> rbuf, int32_t& stat);
// ATTVAL with the caller's REAL or INTEGER buffer, the other one empty.
void ATTVLR(AttributeMode mode, int32_t type, int32_t id, int32_t start, int32_t& count,
            std::span<float> rbuf);
void ATTVLI(AttributeMode mode, int32_t type, int32_t id, int32_t start, int32_t& count,
            std::span<int32_t> ibuf);

// The attributes of element ID (its type -10 entry): V1, V2, the material REF4 and the
// property REF3 (0 when they have no entry of type 4 or 3), and its N REAL values. STAT 0;
// 1 no entry; 2 N below 1, or values outside the value store; 4 N above MAXN or above
// what VALUES holds.
void ATTELM(int32_t id, int32_t maxn, std::span<int32_t, 2> rval, int32_t& v1, int32_t& v2,
            int32_t& ref4, int32_t& ref3, int32_t& n, std::span<float> values,
            int32_t& stat);

// The term records of equation head ID (type 5, values 1 and 5 being 8 and 2): the
// records i in 1..MODCNT word 51 whose values 1 and 5 are 8 and 1 and whose value 6 names
// an entry labelled as ID. STAT 0; 1 no head; 3 no term; 9 more terms than MAXL (or than
// LIST holds), the first ones in LIST.
void EQTERM(int32_t id, std::span<int32_t> list, int32_t maxl, int32_t& nlist, int32_t& stat);

// Write stores the seven-word record of handle word 13 (REC7A) or 14 (REC7B) as A1, B1,
// A2, B2, A3, B3, A4; Read fetches the arguments back (all 0 while the array holds fewer
// than seven records).
void REC7A(RecordIo direction, int32_t& a1, int32_t& a2, int32_t& a3, int32_t& a4, int32_t& b1,
           int32_t& b2, int32_t& b3);
void REC7B(RecordIo direction, int32_t& a1, int32_t& a2, int32_t& a3, int32_t& a4, int32_t& b1,
           int32_t& b2, int32_t& b3);

// MODE 1 asks the material (ITMNAM) or property (ITMNA2) descriptor dispatch at level 0
// for analysis program CODE and answers its ANSWER in OUT; any other MODE answers word 1
// of the seven-word record of handle word 13 or 14, or 0 while that array is empty.
void ITMNAM(int32_t mode, int32_t code, int32_t& out);
void ITMNA2(int32_t mode, int32_t code, int32_t& out);

}  // namespace kvr
