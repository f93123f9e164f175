// Size and SHA-256 of a file, for the --report of brix-convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brix::cli {

struct FileDigest {
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

// None when the file cannot be read.
std::optional<FileDigest> DigestFile(const std::string& path);

}  // namespace brix::cli
