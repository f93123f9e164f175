#include "readers/read_problem.h"

#include "common/display_text.h"

namespace brix {

std::string QuoteText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return "'" + DisplayText(text.substr(0, kShown)) + "...'";
  return "'" + DisplayText(text) + "'";
}

std::string FormatProblem(const ReadProblem& problem) {
  switch (problem.place) {
    case ProblemPlace::Offset:
      return problem.file + ": offset " + std::to_string(problem.position) + ": " + problem.what;
    case ProblemPlace::Line:
      return problem.file + ": line " + std::to_string(problem.position) + ": " + problem.what;
    case ProblemPlace::File:
      break;
  }
  return problem.file + ": " + problem.what;
}

void ProblemSink::Add(ProblemPlace place, std::uint64_t position, std::string what) {
  if (count_ > kMaxProblemsPerFile) return;
  ++count_;
  if (count_ > kMaxProblemsPerFile) {
    out_.push_back({file_, ProblemPlace::File, 0, "more problems follow; only the first " +
                                                      std::to_string(kMaxProblemsPerFile) + " are listed"});
    return;
  }
  out_.push_back({file_, place, position, std::move(what)});
}

}  // namespace brix
