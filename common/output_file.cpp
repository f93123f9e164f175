#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "common/bytes.h"
#include "common/file_platform.h"
#include "common/host.h"
#include "common/path.h"
#include "common/run_record.h"

namespace brix {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kWritebackStep = std::size_t(4) << 20;

std::string TempNameFor(const std::string& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  PathParts parts = SplitPath(path);
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  std::uint64_t bits = random();
  for (int i = 0; i < 10; ++i) {
    suffix.push_back(digits[bits % 36]);
    bits /= 36;
  }
  // Cut so that the temporary name stays within the file system's name
  // length wherever the target's name does.
  std::string file = parts.name + parts.extension;
  if (file.size() > 200) file.resize(200);
  return parts.drive + parts.directory + "." + file + "." + suffix + ".tmp";
}

thread_local FilePlacer* currentPlacer = nullptr;

int PlaceFile(const std::string& tempPath, const std::string& path) {
  if (currentPlacer) return currentPlacer->Place(tempPath, path);
  return ::rename(tempPath.c_str(), path.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FilePlacer* CurrentFilePlacer() { return currentPlacer; }

ScopedFilePlacer::ScopedFilePlacer(FilePlacer& placer) : previous_(currentPlacer) { currentPlacer = &placer; }
ScopedFilePlacer::~ScopedFilePlacer() { currentPlacer = previous_; }

OutputFile::~OutputFile() { Discard(); }

Status OutputFile::Open(const std::string& path, FileMode mode) {
  Discard();
  path_ = path;
  mode_ = mode;
  error_ = 0;
  targetMode_ = -1;
  synced_ = false;
  used_ = 0;
  notStarted_ = 0;
  dryRun_ = IsDryRun();
  if (dryRun_) return S_OK;  // nothing is created: Commit only records the path
  buffer_.resize(kBufferSize);

  // The target must be a file we may replace: refuse a folder, or a file
  // that we could not have opened for writing.
  struct stat info;
  int openError = 0;
  if (path.empty() || EndsWithSeparator(path)) {
    openError = EISDIR;
  } else if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) openError = EISDIR;
    else if (::access(path.c_str(), W_OK) != 0) openError = errno;
    else targetMode_ = static_cast<int>(info.st_mode & 07777);
  }
  if (openError == 0) {
    fd_ = OpenUnnamedFile(DirectoryOf(path));
    unnamed_ = fd_ >= 0;
    if (fd_ < 0 && errno != ENOTSUP) openError = errno;
  }
  if (openError == 0 && fd_ < 0) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      tempPath_ = TempNameFor(path);
      fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) openError = errno;
  }
  if (openError != 0) {
    tempPath_.clear();
    ShowFileError(openError, path);
    return E_ACCESSDENIED;
  }
  return S_OK;
}

void OutputFile::Flush() {
  if (fd_ < 0) return;
  std::size_t done = 0;
  while (error_ == 0 && done < used_) {
    ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  used_ = 0;
  // A large file starts on its way to the disk while the rest is written.
  notStarted_ += done;
  if (error_ == 0 && notStarted_ >= kWritebackStep) {
    StartWriteback(fd_);
    notStarted_ = 0;
  }
}

void OutputFile::Finish() {
  Flush();
  if (fd_ >= 0 && error_ == 0) StartWriteback(fd_);
  std::vector<char>().swap(buffer_);
}

void OutputFile::Append(const char* data, std::size_t size) {
  if (fd_ < 0 || error_ != 0) return;
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  while (size > 0) {
    const std::size_t take = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.data() + used_, data, take);
    used_ += take;
    data += take;
    size -= take;
    if (used_ == kBufferSize) {
      Flush();
      if (error_ != 0) return;
    }
  }
}

void OutputFile::Write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  if (mode_ == FileMode::Binary) {
    Append(bytes, size);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      Append(bytes + start, i - start);
      Append("\r\n", 2);
      start = i + 1;
    }
  }
  Append(bytes + start, size - start);
}

void OutputFile::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

void OutputFile::WriteU8(std::uint8_t value) { Write(&value, 1); }

