#include "readers/input_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace brix {
namespace {

std::string SystemText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

Status ReadInputFile(const std::string& path, FileBytes& bytes, ProblemSink& problems) {
  bytes = FileBytes{};
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) {
    problems.AtFile("cannot be opened: " + error.message());
    return E_ACCESSDENIED;
  }
  if (std::filesystem::is_directory(status)) {
    problems.AtFile("cannot be read: it is a folder");
    return E_ACCESSDENIED;
  }
  // A pipe or a device could block the read or never end: only files are read.
  if (!std::filesystem::is_regular_file(status)) {
    problems.AtFile("cannot be read: it is not a regular file");
    return E_ACCESSDENIED;
  }
  // The bounded reader looks at what it opened again, so a file replaced by
  // a pipe since the look above is refused too, without waiting on it.
  errno = 0;
  switch (ReadRegularFile(path, kMaxInputBytes, bytes)) {
    case FileReadResult::Ok:
      return S_OK;
    case FileReadResult::OpenFailed: {
      const int code = errno;
      problems.AtFile(code ? "cannot be opened: " + SystemText(code) : "cannot be read: it is not a regular file");
      return E_ACCESSDENIED;
    }
    case FileReadResult::TooLarge:
      problems.AtFile("is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
      return E_FAIL;
    case FileReadResult::ReadFailed:
      break;
  }
  const int code = errno;
  problems.AtFile("cannot be read: " + SystemText(code ? code : EIO));
  return E_ACCESSDENIED;
}

}  // namespace brix
