/*
 * Wraps the system calls for a file that gets its name only after it is opened, for starting or
 * forcing writeback, and for the open-file limit. OpenUnnamedFile gives a descriptor that
 * LinkUnnamedFile later names. Where the calls are not built in, stubs report ENOTSUP, the same
 * code the Linux branch uses for a lack of support.
 */
#include "common/file_platform.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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
  // O_EXCL must stay out of these flags: with O_TMPFILE it forbids linking the file later.
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // Kernels and file systems without O_TMPFILE answer with one of these.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) errno = ENOTSUP;
  return fd;
}

int LinkUnnamedFile(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // AT_SYMLINK_FOLLOW links the file behind the /proc entry instead of the entry itself. linkat
  // replaces nothing: an existing path gives EEXIST.
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int SyncFileSystem(int fd) { return ::syncfs(fd) == 0 ? 0 : errno; }

// A length of 0 means up to the end of the file. This promises no durability, so the result is
// ignored.
void StartWriteback(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

#else

int OpenUnnamedFile(const std::string&) {
  errno = ENOTSUP;
  return -1;
}

int LinkUnnamedFile(int, const std::string&) { return ENOTSUP; }

int SyncFileSystem(int) { return ENOTSUP; }

void StartWriteback(int) {}

#endif

std::size_t OpenFileLimit() {
  static const std::size_t limit = [] {
    rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return std::size_t(256);
    const rlim_t wanted = files.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(files.rlim_max, 65536);
    // A soft limit of 1024 under a hard limit of 4096 becomes 4096; if raising fails, the old soft
    // limit is returned.
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < wanted) {
      rlimit raised{wanted, files.rlim_max};
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files.rlim_cur = wanted;
    }
    return files.rlim_cur == RLIM_INFINITY ? std::size_t(65536) : std::size_t(files.rlim_cur);
  }();
  return limit;
}

}  // namespace brix
