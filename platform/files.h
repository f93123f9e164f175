// Files of the operating system: opening, reading, writing, syncing and
// placing them, and what a path leads to. Every call that differs between
// systems sits here (implemented in posix.cpp and windows.cpp); errors are
// the system's codes (see system.h), 0 meaning none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brix::platform {

enum class FileKind {
  Regular,
  Directory,
  Other,  // a FIFO, a device, a socket, a link that leads nowhere
};

// What a path or an open file is. device and inode together say which file
// it is: two paths name the same file exactly when both are equal.
struct FileStatus {
  FileKind kind = FileKind::Other;
  std::uint64_t size = 0;
  int permissions = 0;  // the permission bits (07777)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// An open file, closed when the handle goes. Every operation answers 0 or
// the system's error code.
class File {
public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool isOpen() const { return native_ >= 0; }

  // Opens an existing file for reading, and tells what it opened. Opening
  // never waits: a FIFO without a writer or a device opens at once, and
  // only a regular file's reads wait for its data.
  int OpenForReading(const std::string& path, FileStatus& status);

  // As OpenForReading, for relative ("/"-separated) taken from directory,
  // resolved so that it cannot lead outside directory: no absolute name, no
  // ".." above it, no link whose target lies outside it (those answer
  // SystemError::LeadsOutside). Links that stay inside are followed; an
  // absolute link is outside even when it names a file inside. Uses the
  // kernel's own beneath-resolution where it has it (openat2), otherwise
  // OpenBeneathByWalk.
  int OpenBeneath(const std::string& directory, const std::string& relative, FileStatus& status);

  // The same resolution done here, one component at a time: each opened
  // from the directory before it without following a link, a link's target
  // read and walked in its place. Public so that it is tested on kernels
  // that have openat2 as well.
  int OpenBeneathByWalk(const std::string& directory, const std::string& relative, FileStatus& status);

  // As OpenForReading, links followed, when the file opened lies in folder
  // or below it by its real path (every link of both resolved); otherwise
  // SystemError::LeadsOutside and nothing stays open.
  int OpenWithin(const std::string& path, const std::string& folder, FileStatus& status);

  // Opens an existing file for writing without creating or truncating it,
  // links followed, and tells what it opened: the way to write through to a
  // device, a FIFO or a socket. Opening never waits: a FIFO without a
  // reader is the system's error for it, and only writes wait.
  int OpenExistingForWriting(const std::string& path, FileStatus& status);

  // Opens path for reading and writing, creating it empty when missing.
  // On Windows others may read the file but not write it while it is open.
  int OpenForUpdate(const std::string& path);

  // Creates path for writing; it must not exist yet (SystemError::Exists).
  int CreateNew(const std::string& path);

  // Opens a new file without a name in directory (empty: the current one)
  // for writing: it vanishes when closed or when the process dies, unless
  // LinkUnnamed gave it a name first. SystemError::NotSupported when the
  // system or its file system cannot make one.
  int CreateUnnamed(const std::string& directory);

  // Gives the file of CreateUnnamed the name path, which must not exist yet.
  int LinkUnnamed(const std::string& path) const;

  int Status(FileStatus& status) const;

  // Reads exactly size bytes; a file that ends before is an input/output
  // error.
  int ReadExactly(void* data, std::size_t size);

  // The same from offset on, leaving the file's position as it is (on
  // POSIX): several threads may read pieces of one file at once.
  int ReadExactlyAt(void* data, std::size_t size, std::uint64_t offset);

  // Reads what is there, up to size bytes, into data; got is 0 at the end
  // of the file.
  int ReadSome(void* data, std::size_t size, std::size_t& got);

  // Writes all of data.
  int WriteAll(const void* data, std::size_t size);

  int SetPermissions(int permissions);

  // Writes the file's data to the disk and waits for it. A file that cannot
  // be synced (a special file) counts as synced.
  int Sync();

  // Writes every file's data of the file system holding this file to the
  // disk, and waits for it. SystemError::NotSupported where there is no
  // such call.
  int SyncFileSystem() const;

  // Starts writing the file's data to the disk without waiting for it, so
  // that a later sync has less to wait for. Does nothing where there is no
  // such call.
  void StartWriteback() const;

  // Closes the file now, with the error of the close.
  int Close();

private:
  // Takes fd, opened non-blocking, and makes it blocking again: a regular
  // file always, any other kind too when blockAnyKind.
  int Adopt(int fd, FileStatus& status, bool blockAnyKind = false);

  int native_ = -1;  // the system's handle, -1 when closed
};

// True when File::OpenBeneath uses the kernel's beneath-resolution, false
// when it walks the components itself.
bool KernelResolvesBeneath();

// What path leads to, links followed.
int StatusOf(const std::string& path, FileStatus& status);

// Where the symbolic links at the end of path lead: path itself when it is
// no link, else the target of its link, followed link by link (a relative
// target taken from the link's directory) up to the first path that is no
// link or does not exist, the path a file would then be made at. Links in
// the directories of the path stay as they are.
int ResolveLinks(const std::string& path, std::string& resolved);

// 0 when the process may write to the existing file at path.
int CheckWritable(const std::string& path);

// Moves from over to (replacing a file there).
int RenameFile(const std::string& from, const std::string& to);

int RemoveFile(const std::string& path);

}  // namespace brix::platform
