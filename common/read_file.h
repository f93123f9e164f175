// Reading an input file: the one way every reader of Brix takes a file,
// whole, into memory, with a bound on its size. Only regular files are
// read; FIFOs and devices are refused without waiting on them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/files.h"

namespace brix {

class Workers;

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
// CannotRead (with the system's code). With workers, a large file is read
// in pieces on them.
Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t maxSize, Workers* workers = nullptr);

// The same for relative taken from directory (which ends in a separator or
// is empty), opened so that it cannot lead outside it
// (platform::File::OpenBeneath). A file that leads outside directory is
// still read when linkedDirectory is not empty and the file lies, links
// followed, in linkedDirectory (the folder a scene's own links lead to: a
// build sandbox links every input to its real place). The errors name
// directory + relative; one that leads outside is CannotOpen with the
// system's code for SystemError::LeadsOutside and the reason "it leads
// outside its folder".
Result<FileBytes> ReadFileBytesBeneath(const std::string& directory, const std::string& relative, std::size_t maxSize,
                                       const std::string& linkedDirectory = {}, Workers* workers = nullptr);

// The same, the bytes read into out (resized to the file's size), for a
// reader whose library holds a file's bytes in a vector of its own.
Outcome ReadFileBytesBeneath(const std::string& directory, const std::string& relative, std::size_t maxSize,
                             const std::string& linkedDirectory, std::vector<unsigned char>& out,
                             Workers* workers = nullptr);

// Opens relative from directory as ReadFileBytesBeneath does: 0 or the
// system's error code.
int OpenFileBeneath(platform::File& file, const std::string& directory, const std::string& relative,
                    const std::string& linkedDirectory, platform::FileStatus& status);

// The folder that the links at the end of path lead its file to, when that
// is another than path's own folder; empty otherwise.
std::string LinkedFolderOf(const std::string& path);

// True for the error of a file that leads outside its folder.
bool LeadsOutside(const Error& error);

}  // namespace brix
