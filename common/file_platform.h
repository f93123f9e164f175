// The calls of the output files that differ between systems: files without
// a name until they are complete, and one sync for many files.
#pragma once

#include <cstddef>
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

// Starts writing the file's data to the disk without waiting for it, so
// that a later sync has less to wait for. Does nothing where there is no
// such call.
void StartWriteback(int fd);

// How many files the process may hold open. Raises its soft limit to its
// hard one (up to 65536) on the first call, as output files are held open
// from their writing to their commit.
std::size_t OpenFileLimit();

}  // namespace brix
