// SPDX-License-Identifier: MIT
// Page 1 of a model database's two files, its header page, as the open, the create and
// the hold read and write it. The page head (words 1-3), the page size (word 4), the
// next-page word and the free-page head (words 6 and 7) are the page layer's, on page 1
// of every paged file (dbpage.h: kPageSizeWord, kNextPageWord, kFreeHeadWord, kHeaderPage).
#pragma once

#include <cstdint>

namespace kvr {

// Index page 1 (100 words; words not listed are 0). Words 2-4 are the page head (page 1,
// class 101, page size 100); words 6 and 7 keep the file's next-page word and free-page
// head.
inline constexpr int32_t kIndexHeaderClass = 101;
inline constexpr int32_t kKindWord = 8;       // the database kind, always 2
inline constexpr int32_t kTypeCodeWord = 9;   // type code of the database, 5000..5006
inline constexpr int32_t kConstantWord = 10;  // the constant 5000
inline constexpr int32_t kReleaseWord = 11;   // the release number
inline constexpr int32_t kCreatedWord = 12;   // 12-17: day, month, year, hour, minute, second
inline constexpr int32_t kLockWord = 18;      // write-lock holder's process id, 0 = free

// Data page 1 (one data page; words not listed are 0): page head (page 1, class 2), the
// data page size in word 4 (0 in databases that do not record it), next-page word and
// free-page head in words 6 and 7, then words 9 to 17 as on index page 1.
inline constexpr int32_t kDataHeaderClass = 2;

inline constexpr int32_t kDatabaseKind = 2;
inline constexpr int32_t kFirstTypeCode = 5000;
inline constexpr int32_t kLastTypeCode = 5006;
inline constexpr int32_t kNewTypeCode = 5006;  // written into new databases

}  // namespace kvr