void OutputFile::WriteU32(std::uint32_t value) {
  // Most values of the binary files go this way: straight into the buffer.
  if (mode_ == FileMode::Binary && fd_ >= 0 && error_ == 0 && !buffer_.empty() && kBufferSize - used_ >= 4) {
    char* at = buffer_.data() + used_;
    StoreU32LE(at, value);
    used_ += 4;
    if (used_ == kBufferSize) Flush();
    return;
  }
  unsigned char bytes[4];
  StoreU32LE(bytes, value);
  Write(bytes, 4);
}

void OutputFile::WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }

void OutputFile::WriteF32(float value) { WriteU32(std::bit_cast<std::uint32_t>(value)); }

void OutputFile::WriteZeros(std::size_t count) {
  static const char zeros[64] = {};
  while (count > 0) {
    std::size_t take = count < sizeof zeros ? count : sizeof zeros;
    Write(zeros, take);
    count -= take;
  }
}

// Names the unnamed file beside its target, so that it can be put in place.
int OutputFile::NameTemporaryFile() {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    tempPath_ = TempNameFor(path_);
    error = LinkUnnamedFile(fd_, tempPath_);
  }
  if (error != 0) tempPath_.clear();
  return error;
}

// Puts the finished file in place of its target: the one place where that
// happens. A file without a name whose target does not exist gets the
// target's name at once, unless a placer decides; otherwise it is named
// beside the target and renamed over it.
int OutputFile::PlaceFinishedFile() {
  if (unnamed_ && !currentPlacer) {
    const int error = LinkUnnamedFile(fd_, path_);
    if (error != EEXIST) return error;
  }
  if (unnamed_) {
    if (const int error = NameTemporaryFile(); error != 0) return error;
  }
  return PlaceFile(tempPath_, path_);
}

Status OutputFile::Commit() {
  if (dryRun_) {
    dryRun_ = false;
    RecordOutput(path_);
    return S_OK;
  }
  if (fd_ < 0) return E_FAIL;
  Flush();
  // A replaced file keeps its permissions, as it would when truncated.
  if (error_ == 0 && targetMode_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(targetMode_)) != 0) error_ = errno;
  // The data must be on the disk before the file takes the target's place,
  // or a crash could leave an empty file in place of the earlier one.
  if (error_ == 0 && !synced_ && ::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
  // A named temporary file is closed before it is put in place, an unnamed
  // one after: closed, it would be gone.
  if (!unnamed_ && ::close(fd_) != 0 && error_ == 0) error_ = errno;
  if (error_ == 0) error_ = PlaceFinishedFile();
  if (unnamed_ && ::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  unnamed_ = false;
  if (error_ != 0) {
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    ShowFileError(error_, path_);
    return E_FAIL;
  }
  tempPath_.clear();
  RecordOutput(path_);
  return S_OK;
}

void OutputFile::Discard() {
  dryRun_ = false;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  unnamed_ = false;
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  used_ = 0;
  std::vector<char>().swap(buffer_);
}

void SyncTogether(const std::vector<OutputFile*>& files) {
  // The files to sync by their file system: one sync for each.
  std::vector<std::pair<dev_t, OutputFile*>> pending;
  for (OutputFile* file : files) {
    if (!file->isOpen() || file->synced_) continue;
    file->Flush();
    struct stat info;
    if (file->failed() || ::fstat(file->fd_, &info) != 0) continue;
    pending.emplace_back(info.st_dev, file);
  }
  std::sort(pending.begin(), pending.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t first = 0; first < pending.size();) {
    std::size_t end = first + 1;
    while (end < pending.size() && pending[end].first == pending[first].first) ++end;
    // A single file is synced by its Commit: a sync of the whole file system
    // would also wait for whatever else is being written there.
    if (end - first > 1 && SyncFileSystem(pending[first].second->fd_) == 0)
      for (std::size_t i = first; i < end; ++i) pending[i].second->synced_ = true;
    first = end;
  }
}

Status WriteWholeFile(const std::string& path, std::string_view contents, FileMode mode) {
  OutputFile file;
  Status status = file.Open(path, mode);
  if (Failed(status)) return status;
  file.Write(contents);
  return file.Commit();
}

}  // namespace brix
