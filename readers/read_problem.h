// What is wrong with a file that a reader was given, and where: a byte
// offset in a binary file, a line in a text file, or the file as a whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix {

enum class ProblemPlace { File, Offset, Line };

struct ReadProblem {
  std::string file;  // the path as the reader was given it
  ProblemPlace place = ProblemPlace::File;
  std::uint64_t position = 0;  // the byte offset (from 0) or the line (from 1)
  std::string what;
};

using ReadProblems = std::vector<ReadProblem>;

// A reader stops collecting after this many problems in one file, with a
// last one that says so: a hostile file cannot make an unbounded report.
inline constexpr std::size_t kMaxProblemsPerFile = 100;

// "'TEXT'" for a problem's description: at most 40 characters of the text,
// each control character as \xNN, so that a problem stays on one line.
std::string QuoteText(std::string_view text);

// "FILE: offset N: WHAT", "FILE: line N: WHAT" or "FILE: WHAT".
std::string FormatProblem(const ReadProblem& problem);

// Collects the problems of one file, up to kMaxProblemsPerFile.
class ProblemSink {
public:
  ProblemSink(std::string file, ReadProblems& out) : file_(std::move(file)), out_(out) {}

  void AtFile(std::string what) { Add(ProblemPlace::File, 0, std::move(what)); }
  void AtOffset(std::uint64_t offset, std::string what) { Add(ProblemPlace::Offset, offset, std::move(what)); }
  void AtLine(std::uint64_t line, std::string what) { Add(ProblemPlace::Line, line, std::move(what)); }

  bool any() const { return count_ > 0; }
  // True once the cap was reached: a reader may stop looking.
  bool full() const { return count_ > kMaxProblemsPerFile; }
  const std::string& file() const { return file_; }

private:
  void Add(ProblemPlace place, std::uint64_t position, std::string what);
  std::string file_;
  ReadProblems& out_;
  std::size_t count_ = 0;
};

}  // namespace brix
