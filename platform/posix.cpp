// The platform layer on POSIX systems (Linux first: unnamed files, syncfs
// and writeback where the kernel has them).
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define BRIX_HAVE_OPENAT2 1
#ifndef SYS_openat2
#define SYS_openat2 437  // the same number on every architecture
#endif
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/watch.h"

namespace brix::platform {
namespace {

FileStatus StatusFrom(const struct stat& info) {
  FileStatus status;
  status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                : S_ISDIR(info.st_mode) ? FileKind::Directory
                                        : FileKind::Other;
  status.size = info.st_size < 0 ? UINT64_MAX : std::uint64_t(info.st_size);
  status.permissions = static_cast<int>(info.st_mode & 07777);
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  return status;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

}  // namespace

// Files.

File::~File() {
  if (native_ >= 0) ::close(native_);
}

File::File(File&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (native_ >= 0) ::close(native_);
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

int File::OpenForReading(const std::string& path, FileStatus& status) {
  Close();
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It is cleared
  // again for a regular file, whose reads then wait as usual.
  return Adopt(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), status);
}

int File::Adopt(int fd, FileStatus& status, bool blockAnyKind) {
  if (fd < 0) return errno;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (blockAnyKind || S_ISREG(info.st_mode)) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int error = errno;
      ::close(fd);
      return error;
    }
  }
  status = StatusFrom(info);
  native_ = fd;
  return 0;
}

