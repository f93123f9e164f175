#include "fuzz/reader_harness.h"

#include <algorithm>
#include <sstream>

#include "inspect/printers.h"

namespace brix::fuzz {

void CheckProblems(Status status, const ReadProblems& problems, std::string_view input) {
  Expect(Failed(status) == !problems.empty(), "a reader's status and its problems disagree");
  Expect(problems.size() <= kMaxProblemsPerFile + 1, "a reader listed more problems than its cap");
  const std::size_t lines = std::size_t(std::count(input.begin(), input.end(), '\n')) + 1;
  for (const ReadProblem& problem : problems) {
    const std::string text = FormatProblem(problem);
    Expect(!problem.what.empty(), "a problem says nothing", text);
    Expect(problem.place != ProblemPlace::Offset || problem.position <= input.size(),
           "a problem's offset lies past the end of the input", text);
    Expect(problem.place != ProblemPlace::Line || (problem.position >= 1 && problem.position <= lines),
           "a problem's line is not a line of the input", text);
    Expect(std::none_of(problem.what.begin(), problem.what.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
           "a problem's text holds a control character", text);
  }
}

void PrintEveryForm(const inspect::FileReport& report) {
  const std::vector<inspect::FileReport> reports{report};
  std::ostringstream out;
  inspect::PrintSummaries(reports, out);
  inspect::PrintProblems(reports, out);
  inspect::PrintDump(reports, out);
  for (auto content : {inspect::JsonContent::Problems, inspect::JsonContent::Summary, inspect::JsonContent::Records})
    out << inspect::JsonReport(reports, content);
  Expect(!out.str().empty(), "brix-inspect printed nothing");
}

}  // namespace brix::fuzz
