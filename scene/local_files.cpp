#include "scene/local_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace brix {

bool IsLocalFileName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  // A scheme is letters, digits, "+", "-" and "." up to a ":" before any
  // separator; a Windows drive ("C:") looks the same and is refused too.
  const std::size_t colon = name.find(':');
  if (colon != std::string_view::npos && name.find_first_of("/\\") > colon) return false;
  std::size_t begin = 0;
  while (begin <= name.size()) {
    std::size_t end = name.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(begin, end - begin) == "..") return false;
    begin = end + 1;
  }
  return true;
}

std::string PercentDecoded(std::string_view uri) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(uri.size());
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      out += char(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxSize, FileBytes& bytes) {
  bytes = FileBytes{};
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It is cleared
  // again for the regular file that alone is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileReadResult::OpenFailed;
  struct stat info;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return FileReadResult::OpenFailed;
  }
  if (info.st_size < 0 || std::uint64_t(info.st_size) > maxSize) {
    ::close(fd);
    return FileReadResult::TooLarge;
  }
  const std::size_t size = std::size_t(info.st_size);
  // Not zero-filled first: every byte is read over.
  std::unique_ptr<char[]> data(new char[size == 0 ? 1 : size]);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data.get() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return FileReadResult::ReadFailed;
    }
    done += std::size_t(n);
  }
  ::close(fd);
  bytes.data = std::move(data);
  bytes.size = size;
  return FileReadResult::Ok;
}

}  // namespace brix
