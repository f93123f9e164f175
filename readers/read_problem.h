// What is wrong with a file that a reader was given, and where, as the one
// error type: kind Malformed for its content (CannotOpen, CannotRead or
// TooLarge for the file itself), place Offset (a byte offset in a binary
// file), Line (a line of a text file) or File (the file as a whole), the
// position, and what is wrong in the reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace brix {

using ReadProblems = std::vector<Error>;

// A reader stops collecting after this many problems in one file, with a
// last one that says so: a hostile file cannot make an unbounded report.
inline constexpr std::size_t kMaxProblemsPerFile = 100;

// "'TEXT'" for a problem's description: at most 40 characters of the text,
// each control character as \xNN, so that a problem stays on one line.
std::string QuoteText(std::string_view text);

// "FILE: offset N: REASON", "FILE: line N: REASON" or "FILE: REASON".
std::string FormatProblem(const Error& problem);

// Collects the problems of one file, up to kMaxProblemsPerFile.
class ProblemSink {
public:
  ProblemSink(std::string file, ReadProblems& out) : file_(std::move(file)), out_(out), first_(out.size()) {}

  // Faults of the content: kind Malformed.
  void AtFile(std::string what) { Add(ErrorKind::Malformed, ErrorPlace::File, 0, 0, std::move(what)); }
  void AtOffset(std::uint64_t offset, std::string what) {
    Add(ErrorKind::Malformed, ErrorPlace::Offset, offset, 0, std::move(what));
  }
  void AtLine(std::uint64_t line, std::string what) {
    Add(ErrorKind::Malformed, ErrorPlace::Line, line, 0, std::move(what));
  }
  // The file itself cannot be taken in (CannotOpen, CannotRead, TooLarge),
  // with the system's code when there is one.
  void OfFile(ErrorKind kind, int systemCode, std::string what) {
    Add(kind, ErrorPlace::File, 0, systemCode, std::move(what));
  }

  bool any() const { return count_ > 0; }
  // True once the cap was reached: a reader may stop looking.
  bool full() const { return count_ > kMaxProblemsPerFile; }
  const std::string& file() const { return file_; }

  // Success when no problem was found; otherwise the first one.
  Outcome outcome() const;

private:
  void Add(ErrorKind kind, ErrorPlace place, std::uint64_t position, int systemCode, std::string what);
  std::string file_;
  ReadProblems& out_;
  std::size_t first_;  // where this file's problems begin in out_
  std::size_t count_ = 0;
};

}  // namespace brix
