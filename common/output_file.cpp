#include "common/output_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <utility>

#include "common/bytes.h"
#include "common/left_temporaries.h"
#include "common/path.h"
#include "common/run_context.h"
#include "platform/system.h"

namespace brix {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kWritebackStep = std::size_t(4) << 20;

// Temporary names are ".NAME.<kSuffixLength letters or digits>.tmp" beside
// the target NAME, cut so that the temporary name stays within the file
// system's name length wherever the target's name does.
constexpr std::size_t kNameKept = 200;
constexpr std::size_t kSuffixLength = 10;
constexpr char kSuffixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string_view KeptName(std::string_view file) { return file.substr(0, std::min(file.size(), kNameKept)); }

std::string TempNameFor(const std::string& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  PathParts parts = SplitPath(path);
  std::string suffix;
  std::uint64_t bits = random();
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix.push_back(kSuffixDigits[bits % 36]);
    bits /= 36;
  }
  const std::string file = parts.name + parts.extension;
  return parts.drive + parts.directory + "." + std::string(KeptName(file)) + "." + suffix + ".tmp";
}

}  // namespace

bool IsTemporaryNameFor(std::string_view name, std::string_view target) {
  const std::string_view kept = KeptName(target);
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() != 1 + kept.size() + 1 + kSuffixLength + kEnd.size()) return false;
  if (name[0] != '.' || name.substr(1, kept.size()) != kept || name[1 + kept.size()] != '.') return false;
  const std::string_view suffix = name.substr(2 + kept.size(), kSuffixLength);
  if (suffix.find_first_not_of(std::string_view(kSuffixDigits, 36)) != std::string_view::npos) return false;
  return name.substr(name.size() - kEnd.size()) == kEnd;
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Reset(const RunContext& run, const std::string& path, FileMode mode) {
  Discard();
  placer_ = run.placer;
  recorder_ = run.recorder;
  path_ = path;
  mode_ = mode;
  error_ = 0;
  targetMode_ = -1;
  synced_ = false;
  used_ = 0;
  notStarted_ = 0;
  dryRun_ = run.dryRun;
  through_ = false;
}

Outcome OutputFile::Open(const RunContext& run, const std::string& path, FileMode mode) {
  Reset(run, path, mode);
  if (dryRun_) return {};  // nothing is created: Commit only records the path
  buffer_.resize(kBufferSize);

  int openError = CheckTarget(path);
  if (openError == 0) {
    const int error = file_.CreateUnnamed(DirectoryOf(path));
    unnamed_ = error == 0;
    if (error != 0 && error != platform::ErrorCode(platform::SystemError::NotSupported)) openError = error;
  }
  if (openError == 0 && !file_.isOpen()) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      tempPath_ = TempNameFor(path);
      openError = file_.CreateNew(tempPath_);
      if (openError != platform::ErrorCode(platform::SystemError::Exists)) break;
    }
    if (openError == 0) HoldTemporary(tempPath_);
  }
  if (openError != 0) {
    tempPath_.clear();
    return Error::System(ErrorKind::CannotOpen, path, openError);
  }
  return {};
}

Outcome OutputFile::OpenThrough(const RunContext& run, const std::string& path, FileMode mode) {
  platform::FileStatus status;
  if (!run.dryRun && platform::StatusOf(path, status) == 0 && status.kind == platform::FileKind::Other) {
    Reset(run, path, mode);
    placer_ = nullptr;
    through_ = true;
    if (const int error = file_.OpenExistingForWriting(path, status); error != 0)
      return Error::System(ErrorKind::CannotOpen, path, error);
    buffer_.resize(kBufferSize);
    return {};
  }
  std::string target;
  if (const int error = platform::ResolveLinks(path, target); error != 0) {
    Discard();
    through_ = true;
    return Error::System(ErrorKind::CannotOpen, path, error);
  }
  return Open(run, target, mode);
}

// The target must be a file we may replace: refuse a folder, or a file
// that we could not have opened for writing. 0 or the errno value.
int OutputFile::CheckTarget(const std::string& path) {
  const int isDirectory = platform::ErrorCode(platform::SystemError::IsDirectory);
  platform::FileStatus target;
  if (path.empty() || EndsWithSeparator(path)) return isDirectory;
  // Where the system forbids the name (Windows: "a:b.SRF" would be a stream
  // of the file "a", "nul.SRF" the device), nothing is made.
  if (platform::kNamesAsOnWindows) {
    const PathParts parts = SplitPath(path);
    if (WindowsForbidsName(parts.name + parts.extension))
      return platform::ErrorCode(platform::SystemError::InvalidName);
  }
  if (platform::StatusOf(path, target) != 0) return 0;
  if (target.kind == platform::FileKind::Directory) return isDirectory;
  if (const int error = platform::CheckWritable(path); error != 0) return error;
  targetMode_ = target.permissions;
  return 0;
}

Outcome OutputFile::OpenReplaced(const RunContext& run, const std::string& path, FileMode mode) {
  Reset(run, path, mode);
  if (!run.dryRun)
    if (const int error = CheckTarget(path); error != 0) return Error::System(ErrorKind::CannotOpen, path, error);
  dryRun_ = true;  // as under a dry run: Commit only records the path
  return {};
}

void OutputFile::Flush() {
  if (!file_.isOpen()) return;
  if (error_ == 0 && used_ > 0) error_ = file_.WriteAll(buffer_.data(), used_);
  // A large file starts on its way to the disk while the rest is written.
  if (error_ == 0) notStarted_ += used_;
  used_ = 0;
  if (error_ == 0 && notStarted_ >= kWritebackStep) {
    file_.StartWriteback();
    notStarted_ = 0;
  }
}

