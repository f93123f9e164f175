#include "readers/read_problem.h"

namespace brix {

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string QuoteText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return "'" + EscapeControls(text.substr(0, kShown)) + "...'";
  return "'" + EscapeControls(text) + "'";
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
