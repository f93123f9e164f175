/*
 * Holds a reader's outcome against the problem list it left and the bytes it was given, then
 * pushes the resulting report through the printers. The second step asks only that some output
 * appears, not a particular text. Violations go to Expect, mostly with the formatted problem as
 * detail.
 */
#include "fuzz/reader_harness.h"

#include <algorithm>
#include <sstream>

#include "inspect/printers.h"

namespace brix::fuzz {

void CheckProblems(const Outcome& outcome, const ReadProblems& problems, std::string_view input) {
  Expect(outcome.ok() == problems.empty(), "a reader's outcome and its problems disagree");
  // The agreement checked above is what permits front() here: a failed outcome has at least one
  // problem.
  if (!outcome)
    Expect(FormatProblem(outcome.error()) == FormatProblem(problems.front()),
           "a reader's error is not its first problem", FormatProblem(outcome.error()));
  Expect(problems.size() <= kMaxProblemsPerFile + 1, "a reader listed more problems than its cap");
  const std::size_t lines = std::size_t(std::count(input.begin(), input.end(), '\n')) + 1;
  for (const Error& problem : problems) {
    const std::string text = FormatProblem(problem);
    Expect(problem.kind == ErrorKind::Malformed, "a problem of bytes in memory is not a fault of their content", text);
    Expect(!problem.reason.empty(), "a problem says nothing", text);
    // An offset equal to the size is accepted, since a fault may lie at the very end.
    Expect(problem.place != ErrorPlace::Offset || problem.position <= input.size(),
           "a problem's offset lies past the end of the input", text);
    Expect(problem.place != ErrorPlace::Line || (problem.position >= 1 && problem.position <= lines),
           "a problem's line is not a line of the input", text);
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    Expect(std::none_of(problem.reason.begin(), problem.reason.end(),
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
