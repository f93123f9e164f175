// Reading a whole input file into memory, bounded in size.
#pragma once

#include <cstdint>
#include <string>

#include "common/read_file.h"
#include "common/status.h"
#include "readers/read_problem.h"

namespace brix {

// No file that Brix writes comes near this; a larger one is refused before
// anything is allocated for it.
inline constexpr std::uint64_t kMaxInputBytes = 256ull << 20;

// The bytes of the file at path. S_OK; E_ACCESSDENIED (with a problem naming
// the system's reason) when it cannot be opened or read, or is a folder, a
// pipe or a device; E_FAIL when it is larger than kMaxInputBytes.
Status ReadInputFile(const std::string& path, FileBytes& bytes, ProblemSink& problems);

// A reader's file form: the record emptied, the file read with
// ReadInputFile, its bytes given to parse(bytes, sink, record).
template <typename Record, typename Parse>
Status ReadInputWith(const std::string& path, ReadProblems& problems, Record& record, Parse parse) {
  record = Record{};
  ProblemSink sink(path, problems);
  FileBytes bytes;
  const Status status = ReadInputFile(path, bytes, sink);
  if (Failed(status)) return status;
  return parse(bytes.view(), sink, record);
}

}  // namespace brix
