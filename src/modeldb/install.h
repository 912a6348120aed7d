// SPDX-License-Identifier: MIT
// installModelDbHooks: puts this floor's entries into the tables that the floors below it
// declare for reaching up to it. installSharedHooks runs it, once in a process, before the
// first call goes down; a test of a floor above this one runs it in its fixture.
#pragma once

namespace kvr {

void installModelDbHooks();

}  // namespace kvr
