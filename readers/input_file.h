// Reading a whole input file into memory, bounded in size.
#pragma once

#include <cstdint>
#include <string>

#include "common/read_file.h"
#include "common/result.h"
#include "formats/file_limits.h"
#include "readers/read_problem.h"

namespace brix {

// No file that Brix writes is larger (its writers refuse to write one); a
// larger one is refused before anything is allocated for it.
inline constexpr std::uint64_t kMaxInputBytes = file_limits::kMaxFileBytes;

// The bytes of the file at path. Otherwise the error, also given to
// problems, its reason naming the system's reason: CannotOpen when it cannot
// be opened, or is a folder, a pipe or a device; CannotRead when reading it
// failed; TooLarge when it is larger than kMaxInputBytes.
Result<FileBytes> ReadInputFile(const std::string& path, ProblemSink& problems);

// A reader's file form: the record emptied, the file read with
// ReadInputFile, its bytes given to parse(bytes, sink, record).
template <typename Record, typename Parse>
Outcome ReadInputWith(const std::string& path, ReadProblems& problems, Record& record, Parse parse) {
  record = Record{};
  ProblemSink sink(path, problems);
  Result<FileBytes> bytes = ReadInputFile(path, sink);
  if (!bytes) return bytes.error();
  return parse(bytes->view(), sink, record);
}

}  // namespace brix
