// The calls of the output files that differ between systems: files without
// a name until they are complete, and one sync for many files.
#pragma once

#include <string>

namespace brix {

// Opens a new file without a name in directory (empty: the current one) for
// writing: it vanishes when closed or when the process dies, unless
// LinkUnnamedFile gave it a name first. The descriptor, or -1 with errno set;
// errno ENOTSUP when the system or its file system cannot make one.
int OpenUnnamedFile(const std::string& directory);

// Gives the file of an OpenUnnamedFile descriptor the name path, which must
// not exist yet. 0 or an errno value.
int LinkUnnamedFile(int fd, const std::string& path);

// Writes every file's data of the file system holding fd to the disk, and
// waits for it. 0 or an errno value; ENOTSUP where there is no such call.
int SyncFileSystem(int fd);

}  // namespace brix
