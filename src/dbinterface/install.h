// SPDX-License-Identifier: MIT
// installDbInterfaceHooks: puts this floor's entries into the tables that the floors below
// it declare for reaching up to it (the database notices, the highest numbers written).
// The library's entry runs it once in a process (installLibraryHooks); a test of a floor
// above this one runs it in its fixture.
#pragma once

namespace kvr {

void installDbInterfaceHooks();

}  // namespace kvr
