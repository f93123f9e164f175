// Output files of every run. Everything goes to a temporary file beside the
// target, which replaces the target only once all of it was written and is on
// the disk: a failed write leaves an earlier file of that name untouched and
// nothing half-written behind. Where the system allows, the temporary file
// has no name until it is complete and a file for a new target is given the
// target's name straight, so a process killed at any moment leaves no other
// name behind; only one killed between naming a replacement beside its
// target and renaming it over the target can leave that name, which the
// next write of the target removes (by the run's placer, or by the file
// itself where it has none). Errors are returned; the caller shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/files.h"

namespace brix {

struct RunContext;
class FilePlacer;
class RunRecorder;

enum class FileMode {
  Binary,
  Text,  // every "\n" is stored as CR LF, as the engine reads its text files
};

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();  // an uncommitted file is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the file, to be put in place by the run's placer and noted by
  // its recorder. When it cannot be created: a CannotOpen error with the
  // target path and the system's code, nothing left behind. Under a dry run
  // nothing is created and Commit only records the path.
  Outcome Open(const RunContext& run, const std::string& path, FileMode mode);

  // As Open, for a file written as compilers write theirs: what path names
  // that is no regular file (a device, a FIFO, a socket) is written
  // through as it comes, never replaced (a FIFO without a reader, or a
  // socket, is the system's error at once); a symbolic link is followed and
  // its target replaced atomically, the temporary file beside the target; a
  // folder is an error. The error of a file written through, or of links
  // that cannot be followed, names path; any other names the link's target.
  Outcome OpenThrough(const RunContext& run, const std::string& path, FileMode mode);

  // Whether the file opened, or failed to open, as one that replaces a
  // regular file or makes a new one: false for one written through and for
  // a path whose links could not be followed.
  bool replaces() const { return !through_; }

  // As Open, with the same checks of the target and the same errors, but
  // nothing is created and what is written is dropped; Commit only records
  // the path: for a file that a later one of the run replaces before
  // anything reads it.
  Outcome OpenReplaced(const RunContext& run, const std::string& path, FileMode mode);

  // Appends bytes (translated in text mode). After the first failed write the
  // remaining writes are skipped; Commit reports it.
  void Write(std::string_view bytes);
  void Write(const void* data, std::size_t size);
  // Little-endian binary values.
  void WriteU8(std::uint8_t value);
  void WriteI32(std::int32_t value);
  void WriteU32(std::uint32_t value);
  void WriteF32(float value);
  void WriteZeros(std::size_t count);

  // Hands what is buffered to the system now, so that failed() tells
  // whether everything so far was written.
  void Flush();

  bool failed() const { return error_ != 0; }

  // After the last write: hands everything to the system, starts getting it
  // to the disk and frees the buffer, for a file that waits for its commit.
  void Finish();

  // Whether the file is open and can still be committed (under a dry run:
  // opened, with nothing to sync).
  bool isOpen() const { return file_.isOpen() || dryRun_; }

  // Writes what is buffered, syncs it to the disk (unless SyncTogether did)
  // and puts the file in place (with the mode of the file it replaces), and
  // records it as written. On failure: a CannotWrite error (CannotOpen
  // when the file was never opened), the temporary file removed, the
  // target untouched.
  Outcome Commit();

  // Drops the file without touching the target.
  void Discard();

private:
  friend void SyncTogether(const std::vector<OutputFile*>& files);
  void Append(const char* data, std::size_t size);
  // Discards what was open and takes the run, path and mode afresh.
  void Reset(const RunContext& run, const std::string& path, FileMode mode);
  int CheckTarget(const std::string& path);
  int NameTemporaryFile();
  int PutInPlace();
  int PlaceFinishedFile();

  std::string path_;
  std::string tempPath_;
  FileMode mode_ = FileMode::Binary;
  platform::File file_;
  int error_ = 0;
  int targetMode_ = -1;              // permission bits of the file being replaced, or -1
  bool unnamed_ = false;             // the file has no name yet (tempPath_ is given at Commit)
  bool synced_ = false;              // everything written is on the disk
  bool dryRun_ = false;              // opened under a dry run
  bool through_ = false;             // written through what the path names, or its links not followed
  FilePlacer* placer_ = nullptr;     // of the run that opened it
  RunRecorder* recorder_ = nullptr;  // of the run that opened it
  std::vector<char> buffer_;         // kBufferSize bytes once open
  std::size_t used_ = 0;             // of buffer_
  std::size_t notStarted_ = 0;       // bytes written whose writeback was not started
};

// Writes what the open files hold and gets it to the disk together, with one
// sync of their file system instead of one disk wait per file; their
// Commit then puts them in place without a sync of its own. Where that sync
// fails or the system has none, each Commit syncs its own file and reports
// its own error.
void SyncTogether(const std::vector<OutputFile*>& files);

// Decides whether and when a finished output file takes its target's
// place. Without one the file is put in place at once. brix-convert hands
// one to its runs, so that where two inputs converted at once write the
// same file the result is the same as one after the other; a run's own
// placer also removes the temporary files a killed run left for a target
// before it is written again (see LeftTemporaries).
class FilePlacer {
public:
  virtual ~FilePlacer() = default;
  // Calls put, which puts the finished file at path (0 or an errno value),
  // and returns its result; or drops the file (returns 0 without calling
  // put: the file is then removed). The placer orders its calls of put.
  virtual int Place(const std::string& path, const std::function<int()>& put) = 0;
};

// Whether name (a file name without its directory) is the name OutputFile
// gives a temporary file for the target file name target: the only names a
// cleanup may remove.
bool IsTemporaryNameFor(std::string_view name, std::string_view target);

// Writes a whole text or binary file in one go through OutputFile.
Outcome WriteWholeFile(const RunContext& run, const std::string& path, std::string_view contents, FileMode mode);
// The same through OutputFile::OpenThrough.
Outcome WriteWholeFileThrough(const RunContext& run, const std::string& path, std::string_view contents, FileMode mode);

}  // namespace brix
