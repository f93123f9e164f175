/*
 * Turns problems into one-line text and collects them for one file in a vector the caller owns.
 * The sink's reporting methods all go through Add, which counts and caps; outcome uses that count
 * and the start index taken at construction, so entries already in the vector are left alone.
 */
#include "readers/read_problem.h"

#include "common/display_text.h"

namespace brix {

std::string QuoteText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return "'" + DisplayText(text.substr(0, kShown)) + "...'";
  return "'" + DisplayText(text) + "'";
}

std::string FormatProblem(const Error& problem) {
  const std::string file = DisplayText(problem.file);
  switch (problem.place) {
    case ErrorPlace::Offset: return file + ": offset " + std::to_string(problem.position) + ": " + problem.reason;
    case ErrorPlace::Line: return file + ": line " + std::to_string(problem.position) + ": " + problem.reason;
    case ErrorPlace::File:
    case ErrorPlace::Mesh: break;
  }
  return file + ": " + problem.reason;
}

Outcome ProblemSink::outcome() const {
  if (count_ == 0) return {};
  return out_[first_];
}

void ProblemSink::Add(ErrorKind kind, ErrorPlace place, std::uint64_t position, int systemCode, std::string what) {
  if (count_ > kMaxProblemsPerFile) return;
  ++count_;
  Error problem;
  problem.file = file_;
  // The 101st call stores this notice in place of its own problem, so one file adds at most 101
  // entries; call 102 and later return above.
  if (count_ > kMaxProblemsPerFile) {
    problem.kind = ErrorKind::Malformed;
    problem.reason = "more problems follow; only the first " + std::to_string(kMaxProblemsPerFile) + " are listed";
  } else {
    problem.kind = kind;
    problem.place = place;
    problem.position = position;
    problem.systemCode = systemCode;
    problem.reason = std::move(what);
  }
  out_.push_back(std::move(problem));
}

}  // namespace brix
