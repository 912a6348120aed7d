// installModelQueryHooks: puts this floor's entries into the table that the model database
// declares for reaching up to it (gDscDsp). The reading road runs it when it starts
// (USTRT2), after installSharedHooks; the writing road goes without it. A test of a floor
// above this one runs it in its fixture.
#pragma once

namespace kvr {

void installModelQueryHooks();

}  // namespace kvr
