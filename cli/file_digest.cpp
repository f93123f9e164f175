/*
 * Reads a file once from start to end in 64 KiB pieces, feeding a running SHA-256 and a byte
 * count, so memory use does not grow with the file and both results describe the same bytes.
 */
#include "cli/file_digest.h"

#include <vector>

#include "platform/files.h"
#include "platform/sha256.h"

namespace brix::cli {

std::optional<FileDigest> DigestFile(const std::string& path) {
  platform::File file;
  platform::FileStatus status;
  if (file.OpenForReading(path, status) != 0 || status.kind == platform::FileKind::Directory) return std::nullopt;
  platform::Sha256 sha256;
  FileDigest digest;
  std::vector<unsigned char> buffer(std::size_t(1) << 16);
  for (;;) {
    std::size_t got = 0;
    if (file.ReadSome(buffer.data(), buffer.size(), got) != 0) return std::nullopt;
    // A read of zero bytes is the end; an empty file gives size 0.
    if (got == 0) break;
    if (!sha256.Add(buffer.data(), got)) return std::nullopt;
    digest.size += got;
  }
  digest.sha256 = sha256.Finish();
  if (digest.sha256.empty()) return std::nullopt;
  return digest;
}

}  // namespace brix::cli
