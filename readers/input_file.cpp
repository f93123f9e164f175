#include "readers/input_file.h"

#include "common/host.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix {

Status ReadInputFile(const std::string& path, FileBytes& bytes, ProblemSink& problems) {
  bytes = FileBytes{};
  platform::FileStatus status;
  if (const int error = platform::StatusOf(path, status); error != 0) {
    problems.AtFile("cannot be opened: " + SystemErrorText(error));
    return E_ACCESSDENIED;
  }
  if (status.kind == platform::FileKind::Directory) {
    problems.AtFile("cannot be read: it is a folder");
    return E_ACCESSDENIED;
  }
  // A pipe or a device could block the read or never end: only files are read.
  if (status.kind != platform::FileKind::Regular) {
    problems.AtFile("cannot be read: it is not a regular file");
    return E_ACCESSDENIED;
  }
  // The bounded reader looks at what it opened again, so a file replaced by
  // a pipe or a folder since the look above is refused too, without waiting
  // on it.
  Result<FileBytes> read = ReadFileBytes(path, kMaxInputBytes);
  if (read) {
    bytes = std::move(read).value();
    return S_OK;
  }
  const Error& error = read.error();
  switch (error.kind) {
    case ErrorKind::CannotOpen:
      problems.AtFile(error.reason.empty() ? "cannot be opened: " + SystemErrorText(error.systemCode)
                                           : "cannot be read: " + error.reason);
      return E_ACCESSDENIED;
    case ErrorKind::TooLarge:
      problems.AtFile("is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
      return E_FAIL;
    default:
      problems.AtFile("cannot be read: " + SystemErrorText(error.systemCode));
      return E_ACCESSDENIED;
  }
}

}  // namespace brix
