// The platform's directory walk behind Muscle Mode: every scene file of a
// directory tree, in an order that is the same on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/run_context.h"

namespace brix {

// Which file a path leads to (device and inode on POSIX systems): two paths
// name the same file exactly when their identities are equal.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct ListedFile {
  std::string path;       // the pattern's directory part, subdirectories, the stored name
  FileIdentity identity;  // of the file itself (of its target for a link)
};

// The identity of the file a path leads to, links followed; none when it
// cannot be examined.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// The regular files matching a pattern such as "/faces/*.3ds": first those of
// the pattern's directory (the current one when it has no directory part),
// then, for each subdirectory in turn, the same list for it, depth first.
// Each directory's entries are taken in byte order of their names. The name
// part may hold "*" and "?" and matches in any ASCII letter case; several
// name patterns separated by ";" ("/faces/*.glb;*.gltf") match a file that
// any of them matches. Hidden
// (dot) entries are skipped, links to directories are not followed, a link
// to a regular file is listed, and a directory that cannot be read is left
// out without failing the rest (with the box "'%s' cannot be listed: Too
// many open files - skipping" where no file handle was left). FIFOs,
// devices and sockets are not listed.
std::vector<ListedFile> ListFiles(const RunContext& run, const std::string& pattern);

}  // namespace brix
