#include "common/read_file.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/path.h"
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

// The bytes of a file just opened as path.
Result<FileBytes> ReadOpened(platform::File& file, const platform::FileStatus& status, const std::string& path,
                             std::size_t maxSize) {
  if (std::optional<Error> refused = RefusedOpened(status, path, maxSize)) return *refused;
  const std::size_t size = std::size_t(status.size);
  // Not zero-filled first: every byte is read over.
  FileBytes bytes;
  bytes.data.reset(new char[size == 0 ? 1 : size]);
  if (const int error = file.ReadExactly(bytes.data.get(), size); error != 0)
    return Error::System(ErrorKind::CannotRead, path, error);
  bytes.size = size;
  return bytes;
}

}  // namespace

Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t maxSize) {
  platform::File file;
  platform::FileStatus status;
  if (const int error = file.OpenForReading(path, status); error != 0)
    return Error::System(ErrorKind::CannotOpen, path, error);
  return ReadOpened(file, status, path, maxSize);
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
                                       const std::string& linkedDirectory) {
  const std::string path = directory + relative;
  platform::File file;
  platform::FileStatus status;
  if (std::optional<Error> refused = OpenedBeneath(file, directory, relative, linkedDirectory, status)) return *refused;
  return ReadOpened(file, status, path, maxSize);
}

Outcome ReadFileBytesBeneath(const std::string& directory, const std::string& relative, std::size_t maxSize,
                             const std::string& linkedDirectory, std::vector<unsigned char>& out) {
  const std::string path = directory + relative;
  platform::File file;
  platform::FileStatus status;
  if (std::optional<Error> refused = OpenedBeneath(file, directory, relative, linkedDirectory, status)) return *refused;
  if (std::optional<Error> refused = RefusedOpened(status, path, maxSize)) return *refused;
  out.resize(std::size_t(status.size));
  if (const int error = file.ReadExactly(out.data(), out.size()); error != 0) {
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
