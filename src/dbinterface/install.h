// installDbInterfaceHooks: puts this floor's entry into the table that the model database
// declares for reaching up to it (the database notices). The library's entry runs it once
// in a process (installLibraryHooks); a test of a floor above this one runs it in its
// fixture.
#pragma once

namespace kvr {

void installDbInterfaceHooks();

}  // namespace kvr
