#include "readers/input_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace brix {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SystemText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

Status ReadInputFile(const std::string& path, std::string& bytes, ProblemSink& problems) {
  bytes.clear();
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
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    problems.AtFile("cannot be opened: " + SystemText(errno));
    return E_ACCESSDENIED;
  }
  // Read in pieces rather than trusting a size asked for in advance: the
  // file may be a pipe or change while it is read.
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0) {
      if (bytes.size() + n > kMaxInputBytes) {
        bytes.clear();
        problems.AtFile("is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
        return E_FAIL;
      }
      bytes.append(buffer, n);
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    const int code = errno;
    bytes.clear();
    problems.AtFile("cannot be read: " + SystemText(code ? code : EIO));
    return E_ACCESSDENIED;
  }
  return S_OK;
}

}  // namespace brix
