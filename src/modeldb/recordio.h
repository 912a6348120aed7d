// SPDX-License-Identifier: MIT
// The direction of a transfer between a caller's buffer and the model database, one type
// at every call: the records of a named array (ARRIO, NAWORD, RECIO, ARRREA, ARRREC, the
// answer store's ANSACC, PAGXFR's page buffer) and the pages and records of the database
// files and the pseudo-units (RANDIO, PAGDSP). Read copies into the caller's buffer, Write
// from it. The values are the MODE words the record routines take in the model
// database's record layouts; the attribute routines' AttributeMode (attlst.h) takes its
// Read and Write from them.
#pragma once

#include <cstdint>

namespace kvr {

enum class RecordIo : int32_t { Read = 1, Write = -1 };

}  // namespace kvr
