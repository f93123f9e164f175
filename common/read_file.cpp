#include "common/read_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/path.h"
#include "common/worker_pool.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix {

namespace {

// Why a file just opened as path cannot be read whole, if it cannot.
std::optional<Error> RefusedOpened(const platform::FileStatus& status, const std::string& path, std::size_t maxSize) {
  if (status.kind == platform::FileKind::Directory) {
    Error error = Error::System(ErrorKind::CannotOpen, path, platform::ErrorCode(platform::SystemError::IsDirectory));
    error.reason = "it is a folder";
    return error;
  }
  if (status.kind != platform::FileKind::Regular)
    return Error::At(ErrorKind::CannotOpen, path, "it is not a regular file");
  if (status.size > maxSize)
    return Error::At(ErrorKind::TooLarge, path, "it holds more than " + std::to_string(maxSize) + " bytes");
  return std::nullopt;
}

// A large file is read in pieces of this size on the workers: reading into
// a fresh buffer spends most of its time making the buffer's pages, which
// one thread alone does at a fraction of the speed of the copy.
constexpr std::size_t kPieceBytes = std::size_t(8) << 20;

// Reads size bytes of file into data, in pieces on workers when there are
// workers and more than a few pieces: 0 or the first error met.
int ReadWhole(platform::File& file, char* data, std::size_t size, Workers* workers) {
  const std::size_t pieces = (size + kPieceBytes - 1) / kPieceBytes;
  if (!workers || pieces < 4) return file.ReadExactly(data, size);
  // Shared with the tasks, which may start after the reading ended: such a
  // task finds no piece left and touches nothing else.
  struct Shared {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;  // guarded by mutex
    int error = 0;         // guarded by mutex
  };
  const auto shared = std::make_shared<Shared>();
  platform::File* const source = &file;
  auto readPieces = [shared, source, data, size, pieces] {
    for (;;) {
      const std::size_t piece = shared->next.fetch_add(1);
      if (piece >= pieces) return;
      const std::size_t begin = piece * kPieceBytes;
      const int error = source->ReadExactlyAt(data + begin, std::min(kPieceBytes, size - begin), begin);
      std::lock_guard<std::mutex> lock(shared->mutex);
      if (error != 0 && shared->error == 0) shared->error = error;
      if (++shared->done == pieces) shared->finished.notify_all();
    }
  };
  const std::size_t helpers = std::min(workers->count(), pieces) - 1;
  for (std::size_t i = 0; i < helpers; ++i) {
    // A task that cannot be queued leaves its pieces to this thread: the
    // reading never ends before every piece claimed is read.
    try {
      workers->Submit(readPieces);
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  readPieces();
  // Every piece is claimed now; those still being read are read by a
  // running thread.
  std::unique_lock<std::mutex> lock(shared->mutex);
  shared->finished.wait(lock, [&] { return shared->done == pieces; });
  return shared->error;
}

// The bytes of a file just opened as path.
Result<FileBytes> ReadOpened(platform::File& file, const platform::FileStatus& status, const std::string& path,
                             std::size_t maxSize, Workers* workers) {
  if (std::optional<Error> refused = RefusedOpened(status, path, maxSize)) return *refused;
  const std::size_t size = std::size_t(status.size);
  // Not zero-filled first: every byte is read over.
  FileBytes bytes;
  bytes.data.reset(new char[size == 0 ? 1 : size]);
  if (const int error = ReadWhole(file, bytes.data.get(), size, workers); error != 0)
    return Error::System(ErrorKind::CannotRead, path, error);
  bytes.size = size;
  return bytes;
}

}  // namespace

Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t maxSize, Workers* workers) {
  platform::File file;
  platform::FileStatus status;
  if (const int error = file.OpenForReading(path, status); error != 0)
    return Error::System(ErrorKind::CannotOpen, path, error);
  return ReadOpened(file, status, path, maxSize, workers);
}

int OpenFileBeneath(platform::File& file, const std::string& directory, const std::string& relative,
                    const std::string& linkedDirectory, platform::FileStatus& status) {
  const int error = file.OpenBeneath(directory, relative, status);
  if (error != platform::ErrorCode(platform::SystemError::LeadsOutside) || linkedDirectory.empty()) return error;
  return file.OpenWithin(directory + relative, linkedDirectory, status);
}

std::string LinkedFolderOf(const std::string& path) {
  std::string resolved;
  if (platform::ResolveLinks(path, resolved) != 0 || resolved == path) return {};
  std::string folder = DirectoryOf(resolved);
  return folder == DirectoryOf(path) ? std::string() : folder;
}

namespace {

// OpenFileBeneath, its failure as the error of a read.
std::optional<Error> OpenedBeneath(platform::File& file, const std::string& directory, const std::string& relative,
                                   const std::string& linkedDirectory, platform::FileStatus& status) {
  const int error = OpenFileBeneath(file, directory, relative, linkedDirectory, status);
  if (error == 0) return std::nullopt;
  Error refused = Error::System(ErrorKind::CannotOpen, directory + relative, error);
  if (error == platform::ErrorCode(platform::SystemError::LeadsOutside)) refused.reason = "it leads outside its folder";
  return refused;
}

}  // namespace

Result<FileBytes> ReadFileBytesBeneath(const std::string& directory, const std::string& relative, std::size_t maxSize,
                                       const std::string& linkedDirectory, Workers* workers) {
  const std::string path = directory + relative;
  platform::File file;
  platform::FileStatus status;
  if (std::optional<Error> refused = OpenedBeneath(file, directory, relative, linkedDirectory, status)) return *refused;
  return ReadOpened(file, status, path, maxSize, workers);
}

Outcome ReadFileBytesBeneath(const std::string& directory, const std::string& relative, std::size_t maxSize,
                             const std::string& linkedDirectory, std::vector<unsigned char>& out, Workers* workers) {
  const std::string path = directory + relative;
  platform::File file;
  platform::FileStatus status;
  if (std::optional<Error> refused = OpenedBeneath(file, directory, relative, linkedDirectory, status)) return *refused;
  if (std::optional<Error> refused = RefusedOpened(status, path, maxSize)) return *refused;
  out.resize(std::size_t(status.size));
  if (const int error = ReadWhole(file, reinterpret_cast<char*>(out.data()), out.size(), workers); error != 0) {
    out.clear();
    return Error::System(ErrorKind::CannotRead, path, error);
  }
  return {};
}

bool LeadsOutside(const Error& error) {
  return error.kind == ErrorKind::CannotOpen &&
         error.systemCode == platform::ErrorCode(platform::SystemError::LeadsOutside);
}

}  // namespace brix
