// installModelQueryHooks: puts this floor's entries into the tables that the floors below
// it declare for reaching up to it (the model database's gDscDsp, the geometry kernel's
// gGeoDsp). The reading road runs it when it starts (USTRT2); the writing road goes
// without it. A test of a floor above this one runs it in its fixture.
#pragma once

namespace kvr {

void installModelQueryHooks();

}  // namespace kvr
