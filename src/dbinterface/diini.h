// SPDX-License-Identifier: MIT
// The start of the writing road: DIINI stores the host's choices, prints its banner,
// clears the whole state of the road and runs the system start-up; DIDBI then marks the
// database side ready for the dataset headers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/hostcb.h"

namespace kvr {

// Starts the writing road. LUOPT: 1 database only, 2 neutral text file only, 3 both.
// LUDB8 and LUDB7 are the units of the data and index files, LUNEU that of the neutral
// text file, IUNITS(1..ITFNUM) the temporary units (1 to 10 of them), IKEEP is stored and
// never read, NFORM the neutral number format (5: I5 and E12.5, 10: I10 and E12.5, any
// other value I10 and E14.7), LUMSG1 and LUMSG2 the message units (99 none), IPGSIZ the
// database page size (2040, 4080, 8160, 16320 or 32640 words).
//
// The message units, the file units, IKEEP and the number format are stored first, in
// every call; LUOPT and ITFNUM only when they are valid, so that no later routine runs
// past the ten per-unit tables or writes nothing while it answers 0. The banner and the
// number-format line are printed before any check. IERR: 0 started; 11 already started
// (only the stored values changed); 12 LUOPT, 13 ITFNUM, 25 IPGSIZ invalid (nothing else
// changed). Every call resets the message counts of all units. A road that a stop ended
// (roadstop.h) counts as not started: it starts again.
//
// Once started: the state of every unit and of the model is cleared, the element-type
// table is built, the temporary channels are reset and each temporary unit that is open
// is rewound (a unit restarted after a stop begins an empty stream), the level flags of
// the database session are set and the system start-up runs (the tables of the floors
// below were filled once, by installLibraryHooks). Unless only the neutral text file is
// written, the page size and the database units are installed, each floor's start words
// are set (the runtime's, the model database's, the plot output's) and the console output
// is opened.
void DIINI(int32_t luopt, int32_t ludb8, int32_t ludb7, int32_t luneu,
           std::span<const int32_t> iunits, int32_t itfnum, int32_t ikeep, int32_t nform,
           int32_t lumsg1, int32_t lumsg2, int32_t ipgsiz, int32_t& ierr);

// A notice of the database routines (a lock taken over, a load-case list put right): an
// information line of the writing road, in its message file, under the name of the open.
// False, and nothing written, when no run of the road is open: the line is then the
// message unit's (modeldb/dbevent.h).
bool databaseNotice(std::string_view text, std::string_view name, int32_t number);

// The lines of the line writers and the settings lookup (the model database's messages,
// the display build's error lines, a settings file skipped) while a run is open: free
// information lines on the message units, the host's standard output untouched; answers
// false (the console takes the line) when no run is open. A line longer than a message
// line is written whole, uncounted.
bool roadConsoleLine(std::string_view text);

// The writing road's entry in gLineHooks (runtime/hostcb.h): a notice to databaseNotice,
// a free line to roadConsoleLine.
bool roadLine(const OutLine& line);

// Marks the database ready for dataset headers: the model-active flag 0, the
// database-ready flag 1. OPENED becomes 1 and IERR 0; after a stop ended the road's run,
// IERR is the stop's code and nothing changes.
void DIDBI(int32_t& opened, int32_t& ierr);

}  // namespace kvr
