// SPDX-License-Identifier: MIT
#include "platform/fsys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fstream>
#include <limits>
#include <string_view>

namespace kvr::os {

bool canAccess(const std::string& path, AccessWant want) {
  int mode = want == AccessWant::Write ? W_OK : want == AccessWant::Read ? R_OK : F_OK;
  return access(path.c_str(), mode) == 0;
}

bool currentDirectory(std::string& dir) {
  char buf[kMaxCwd + 1];
  if (getcwd(buf, sizeof buf) == nullptr) return false;
  dir = buf;
  return true;
}

bool changeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool fileStatus(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  status.size = static_cast<int64_t>(st.st_size);
  status.modified = static_cast<int64_t>(st.st_mtime);
  status.isDirectory = S_ISDIR(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  return true;
}

namespace {

std::string directoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace {

void (*gTrustedReadHook)(int stage) = nullptr;

// Closes a descriptor at the end of its scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int d) : fd(d) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Why the file (or directory, WHAT) of ST could have been written by another user than
// SELF; empty when it could not.
std::string writableByOthers(const struct stat& st, uid_t self, const char* what) {
  if ((st.st_mode & S_IWOTH) != 0) return std::string(what) + " is writable by others";
  if ((st.st_mode & S_IWGRP) != 0) return std::string(what) + " is writable by its group";
  if (st.st_uid != self && st.st_uid != 0) return std::string(what) + " is owned by another user";
  return {};
}

}  // namespace

TrustedRead readTrustedFile(const std::string& path, std::string& content, std::string& why) {
  content.clear();
  why.clear();
  const std::string::size_type slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const Descriptor dir(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return TrustedRead::Missing;
  if (gTrustedReadHook != nullptr) gTrustedReadHook(1);
  // A FIFO at the name must not hold the open up: no delay, and no such file is read.
  const Descriptor file(
      ::openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.fd < 0) {
    if (errno != ELOOP) return TrustedRead::Missing;
    why = "the file is a symbolic link";
    return TrustedRead::Skipped;
  }
  if (gTrustedReadHook != nullptr) gTrustedReadHook(2);
  struct stat fileStat {};
  struct stat dirStat {};
  if (::fstat(file.fd, &fileStat) != 0 || ::fstat(dir.fd, &dirStat) != 0) return TrustedRead::ReadError;
  if (!S_ISREG(fileStat.st_mode)) {
    why = "the file is not a regular file";
    return TrustedRead::Skipped;
  }
  const uid_t self = ::geteuid();
  why = writableByOthers(fileStat, self, "the file");
  if (why.empty()) why = writableByOthers(dirStat, self, "its directory");
  if (!why.empty()) return TrustedRead::Skipped;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n == 0) return TrustedRead::Read;
    if (n < 0) {
      if (errno == EINTR) continue;
      content.clear();
      return TrustedRead::ReadError;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
}

void setTrustedReadHook(void (*hook)(int stage)) { gTrustedReadHook = hook; }

namespace {

// The id of the mount through which FD's file was opened (the "mnt_id" line of
// /proc/self/fdinfo); -1 where it cannot be read.
long mountIdOf(int fd) {
  std::ifstream in("/proc/self/fdinfo/" + std::to_string(fd));
  std::string key;
  while (in >> key) {
    long id = -1;
    if (key == "mnt_id:") return in >> id ? id : -1;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return -1;
}

}  // namespace

bool mountedAlone(int fd) {
  struct statx st {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE, &st) == 0 &&
      (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
  // The folder it shows in, by the name the kernel keeps for the open file.
  std::array<char, PATH_MAX> link{};
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link.data(), link.size() - 1);
  if (n <= 0 || link[0] != '/') return false;
  const std::string shownIn = directoryOf(std::string(link.data(), static_cast<size_t>(n)));
  const Descriptor folder(::open(shownIn.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return false;
  const long file = mountIdOf(fd);
  const long dir = mountIdOf(folder.fd);
  return file >= 0 && dir >= 0 && file != dir;
}

bool syncDirectoryOf(const std::string& path) {
  const std::string dir = directoryOf(path);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc = 0;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  const int e = errno;
  ::close(fd);
  if (rc == 0 || e == EINVAL) return true;
  errno = e;
  return false;
}

namespace {

// A field of a line of the mount table as the kernel writes it, its blanks, tabs, newlines
// and backslashes as octal escapes ("\\040"), read back.
std::string unescaped(std::string_view field) {
  std::string text;
  for (size_t k = 0; k < field.size(); ++k) {
    if (field[k] == '\\' && k + 3 < field.size() && field[k + 1] >= '0' && field[k + 1] <= '3') {
      text += static_cast<char>((field[k + 1] - '0') * 64 + (field[k + 2] - '0') * 8 +
                                (field[k + 3] - '0'));
      k += 3;
    } else {
      text += field[k];
    }
  }
  return text;
}

}  // namespace

std::vector<Mount> mountTable() {
  std::vector<Mount> mounts;
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  // "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [TAGS...] - TYPE SOURCE SUPER-OPTIONS"
  while (std::getline(in, line)) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (std::string_view::size_type blank = rest.find(' '); blank != std::string_view::npos;
         blank = rest.find(' ')) {
      fields.push_back(rest.substr(0, blank));
      rest.remove_prefix(blank + 1);
    }
    fields.push_back(rest);
    const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
    if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4) continue;
    mounts.push_back(
        {unescaped(fields[3]), unescaped(fields[4]), unescaped(dash[1]), unescaped(dash[2]),
         unescaped(dash[3])});
  }
  return mounts;
}

}  // namespace kvr::os
