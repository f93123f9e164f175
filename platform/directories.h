// Listing a directory of the operating system, the same on every machine:
// entries in byte order of their names, hidden ones left out, links to
// directories not followed.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace brix::platform {

struct DirectoryEntry {
  std::string name;
  // Of the entry itself; of its target for a link to a regular file. Any
  // other link is FileKind::Other: links to directories are not followed.
  FileStatus status;
};

// The entries of the directory at path, sorted by name in byte order.
// Hidden entries (names starting with ".") are skipped, and so are entries
// that vanish or cannot be examined while listed. path itself may be a link
// only when followLink. 0 or the system's error code (entries then empty).
int ListDirectory(const std::string& path, bool followLink, std::vector<DirectoryEntry>& entries);

// The names of every entry of the directory at path, hidden ones included,
// in the order the system gives them (no "." and ".."). 0 or the system's
// error code (names then empty).
int ListAllNames(const std::string& path, std::vector<std::string>& names);

}  // namespace brix::platform
