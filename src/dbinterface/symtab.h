// SPDX-License-Identifier: MIT
// The symbol-set loader over the block SYMTAB (symset.h).
//
// DIPSY loads the symbol sets of a model (key 53) into dataset type 53: per set it fills
// SYMTAB from the stream's texts and packs it with SYMLST into a page built in area 3 of
// LDPAGE. From word 39 a page holds a sequence of sets, each a link word followed by its
// packed block; the link word holds the page position of the word after the block, where
// the next link word or the terminating 0 stands; a link word of -39 continues the
// sequence at word 39 of the next page. Word 5 of a page is the position of its
// terminating word (of the -39 link word on a page that continues).
//
// Stream records: the set header (19 words: tag -1, set name 8 codes, attribute name 8
// codes, definition count g, the header word) and g definitions (65 words: tag -2, shape
// 8 codes, state 3, first comparison 7, value 1, conjunction 3, second comparison 7,
// value 2, colour 8, size mode 6, description 20). Only the first 18 definitions of a set
// are used; a definition that names a user shape when ten are held is read and ignored.
// Reports: 267 under "DILIM " when dataset 53 is already recorded, 268 under "DILIM "
// when a set does not fit a page, 299 under "DIPSY " with location 9200 for a record with
// the wrong tag, 225 under "DILIM " with the unit for a failed read.
#pragma once

#include <cstdint>
#include <span>

#include "dbinterface/symset.h"

namespace kvr {

inline constexpr int32_t kSymbolSetDataset = 53;

// The symbol-set loader. LASTTAG receives the tag of each record read.
void DIPSY(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t& lastTag, int32_t& ierr);

}  // namespace kvr