namespace {

constexpr int kBeneathFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// The directories walked so far, the first one the folder: closed together.
class DirectoryChain {
public:
  explicit DirectoryChain(int base) : fds_{base} {}
  ~DirectoryChain() {
    for (int fd : fds_) ::close(fd);
  }
  DirectoryChain(const DirectoryChain&) = delete;
  DirectoryChain& operator=(const DirectoryChain&) = delete;
  int top() const { return fds_.back(); }
  bool atBase() const { return fds_.size() == 1; }
  void Push(int fd) { fds_.push_back(fd); }
  void Pop() {
    ::close(fds_.back());
    fds_.pop_back();
  }

private:
  std::vector<int> fds_;
};

// Puts the "/"-separated parts of text in front of parts, in order.
void PrependParts(const std::string& text, std::deque<std::string>& parts) {
  std::vector<std::string> split;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find('/', begin);
    split.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  parts.insert(parts.begin(), split.begin(), split.end());
}

// relative opened from the chain's folder component by component, as
// RESOLVE_BENEATH does: a descriptor, or -1 with errno set.
int WalkFrom(DirectoryChain& chain, const std::string& relative) {
  if (relative.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (relative.front() == '/') {
    errno = EXDEV;
    return -1;
  }
  std::deque<std::string> parts;
  PrependParts(relative, parts);
  int links = 0;
  while (!parts.empty()) {
    const std::string name = std::move(parts.front());
    parts.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (chain.atBase()) {
        errno = EXDEV;
        return -1;
      }
      chain.Pop();
      continue;
    }
    struct stat info;
    if (::fstatat(chain.top(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMaxLinks) {
        errno = ELOOP;
        return -1;
      }
      std::string target(std::size_t(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
      const ssize_t length = ::readlinkat(chain.top(), name.c_str(), target.data(), target.size());
      if (length < 0) return -1;
      if (std::size_t(length) == target.size()) {  // it grew meanwhile
        errno = ENAMETOOLONG;
        return -1;
      }
      target.resize(std::size_t(length));
      if (target.empty()) {
        errno = ENOENT;
        return -1;
      }
      if (target.front() == '/') {
        errno = EXDEV;
        return -1;
      }
      PrependParts(target, parts);
      continue;
    }
    // O_NOFOLLOW: a link put in its place since fstatat is refused, not followed.
    if (parts.empty()) return ::openat(chain.top(), name.c_str(), kBeneathFlags | O_NOFOLLOW);
    const int fd = ::openat(chain.top(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    chain.Push(fd);
  }
  // The name ends in a directory ("sub/", "sub/..").
  return ::openat(chain.top(), ".", kBeneathFlags);
}

// WalkFrom the folder base (taken over): a descriptor, or minus errno.
int WalkBeneath(int base, const std::string& relative) {
  DirectoryChain chain(base);
  const int fd = WalkFrom(chain, relative);
  return fd >= 0 ? fd : -errno;
}

int OpenFolder(const std::string& directory) {
  return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool KernelResolvesBeneath() {
#if defined(BRIX_HAVE_OPENAT2)
  // Asked once: ENOSYS on kernels before 5.6, EPERM where a filter forbids it.
  static const bool available = [] {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd >= 0) ::close(int(fd));
    return fd >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return available;
#else
  return false;
#endif
}

int File::OpenBeneath(const std::string& directory, const std::string& relative, FileStatus& status) {
#if defined(BRIX_HAVE_OPENAT2)
  if (KernelResolvesBeneath()) {
    Close();
    const int base = OpenFolder(directory);
    if (base < 0) return errno;
    open_how how{};
    how.flags = kBeneathFlags;
    // Links into /proc name files by what they are open as, not by a path:
    // never followed.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd =
        relative.empty() ? (errno = ENOENT, -1L) : ::syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how);
    const int error = errno;
    ::close(base);
    errno = error;
    return Adopt(int(fd), status);
  }
#endif
  return OpenBeneathByWalk(directory, relative, status);
}

int File::OpenBeneathByWalk(const std::string& directory, const std::string& relative, FileStatus& status) {
  Close();
  const int base = OpenFolder(directory);
  if (base < 0) return errno;
  const int fd = WalkBeneath(base, relative);
  return fd >= 0 ? Adopt(fd, status) : -fd;
}

int File::OpenExistingForWriting(const std::string& path, FileStatus& status) {
  Close();
  // O_NONBLOCK: opening a FIFO must not wait for a reader. It is cleared
  // again so that the writes wait as usual.
  return Adopt(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK), status, true);
}

int File::OpenForUpdate(const std::string& path) {
  Close();
  native_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return native_ >= 0 ? 0 : errno;
}

int File::CreateNew(const std::string& path) {
  Close();
  native_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return native_ >= 0 ? 0 : errno;
}

#if defined(__linux__) && defined(O_TMPFILE)

int File::CreateUnnamed(const std::string& directory) {
  Close();
  // The name is given through /proc (linkat with AT_EMPTY_PATH needs a
  // privilege): without it the file could never be named.
  static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
  if (!procMounted) return ENOTSUP;
  native_ = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (native_ >= 0) return 0;
  // Kernels and file systems without O_TMPFILE answer with one of these.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return ENOTSUP;
  return errno;
}

int File::LinkUnnamed(const std::string& path) const {
  const std::string self = "/proc/self/fd/" + std::to_string(native_);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int File::SyncFileSystem() const { return ::syncfs(native_) == 0 ? 0 : errno; }

void File::StartWriteback() const { ::sync_file_range(native_, 0, 0, SYNC_FILE_RANGE_WRITE); }

#else

int File::CreateUnnamed(const std::string&) {
  Close();
  return ENOTSUP;
}

int File::LinkUnnamed(const std::string&) const { return ENOTSUP; }

int File::SyncFileSystem() const { return ENOTSUP; }

void File::StartWriteback() const {}

#endif

int File::Status(FileStatus& status) const {
  struct stat info;
  if (::fstat(native_, &info) != 0) return errno;
  status = StatusFrom(info);
  return 0;
}

int File::ReadExactly(void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(native_, at + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return EIO;
    done += std::size_t(n);
  }
  return 0;
}

int File::ReadExactlyAt(void* data, std::size_t size, std::uint64_t offset) {
  char* at = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(native_, at + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return EIO;
    done += std::size_t(n);
  }
  return 0;
}

int File::ReadSome(void* data, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(native_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno ? errno : EIO;
    got = std::size_t(n);
    return 0;
  }
}

int File::WriteAll(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(native_, at + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += std::size_t(n);
  }
  return 0;
}

int File::SetPermissions(int permissions) {
  return ::fchmod(native_, static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

int File::Sync() { return ::fsync(native_) != 0 && errno != EINVAL ? errno : 0; }

int File::Close() {
  if (native_ < 0) return 0;
  const int result = ::close(native_);
  native_ = -1;
  return result == 0 ? 0 : errno;
}

int StatusOf(const std::string& path, FileStatus& status) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return errno;
  status = StatusFrom(info);
  return 0;
}

int ResolveLinks(const std::string& path, std::string& resolved) {
  std::string at = path;
  // As many links as the system follows in one path.
  for (int links = 0; links <= 40; ++links) {
    struct stat info;
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      resolved = at;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = at;
      return 0;
    }
    std::string target(std::size_t(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (std::size_t(length) == target.size()) return ENAMETOOLONG;  // it grew meanwhile
    target.resize(std::size_t(length));
    if (target.empty()) return ENOENT;
    const std::size_t slash = at.rfind('/');
    at = target.front() == '/' || slash == std::string::npos ? target : at.substr(0, slash + 1) + target;
  }
  return ELOOP;
}

int CheckWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

int RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

namespace {

// The real path of what path names, every link resolved; empty when none.
std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

int File::OpenWithin(const std::string& path, const std::string& folder, FileStatus& status) {
  if (const int error = OpenForReading(path, status); error != 0) return error;
  // The file's own real path, from what was opened where /proc tells it.
  std::string real;
  std::string link(4096, '\0');
  const std::string self = "/proc/self/fd/" + std::to_string(native_);
  const ssize_t length = ::readlink(self.c_str(), link.data(), link.size());
  if (length > 0 && std::size_t(length) < link.size() && link.front() == '/') {
    link.resize(std::size_t(length));
    real = std::move(link);
  } else {
    real = RealPath(path);
    struct stat named, opened;
    if (real.empty() || ::stat(real.c_str(), &named) != 0 || ::fstat(native_, &opened) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
      real.clear();
  }
  std::string within = RealPath(folder.empty() ? "." : folder);
  if (!within.empty() && within.back() != '/') within += '/';
  if (real.empty() || within.empty() || real.compare(0, within.size(), within) != 0) {
    Close();
    return EXDEV;
  }
  return 0;
}

// Directories.

namespace {

// Opens the directory at path for reading its entries; a link in its
// last component only where followLink says so. 0 or the errno value.
int OpenDirectory(const std::string& path, bool followLink, DirPtr& dir) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return errno;
  dir.reset(::fdopendir(fd));
  if (dir) return 0;
  const int error = errno;
  ::close(fd);
  return error;
}

}  // namespace

int ListDirectory(const std::string& path, bool followLink, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DirPtr dir;
  if (const int error = OpenDirectory(path, followLink, dir); error != 0) return error;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') continue;
    struct stat info;
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    DirectoryEntry listed{entry->d_name, StatusFrom(info)};
    // A link counts by what it points at when that is a regular file.
    if (S_ISLNK(info.st_mode)) {
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
        listed.status = StatusFrom(info);
      else listed.status.kind = FileKind::Other;
    }
    entries.push_back(std::move(listed));
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return 0;
}

int MakeParentDirectories(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return 0;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  return error.value();
}

int MakePrivateParentDirectories(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty() || parent == path) return 0;
  struct stat info;
  if (::stat(parent.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (const int error = MakePrivateParentDirectories(parent.string()); error != 0) return error;
  if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

bool IsWritableDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

std::string UserConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* homeVariable = std::getenv("HOME");
  std::string home = homeVariable && homeVariable[0] != '\0' ? homeVariable : "/";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/.config";
}

std::string WithNativeSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int ListAllNames(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DirPtr dir;
  if (const int error = OpenDirectory(path, true, dir); error != 0) return error;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    errno = 0;
  }
  if (errno != 0) {
    const int error = errno;
    names.clear();
    return error;
  }
  return 0;
}

// The system.

int ErrorCode(SystemError error) {
  switch (error) {
    case SystemError::IsDirectory: return EISDIR;
    case SystemError::Exists: return EEXIST;
    case SystemError::NotSupported: return ENOTSUP;
    case SystemError::InputOutput: return EIO;
    case SystemError::LeadsOutside: return EXDEV;
    case SystemError::NotFound: return ENOENT;
    case SystemError::InvalidName: return EINVAL;
  }
  return EIO;
}

bool OutOfFileHandles(int errorCode) { return errorCode == EMFILE || errorCode == ENFILE; }

std::string SystemErrorText(int errorCode) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  // The system has no text for a code it does not know ("Unknown error N"
  // is made up on the spot): then the text is empty.
  if (!strerrorname_np(errorCode)) return {};
#endif
  // strerror_r in its GNU or XSI form, whichever the C library provides.
  char buffer[512] = {};
  auto pick = [&](auto result) -> const char* {
    if constexpr (std::is_same_v<decltype(result), char*>) {
      return result;
    } else {
      return result == 0 ? buffer : "";
    }
  };
  std::string text = pick(strerror_r(errorCode, buffer, sizeof buffer));
  if (text.size() > 512) text.resize(512);
  return text;
}

std::size_t OpenFileLimit() {
  static const std::size_t limit = [] {
    rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return std::size_t(256);
    const rlim_t wanted = files.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(files.rlim_max, 65536);
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < wanted) {
      rlimit raised{wanted, files.rlim_max};
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files.rlim_cur = wanted;
    }
    return files.rlim_cur == RLIM_INFINITY ? std::size_t(65536) : std::size_t(files.rlim_cur);
  }();
  return limit;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

namespace {

// The address space the process maps now (0 where the system does not say).
rlim_t MappedBytes() {
#if defined(__linux__)
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
#else
  return 0;
#endif
}

struct ThreadStart {
  void (*run)(void*);
  void* argument;
};

void* RunThread(void* start) {
  const ThreadStart what = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  what.run(what.argument);
  return nullptr;
}

}  // namespace

std::uint64_t AddressSpaceLeft() {
  rlimit space;
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  const rlim_t used = MappedBytes();
  if (used >= space.rlim_cur) return 0;
  return std::uint64_t(space.rlim_cur - used);
}

std::size_t UsableCores() {
#if defined(__linux__)
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return std::size_t(CPU_COUNT(&cores));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool StartDetachedThread(void (*run)(void*), void* argument, std::size_t stackSize) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, stackSize);
  ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Memory running out is a thread not started, like any other reason.
  auto* start = new (std::nothrow) ThreadStart{run, argument};
  if (!start) {
    ::pthread_attr_destroy(&attributes);
    return false;
  }
  pthread_t thread;
  const bool started = ::pthread_create(&thread, &attributes, &RunThread, start) == 0;
  if (!started) delete start;
  ::pthread_attr_destroy(&attributes);
  return started;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() {}

void UseUtf8Console() {}

bool IsTerminal(std::FILE* stream) { return stream && ::isatty(::fileno(stream)) == 1; }

// Directory watch: one inotify instance, a watch descriptor per directory.
namespace {

// The stop signals' pipe: the handler writes a byte, a wait polls it.
int g_stopPipe[2] = {-1, -1};
std::atomic<bool> g_stopRequested{false};

void OnStopSignal(int) {
  g_stopRequested = true;
  if (g_stopPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
  }
}

constexpr std::uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

struct DirectoryWatch::State {
  int fd = -1;
  // By watch descriptor: every name the directory was added by (the system
  // gives one descriptor to one directory however it is named).
  std::unordered_map<int, std::vector<std::string>> directories;
  std::unordered_map<std::string, int> descriptors;  // by directory
};

DirectoryWatch::DirectoryWatch() : state_(std::make_unique<State>()) {
  state_->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

DirectoryWatch::~DirectoryWatch() {
  if (state_->fd >= 0) ::close(state_->fd);
}

int DirectoryWatch::Add(const std::string& directory) {
  if (state_->fd < 0) return ENOSYS;
  if (state_->descriptors.count(directory)) return 0;
  const int wd = ::inotify_add_watch(state_->fd, directory.empty() ? "." : directory.c_str(), kWatchedEvents | IN_ONLYDIR);
  if (wd < 0) return errno;
  state_->directories[wd].push_back(directory);
  state_->descriptors[directory] = wd;
  return 0;
}

WatchWait DirectoryWatch::Wait(int timeoutMs, std::vector<DirectoryChange>& changes) {
  if (state_->fd < 0) return WatchWait::Failed;
  if (g_stopRequested) return WatchWait::Stopped;
  pollfd fds[2] = {{state_->fd, POLLIN, 0}, {g_stopPipe[0], POLLIN, 0}};
  const int ready = ::poll(fds, g_stopPipe[0] >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
  if (g_stopRequested) return WatchWait::Stopped;
  if (ready < 0) return errno == EINTR ? WatchWait::TimedOut : WatchWait::Failed;
  if (ready == 0 || !(fds[0].revents & POLLIN)) return WatchWait::TimedOut;

  alignas(inotify_event) char buffer[64 * 1024];
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(state_->fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= std::size_t(got);) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += sizeof(inotify_event) + event->len;
      any = true;
      if (event->mask & IN_Q_OVERFLOW) {
        DirectoryChange change;
        change.lost = true;
        changes.push_back(std::move(change));
        continue;
      }
      const auto found = state_->directories.find(event->wd);
      if (found == state_->directories.end()) continue;
      for (const std::string& directory : found->second) {
        DirectoryChange change;
        change.directory = directory;
        if (event->len > 0) change.name = event->name;  // NUL-terminated, padded
        change.isDirectory = (event->mask & IN_ISDIR) != 0;
        changes.push_back(std::move(change));
      }
      if (event->mask & IN_IGNORED) {
        // The directory is gone: it may be added again once it is back.
        for (const std::string& directory : found->second) state_->descriptors.erase(directory);
        state_->directories.erase(found);
      }
    }
  }
  return any ? WatchWait::Changes : WatchWait::TimedOut;
}

void CatchStopSignals() {
  if (g_stopPipe[0] < 0 && ::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) g_stopPipe[0] = g_stopPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_stopRequested; }

}  // namespace brix::platform
