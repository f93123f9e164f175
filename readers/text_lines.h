// The lines of an engine text file, and the strict pieces that the text
// readers parse them with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "formats/file_limits.h"
#include "readers/read_problem.h"

namespace brix {

struct TextLine {
  std::uint64_t number = 0;  // from 1
  std::string_view text;     // without its line end and leading blanks
};

// Splits bytes at each LF. The line end is LF with any carriage returns
// before it: Brix writes CR LF, and CR CR LF where a format holds "\r\n".
// Leading blanks and tabs are dropped. Problems: a line holding a control
// character other than a tab, or a NUL; a file that ends inside a line (a
// text file cut short). Each such line is left out of the result.
std::vector<TextLine> SplitLines(std::string_view bytes, ProblemSink& problems);

// The first word of a line (up to a blank or tab) and the rest after the
// blanks and tabs that follow it.
struct Keyword {
  std::string_view word;
  std::string_view rest;
};
Keyword SplitKeyword(std::string_view text);

// Words separated by runs of blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view text);

// A decimal number as "%.2f", "%.3f" or "%d" print one: an optional minus,
// digits, and a full stop with digits after it. Nothing else (no exponent,
// no "inf" or "nan", no blanks), and within the range of single precision
// (a magnitude up to FLT_MAX), as every value the writers print is.
std::optional<double> ParseNumber(std::string_view text);
// A decimal integer: an optional minus and digits, within 32 bits.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// The text without blanks and tabs at its end.
std::string_view TrimEnd(std::string_view text);

}  // namespace brix

namespace brix {

// "NAME X Y Z": a name (which may hold blanks) and three numbers after it.
struct NamedPoint {
  std::string_view name;
  double x = 0, y = 0, z = 0;
};
std::optional<NamedPoint> ParseNamedPoint(std::string_view text);

}  // namespace brix

namespace brix {

// No text file Brix writes has more lines that are not empty (its writers
// refuse to write one); a longer one is refused there, so that its records
// and their reports stay bounded.
inline constexpr std::size_t kMaxTextLines = file_limits::kMaxTextLines;

// Feeds every line of text to parser.Line, stopping once the sink is full
// or after kMaxTextLines lines that are not empty, then calls
// parser.Finish. The first problem when any was found.
template <typename Parser>
Outcome ParseLines(std::string_view text, ProblemSink& problems, Parser& parser) {
  std::size_t count = 0;
  for (const TextLine& line : SplitLines(text, problems)) {
    if (problems.full()) break;
    if (!line.text.empty() && ++count > kMaxTextLines) {
      problems.AtLine(line.number, "more than " + std::to_string(kMaxTextLines) +
                                       " lines that are not empty: larger than any file Brix writes");
      break;
    }
    parser.Line(line);
  }
  parser.Finish();
  return problems.outcome();
}

}  // namespace brix
