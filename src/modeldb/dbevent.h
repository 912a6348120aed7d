// SPDX-License-Identifier: MIT
// What happens to the open database that the routines working on it follow: the creates,
// opens and closes, counted, and the notices of the routines that put a database right.
// The load-case list (lcfind.h) keeps what it learnt of the open database while the count
// stays; the open (dbopen.h) counts and notes here, so that neither needs the other's
// names for it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvr {

// Counts the creates, opens and closes of a database in this process: what a reader keeps
// of the open database's records in memory holds while the count stays.
uint64_t databaseOpenings();

// One more create, open or close (FBCFIG, TLBOPN, DBCLOS, dropDatabase).
void countDatabaseOpening();

// A notice of the database routines (a lock taken over, a load-case list put right), one
// line: TEXT (at most 50 characters) with NAME, or with NUMBER when NAME is empty. It goes
// through the line writers' slot (gLineHooks, runtime/hostcb.h): the writing road's entry
// takes it into its message file while one of its runs is open; else it goes to the
// message unit (MSGWRT).
void dbNotice(std::string_view text, std::string_view name, int32_t number);

}  // namespace kvr
