// SPDX-License-Identifier: MIT
// What the write lock reads of /proc, and of this process's own standing: a process's
// state and start, its id in its own PID namespace, what it has open of a file, whether
// /proc lists every process to this one, this process's PID namespace and what it may
// trace, and the clock a file's time is held against a process's start with. None of it
// knows of the lock's lines or the model's word: lockfile.h and lockword.h judge them from
// these facts.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

namespace kvr::io {

// What /proc/PID/stat tells every user of process PID, in one read: its state ('R', 'S',
// 'Z' for one that has ended and is not yet reaped, ...), whether it is a thread of the
// kernel (which holds no file of a user's), and its start in clock ticks since the boot.
// READ false (the rest as here) when the file cannot be read.
struct ProcessStat {
  bool read = false;
  char state = '?';
  bool kernelThread = false;
  long long startTicks = -1;
};
ProcessStat processStat(long pid);

// The start of process PID in clock ticks since the boot (field 22 of /proc/PID/stat); -1
// when it cannot be read.
long long processStartTicks(long pid);

// The state of process PID (field 3 of /proc/PID/stat); '?' when it cannot be read.
char processState(long pid);

// True when a process of the id PID runs, as this process sees it: one that has ended and
// is not yet reaped does not.
bool processRuns(long pid);

// True when no process of this PID namespace has the id PID.
bool processGone(long pid);

// How a file's time is held against the start of a process (startedAfter): the instant of
// this boot by this machine's clock, and how far the file's time may lie before the write
// that set it.
struct WriteClock {
  long long bootNanoseconds = -1;  // CLOCK_REALTIME less CLOCK_BOOTTIME, read now
  long long graceNanoseconds = 0;
};
// The clock of the file open on FD: a file system of this machine stamps its files from
// the kernel's coarse clock, up to one of its ticks behind the write (the grace is that
// tick, as clock_getres tells it); any other (a file server's, whose clock may run behind
// this machine's) is given kServerClockGrace.
WriteClock writeClockOf(int fd);
inline constexpr long long kServerClockGrace = 2'000'000'000;

// True when process PID certainly started after WRITTEN (a file's time), so that it cannot
// be the process that wrote then. Its start, in whole ticks, is never later than it really
// was; the file's time may lie up to CLOCK's grace before the write: the process started
// after the write where its start lies beyond the file's time and the grace. A clock set
// back since the write makes a later process look earlier (refused in doubt, never
// admitted); one set forward by more than the time between the two would do the reverse.
bool startedAfter(long pid, const timespec& written, const WriteClock& clock);
// The same of a process whose start, in clock ticks since the boot, is START_TICKS (-1
// unknown: false).
bool startedAfterTicks(long long startTicks, const timespec& written, const WriteClock& clock);

// How /proc/PID/ns/pid names the machine's first PID namespace, whose number is fixed.
inline constexpr char kFirstPidNamespaceName[] = "pid:[4026531836]";

// The number of this process's PID namespace (the inode of /proc/self/ns/pid); 0 when it
// cannot be read.
unsigned long long pidNamespaceNumber();

// True when this process runs in the machine's first PID namespace, where every process
// of the machine has an id (a container's own processes included).
bool inFirstPidNamespace();

// True when /proc lists every process of this PID namespace to this process: it is this
// namespace's own (its "self" is this process), and it hides none (it is not mounted with
// hidepid, or this process is of its group gid=, or may trace every process: root). A
// /proc whose mount cannot be read is taken to hide: a process not listed is no evidence
// that none has its id.
bool procListsEveryProcess();

// True when this process may read what /proc holds of every other (root).
bool mayTraceAny();

// The id of process PID (as this process sees it) in its own PID namespace: the last field
// of the NSpid line of its status. 0 when it has ended, -1 when it cannot be read. DEPTH,
// where given, the number of its ids: 1 for a process of this process's own PID namespace.
long processOwnId(long pid, int* depth = nullptr);

// What can be seen of the open files of a process.
enum class OpenFiles {
  Open,     // it has the file open
  NotOpen,  // it has the file nowhere open
  Unseen,   // its open files may not be read from here (another user's)
};

// What process PID has open of FILE: WRITING, whether one of its descriptors of the file
// is open for writing.
struct Opened {
  OpenFiles file = OpenFiles::NotOpen;
  bool writing = false;
  bool gone = false;  // ended meanwhile
};
Opened openedBy(long pid, const struct stat& file);

// What process PID (as this process sees it) has open of the file of DEVICE and INODE: one
// of its descriptors names it, or none does, or they may not be read from here. A process
// that has ended has it nowhere open.
OpenFiles fileOpenIn(long pid, unsigned long long device, unsigned long long inode);

}  // namespace kvr::io
