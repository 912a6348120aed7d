#include "platform/fsys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

bool writableByOthers(const std::string& path, std::string& why) {
  why.clear();
  struct stat file {};
  struct stat dir {};
  if (::stat(path.c_str(), &file) != 0 || ::stat(directoryOf(path).c_str(), &dir) != 0) {
    return false;
  }
  const uid_t self = ::geteuid();
  const auto foreignOwner = [self](const struct stat& st) { return st.st_uid != self && st.st_uid != 0; };
  if ((file.st_mode & S_IWOTH) != 0) {
    why = "the file is writable by others";
  } else if (foreignOwner(file)) {
    why = "the file is owned by another user";
  } else if ((dir.st_mode & S_IWOTH) != 0) {
    why = "its directory is writable by others";
  } else if (foreignOwner(dir)) {
    why = "its directory is owned by another user";
  }
  return !why.empty();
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

}  // namespace kvr::os
