// SPDX-License-Identifier: MIT
// The writing road after a stop inside one of its exported routines.
//
// What ends a standalone run (a page transfer the disk refused, a page outside its file,
// an index chain that leads to a page of another class, a named array that cannot be read
// or grown) unwinds, inside a host's call, to the export that was called (hostcall.h).
// writingRoadStop is the road's clean-up there. It puts the run's state right as the
// orderly end of a run would, and the call answers its code:
//  - the database closed by DBCLOS; should that close stop in its turn (the disk still
//    refuses), the database is dropped without writing (dropDatabase): no loop, no second
//    clean-up. This process's lock is released when the disk takes that one write;
//  - the road's named arrays released, every unit's error flag 2, no display build due;
//  - one line on the message units naming what failed: the code, the routine that
//    stopped and the cause it noted (the OS error text, the file, the page, record or
//    array); for memory that ran out where no routine noted a cause, the code's error
//    line under the routine of the export called, its value "OUT OF MEMORY";
//  - the road stopped: DIDBI, DIHED2, every record routine, DILIM and DIERR answer the
//    same code, without a line, until DIINI starts the road again; DISTP answers it and
//    ends the session. A run whose lock another writer took over (272) is not stopped so:
//    nothing of it was written since, and its units are blocked as a 272 blocks them,
//    until DIERR level 2 clears them for another model.
// The code: 299 for a database transfer (the line names PAGRD or PAGWR), 298 for every
// other stop (KVR_IERR_NOT_DETECTED and KVR_IERR_RUN_STOPPED of kvr7dbio.h). Nothing is
// deleted: a model whose write failed keeps its files as the disk last took them.
#pragma once

#include <cstdint>

#include "platform/stop.h"

namespace kvr {

// The clean-up of the road's exports (a StopRecovery): answers the code of the stop. The
// clean-up of DISTP's own export, which ends the session after it, is writingRoadEnd
// (distp.h), one floor of files above this one.
int32_t writingRoadStop(const GuestStop& stop);

// The same clean-up for a stop inside the end of a run that a stop had ended already (its
// DISTP, the host's end): no second line, since the run's one line was written when it
// stopped; answers that first stop's code.
int32_t stoppedRoadStop(const GuestStop& stop);

// True when a stop ended the road's run: IERR receives its code.
bool refusedAfterStop(int32_t& ierr);

}  // namespace kvr
