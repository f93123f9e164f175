// Reading an input file: the one way every reader of Brix takes a file,
// whole, into memory, with a bound on its size. Only regular files are
// read; FIFOs and devices are refused without waiting on them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// A whole file's bytes.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// The bytes of the regular file at path, when it holds at most maxSize.
// Errors: CannotOpen (with the system's code when it could not be opened; a
// reason for what is no regular file: a folder, with the system's code for
// "is a directory", or a FIFO, device or socket, with code 0), TooLarge,
// CannotRead (with the system's code).
Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t maxSize);

}  // namespace brix
