// installDbInterfaceHooks: puts this floor's entries into the tables that the floors below
// it declare for reaching up to it (the database notices, the highest numbers written).
// The writing road runs it when it starts (DIINI); the reading road goes without it. A test of a floor above this one runs it in its fixture.
#pragma once

namespace kvr {

void installDbInterfaceHooks();

}  // namespace kvr
