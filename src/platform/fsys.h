// SPDX-License-Identifier: MIT
// File-system queries: access rights, the current directory, file status and the mount table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvr::os {

// The current directory is read into a buffer of this many characters (its NUL not
// counted); a longer directory cannot be read.
inline constexpr size_t kMaxCwd = 255;

enum class AccessWant { Exists, Read, Write };

// True when PATH exists (Exists) or the process may read or write it.
bool canAccess(const std::string& path, AccessWant want);

// The current directory; false (DIR untouched) when it cannot be read or is longer
// than kMaxCwd characters.
bool currentDirectory(std::string& dir);

// Makes PATH the current directory; false when it cannot.
bool changeDirectory(const std::string& path);

struct FileStatus {
  int64_t size = 0;           // bytes
  int64_t modified = 0;       // seconds since 1970-01-01 00:00 UTC
  bool isDirectory = false;
  bool isRegular = false;
};

// The status of PATH (symbolic links followed); false when it cannot be had.
bool fileStatus(const std::string& path, FileStatus& status);

// How readTrustedFile found its file.
enum class TrustedRead { Missing, Skipped, Read, ReadError };

// Reads the whole file PATH into CONTENT when no other user than this process's could
// have written it, judged on what is read: the directory that holds PATH is opened, the
// file opened in it without following a symbolic link at its name, and the owner and mode
// of both are taken from the open descriptors (fstat), the content read through the same
// one. Missing: no such file or directory (or one that cannot be opened); Skipped, with
// WHY saying which for a message: the name is a symbolic link or no regular file, or the
// file or its directory is writable by its group or by others, or owned by another user
// than this process's (effective) user and root; ReadError: the read failed.
TrustedRead readTrustedFile(const std::string& path, std::string& content, std::string& why);

// Test seam: HOOK is called with 1 once the directory is open and with 2 once the file is
// open, before either is looked at; nullptr removes it.
void setTrustedReadHook(void (*hook)(int stage));

// Forces the directory that holds the file PATH to the disk, so that a file created in it
// is still found after a crash. True when forced, or when the file system has no such
// force for directories (EINVAL); false, with errno, when the directory cannot be opened
// or the force fails.
bool syncDirectoryOf(const std::string& path);

// True when the file open on FD is the root of a mount of its own: a bind mount of that
// one file onto another file (as a container is given single files of the machine's), so
// that the folder it shows in is not its own. Asked of the open file itself (statx), or
// where the kernel does not tell that (before Linux 5.8), its mount held against the one
// of the folder it shows in (/proc/self/fdinfo); false where neither can be read.
bool mountedAlone(int fd);

// One mount of this process's mount table (/proc/self/mountinfo), the escapes of its
// fields ("\\040" for a blank) read back.
struct Mount {
  std::string root;     // the directory of its file system that is mounted there
  std::string point;    // where it is mounted, as this process names it
  std::string type;     // the file system's type ("proc", "ext4", ...)
  std::string source;   // what it is mounted from ("/dev/vda", "proc", ...)
  std::string options;  // the file system's own options ("rw,hidepid=invisible")
};

// The mounts of this process's mount table, in its order (a later one at the same point is
// mounted over an earlier one); empty when the table cannot be read.
std::vector<Mount> mountTable();

}  // namespace kvr::os
