// SPDX-License-Identifier: MIT
// Whose query session it is. The exports are entered by one thread at a time
// (serialiseCall, platform/stop.h), and a session belongs to the thread whose USTRT2
// opened it, as a run of the writing road belongs to the thread that opened it: a query
// from another thread is refused and reads nothing, and another thread's USTRT2 is
// refused while the session's thread lives. The session has no end of its own: it lasts
// until its thread's next USTRT2, until its thread ends (then any thread may start the
// next one, and until then no query is answered), or until a run of the writing road
// opens, which takes the store over (then no query is answered until the next USTRT2).
#pragma once

namespace kvr {

// True when a session is open that is not this thread's: another thread's, or one whose
// thread has ended or that a writing run ended. A query is then refused.
bool sessionOfAnotherThread();

// True when a session is open whose thread lives and is not this one: a USTRT2 is then
// refused.
bool sessionHeldByAnotherThread();

// After a USTRT2 of this thread: the session it left (HELD: a model stays loaded) is this
// thread's; without one, none is open.
void settleSessionOwner(bool held);

// A run of the writing road opened: the session open, if any, is over.
void endSessionForRun();

// True when the session opened last is over (its thread ended, or a run took the store
// over) and no USTRT2 has come since.
bool sessionEnded();

}  // namespace kvr