void OutputFile::Finish() {
  Flush();
  if (file_.isOpen() && error_ == 0) file_.StartWriteback();
  std::vector<char>().swap(buffer_);
}

void OutputFile::Append(const char* data, std::size_t size) {
  if (!file_.isOpen() || error_ != 0) return;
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
  if (mode_ == FileMode::Binary && file_.isOpen() && error_ == 0 && !buffer_.empty() && kBufferSize - used_ >= 4) {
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
  const int exists = platform::ErrorCode(platform::SystemError::Exists);
  int error = exists;
  for (int attempt = 0; attempt < 100 && error == exists; ++attempt) {
    tempPath_ = TempNameFor(path_);
    error = file_.LinkUnnamed(tempPath_);
  }
  if (error == 0) HoldTemporary(tempPath_);
  else tempPath_.clear();
  return error;
}

// Puts the finished file at its target now. A file without a name whose
// target does not exist gets the target's name at once; otherwise it is
// named beside the target and renamed over it.
int OutputFile::PutInPlace() {
  if (unnamed_) {
    const int error = file_.LinkUnnamed(path_);
    if (error != platform::ErrorCode(platform::SystemError::Exists)) return error;
    if (const int named = NameTemporaryFile(); named != 0) return named;
  }
  const int error = platform::RenameFile(tempPath_, path_);
  if (error == 0) {
    ReleaseTemporary(tempPath_);
    tempPath_.clear();
  }
  return error;
}

// Puts the finished file in place of its target, or drops it where the
// run's placer decides so: the one place where that happens. Without a
// placer, what a killed process left for the target is removed first
// wherever it can have left something: beside a target it replaced, or
// beside any where temporary files are named from their start.
int OutputFile::PlaceFinishedFile() {
  if (placer_) return placer_->Place(path_, [this] { return PutInPlace(); });
  if (!unnamed_ || targetMode_ >= 0) LeftTemporaries().RemoveFor(path_);
  return PutInPlace();
}

Outcome OutputFile::Commit() {
  if (dryRun_) {
    dryRun_ = false;
    if (recorder_) recorder_->NoteOutput(path_);
    return {};
  }
  if (!file_.isOpen()) return Error::System(ErrorKind::CannotWrite, path_, 0);
  Flush();
  if (through_) {
    // Written as it came: there is nothing to sync or to put in place.
    const int closeError = file_.Close();
    if (error_ == 0) error_ = closeError;
    if (error_ != 0) return Error::System(ErrorKind::CannotWrite, path_, error_);
    if (recorder_) recorder_->NoteOutput(path_);
    return {};
  }
  // A replaced file keeps its permissions, as it would when truncated.
  if (error_ == 0 && targetMode_ >= 0) error_ = file_.SetPermissions(targetMode_);
  // The data must be on the disk before the file takes the target's place,
  // or a crash could leave an empty file in place of the earlier one.
  if (error_ == 0 && !synced_) error_ = file_.Sync();
  // A named temporary file is closed before it is put in place, an unnamed
  // one after: closed, it would be gone.
  if (!unnamed_) {
    const int closeError = file_.Close();
    if (error_ == 0) error_ = closeError;
  }
  if (error_ == 0) error_ = PlaceFinishedFile();
  if (unnamed_) {
    const int closeError = file_.Close();
    if (error_ == 0) error_ = closeError;
  }
  unnamed_ = false;
  // Still named: the file failed or was dropped by the placer.
  if (!tempPath_.empty()) {
    platform::RemoveFile(tempPath_);
    ReleaseTemporary(tempPath_);
  }
  tempPath_.clear();
  if (error_ != 0) return Error::System(ErrorKind::CannotWrite, path_, error_);
  if (recorder_) recorder_->NoteOutput(path_);
  return {};
}

void OutputFile::Discard() {
  dryRun_ = false;
  file_.Close();
  unnamed_ = false;
  if (!tempPath_.empty()) {
    platform::RemoveFile(tempPath_);
    ReleaseTemporary(tempPath_);
    tempPath_.clear();
  }
  used_ = 0;
  std::vector<char>().swap(buffer_);
}

void SyncTogether(const std::vector<OutputFile*>& files) {
  // The files to sync by their file system: one sync for each.
  std::vector<std::pair<std::uint64_t, OutputFile*>> pending;
  for (OutputFile* file : files) {
    if (!file->isOpen() || file->synced_) continue;
    file->Flush();
    platform::FileStatus status;
    if (file->failed() || file->file_.Status(status) != 0) continue;
    pending.emplace_back(status.device, file);
  }
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t first = 0; first < pending.size();) {
    std::size_t end = first + 1;
    while (end < pending.size() && pending[end].first == pending[first].first) ++end;
    // A single file is synced by its Commit: a sync of the whole file system
    // would also wait for whatever else is being written there.
    if (end - first > 1 && pending[first].second->file_.SyncFileSystem() == 0)
      for (std::size_t i = first; i < end; ++i) pending[i].second->synced_ = true;
    first = end;
  }
}

Outcome WriteWholeFile(const RunContext& run, const std::string& path, std::string_view contents, FileMode mode) {
  OutputFile file;
  if (Outcome opened = file.Open(run, path, mode); !opened) return opened;
  file.Write(contents);
  return file.Commit();
}

Outcome WriteWholeFileThrough(const RunContext& run, const std::string& path, std::string_view contents,
                              FileMode mode) {
  OutputFile file;
  if (Outcome opened = file.OpenThrough(run, path, mode); !opened) return opened;
  file.Write(contents);
  return file.Commit();
}

}  // namespace brix
