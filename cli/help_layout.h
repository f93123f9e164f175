// The --help of Brix's command lines, laid out within 80 columns: options
// with their argument in a column of their own, each description wrapped
// beside it with its default at its end, and the texts around them wrapped
// line by line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace brix::cli {

inline constexpr std::size_t kHelpWidth = 80;

// Each line of text wrapped at width between words; the lines it is broken
// into keep its indentation, and where it starts with a list marker
// ("  2  usage error: ...") the indentation of the text after the marker.
std::string WrapHelpText(std::string_view text, std::size_t width = kHelpWidth);

// A formatter for CLI::App::formatter: "  -o,--output-dir DIR" then the
// wrapped description with " (default: VALUE)" where the option captured a
// default; no "Excludes:" or "Needs:" in the option column (the
// descriptions say so where it matters); the app's description and footer
// wrapped by WrapHelpText.
std::shared_ptr<CLI::Formatter> HelpFormatter();

// The arguments with "/?", as Windows users ask a program for its help,
// read as "--help" where the program runs on Windows (before a "--");
// elsewhere "/?" is a path and stays one.
std::vector<std::string> WithHelpAsOnTheSystem(std::vector<std::string> arguments);

}  // namespace brix::cli
