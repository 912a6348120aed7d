// SPDX-License-Identifier: MIT
// The raw transfer of the database page layer, beneath the pages (dbpage.h) and the held
// pages (heldpages.h): records of a direct-access unit read and written, a failed transfer
// answered by the dialogue of RANDIO (the held pages' gathered writes go through it too),
// and the reads of pages told to the page read observer. Both call it; it calls neither.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "modeldb/recordio.h"

namespace kvr {

// The code a stop of the model database notes for a page or a file that could not be
// read, written or forced to the disk: what the writing road answers for it.
inline constexpr int32_t kTransferFailedCode = 299;

// Transfers SIZE words (a negative size counts as 0; at most BUFFER's capacity) between
// BUFFER and record PAGE of the direct-access unit UNIT in DIRECTION. A failed transfer
// writes the " !RANDIO Error:" line to the log file; inside a call of an exported routine
// it then notes its cause and stops at once. Outside one it asks Abort/Retry: Retry
// repeats the transfer, Abort asks for confirmation, and a confirmed Abort ends the run (a
// cancelled one asks Abort/Retry again). Answers the status of the transfer that ended it:
// 0, or -1 for a read past the end (the words zero-filled).
int32_t RANDIO(std::span<int32_t> buffer, int32_t page, int32_t size, RecordIo direction,
               int32_t unit);

// Called with (class, page) by every PAGRD before its transfer, so that tests can count
// the pages a walk reads; an empty function removes it.
using PageReadObserver = std::function<void(int32_t cls, int32_t page)>;
void setPageReadObserver(PageReadObserver observer);

}  // namespace kvr
