// installModelQueryHooks: puts this floor's entry into the table that the model database
// declares for reaching up to it (gChainHooks). The reading road runs it when it starts
// (USTRT2); the writing road goes without it. A test of a floor above this one runs it in
// its fixture.
#pragma once

namespace kvr {

void installModelQueryHooks();

}  // namespace kvr
