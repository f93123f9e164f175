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

// Creates the missing directories above the file at path. 0 or the
// system's error code.
int MakeParentDirectories(const std::string& path);

// The same, each directory made readable only by the user (as a settings
// store's are) where the system has such rights.
int MakePrivateParentDirectories(const std::string& path);

// True when a file can be made in the existing directory at path (on
// Windows found out by making one that vanishes at once).
bool IsWritableDirectory(const std::string& path);

// The user's folder of program settings: XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config ("/.config" without a home); %APPDATA% on
// Windows, made when missing (empty when the system names none).
std::string UserConfigDirectory();

// folder with the system's separator at its end ("/", "\" on Windows)
// unless it ends in a separator already; an empty folder stays empty.
std::string WithNativeSeparator(std::string folder);

}  // namespace brix::platform
