#include "common/file_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace brix {

#if defined(__linux__) && defined(O_TMPFILE)

int OpenUnnamedFile(const std::string& directory) {
  // The name is given through /proc (linkat with AT_EMPTY_PATH needs a
  // privilege): without it the file could never be named.
  static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
  if (!procMounted) {
    errno = ENOTSUP;
    return -1;
  }
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // Kernels and file systems without O_TMPFILE answer with one of these.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) errno = ENOTSUP;
  return fd;
}

int LinkUnnamedFile(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int SyncFileSystem(int fd) { return ::syncfs(fd) == 0 ? 0 : errno; }

#else

int OpenUnnamedFile(const std::string&) {
  errno = ENOTSUP;
  return -1;
}

int LinkUnnamedFile(int, const std::string&) { return ENOTSUP; }

int SyncFileSystem(int) { return ENOTSUP; }

#endif

}  // namespace brix
