// installLibraryHooks: fills, once in a process, the tables through which the floors below
// the plot output reach up to the floors both roads share (installSharedHooks). Every
// exported routine runs it before its body (forwardCall); later calls cost one test. The
// entries of each road's own floor go in when that road starts (DIINI, USTRT2); this is
// the one place the shared floors' entries go in.
#pragma once

namespace kvr {

void installLibraryHooks();

}  // namespace kvr
