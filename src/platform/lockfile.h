// The write lock of a file where the file system refuses record locks (fcntl answers
// EINVAL, ENOSYS, ENOLCK or EOPNOTSUPP, as some cluster file systems do): a lock file
// beside it, "<file>.lock", made with O_EXCL (which such file systems keep atomic) and
// holding "pid host start" of its holder, the start being the process's start time, so
// that a process id used again is not taken for the holder. FileLock (unitio.h) falls back
// on it.
//
// A lock file whose holder is gone from this machine (no such process, or another
// process under its id) is taken over; one left empty (a holder that died between making
// it and writing it) after kStaleSeconds. A takeover runs under a second O_EXCL file,
// "<file>.lock.break", so that of two processes that found the same dead holder only one
// removes its file. A holder on another machine cannot be asked whether it lives: its
// lock holds until it lets it go or the file is removed by hand.
#pragma once

#include <cstdint>
#include <string>

namespace kvr::io {

inline constexpr int kStaleSeconds = 10;

// True for the errno with which fcntl says that the file system has no record locks.
bool locksRefused(int error);

// The lock file of the file PATH.
std::string lockFileOf(const std::string& path);

// Takes the lock file LOCKFILE: kIosOk taken, kIosLocked when a live holder keeps it (or
// another process is taking over a dead one's), kIosOpenError when it cannot be made
// (a directory this process may not write).
int32_t takeLockFile(const std::string& lockFile);

// Removes LOCKFILE when it names this process as its holder.
void releaseLockFile(const std::string& lockFile);

}  // namespace kvr::io
