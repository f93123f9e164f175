#include "readers/input_file.h"

#include "common/host.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix {
namespace {

// The problem of a file that cannot be taken in, noted and returned.
Error Refuse(ProblemSink& problems, ErrorKind kind, int systemCode, std::string what) {
  problems.OfFile(kind, systemCode, what);
  Error error = Error::At(kind, problems.file(), std::move(what));
  error.systemCode = systemCode;
  return error;
}

}  // namespace

Result<FileBytes> ReadInputFile(const std::string& path, ProblemSink& problems) {
  platform::FileStatus status;
  if (const int error = platform::StatusOf(path, status); error != 0)
    return Refuse(problems, ErrorKind::CannotOpen, error, "cannot be opened: " + SystemErrorText(error));
  if (status.kind == platform::FileKind::Directory)
    return Refuse(problems, ErrorKind::CannotOpen, platform::ErrorCode(platform::SystemError::IsDirectory),
                  "cannot be read: it is a folder");
  // A pipe or a device could block the read or never end: only files are read.
  if (status.kind != platform::FileKind::Regular)
    return Refuse(problems, ErrorKind::CannotOpen, 0, "cannot be read: it is not a regular file");
  // The bounded reader looks at what it opened again, so a file replaced by
  // a pipe or a folder since the look above is refused too, without waiting
  // on it.
  Result<FileBytes> read = ReadFileBytes(path, kMaxInputBytes);
  if (read) return read;
  const Error& error = read.error();
  switch (error.kind) {
    case ErrorKind::CannotOpen:
      return Refuse(problems, ErrorKind::CannotOpen, error.systemCode,
                    error.reason.empty() ? "cannot be opened: " + SystemErrorText(error.systemCode)
                                         : "cannot be read: " + error.reason);
    case ErrorKind::TooLarge:
      return Refuse(problems, ErrorKind::TooLarge, 0,
                    "is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
    default:
      return Refuse(problems, ErrorKind::CannotRead, error.systemCode,
                    "cannot be read: " + SystemErrorText(error.systemCode));
  }
}

}  // namespace brix
