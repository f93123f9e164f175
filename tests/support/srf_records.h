// An SRF file's bytes as the reader gives them back, for tests that look at
// what a run wrote.
#pragma once

#include <string>

#include "readers/srf_reader.h"

namespace brix::test {

// The records of the bytes; empty ones when they are no well-formed SRF file.
inline SrfFile ParsedSrf(const std::string& bytes) {
  ReadProblems problems;
  ProblemSink sink("file.SRF", problems);
  SrfFile srf;
  if (!ParseSrf(bytes, sink, srf)) return SrfFile{};
  return srf;
}

}  // namespace brix::test
