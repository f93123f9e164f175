#include "cli/help_layout.h"

#include <sstream>
#include <vector>

namespace brix::cli {
namespace {

// Where the descriptions start.
constexpr std::size_t kOptionColumn = 30;

// The indentation of a line's continuation: its own, and past a list
// marker of digits and blanks ("  2  ").
std::size_t ContinuationIndent(std::string_view line) {
  std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos) return 0;
  std::size_t at = indent;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at > indent && at + 1 < line.size() && line[at] == ' ' && line[at + 1] == ' ') {
    while (at < line.size() && line[at] == ' ') ++at;
    return at;
  }
  return indent;
}

// The words of text (split at spaces and line ends), each line at most width - indent wide where it can be, the
// first line starting at column first (already written), the others at
// indent.
void AppendWrapped(std::string& out, std::string_view text, std::size_t first, std::size_t indent, std::size_t width) {
  std::size_t column = first;
  bool lineStart = true;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    if (at == text.size()) break;
    std::size_t end = text.find_first_of(" \n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    at = end;
    if (!lineStart && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineStart = false;
  }
}

class Layout : public CLI::Formatter {
public:
  Layout() { column_width(kOptionColumn); }

  std::string make_description(const CLI::App* app) const override {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : WrapHelpText(description) + "\n";
  }

  std::string make_footer(const CLI::App* app) const override {
    const std::string footer = app->get_footer();
    return footer.empty() ? std::string() : WrapHelpText(footer) + "\n";
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts;
    if (option->get_type_size() != 0 && !option->get_type_name().empty()) opts += " " + option->get_type_name();
    return opts;
  }

  std::string make_option_desc(const CLI::Option* option) const override {
    std::string description = option->get_description();
    if (option->get_type_size() != 0 && !option->get_default_str().empty())
      description += " (default: " + option->get_default_str() + ")";
    return description;
  }

  std::string make_option(const CLI::Option* option, bool positional) const override {
    // A positional's name says what it is: no argument after it.
    std::string line = "  " + make_option_name(option, positional) + (positional ? "" : make_option_opts(option));
    if (line.size() + 2 > kOptionColumn) {
      line += '\n';
      line.append(kOptionColumn, ' ');
    } else {
      line.append(kOptionColumn - line.size(), ' ');
    }
    AppendWrapped(line, make_option_desc(option), kOptionColumn, kOptionColumn, kHelpWidth);
    return line + "\n";
  }
};

}  // namespace

std::string WrapHelpText(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::size_t indent = line.find_first_not_of(' ');
    if (line.size() <= width) {
      out += line;  // as it is written, its spacing kept
    } else if (indent != std::string_view::npos) {
      // The indentation and a list marker as they are, the rest wrapped.
      const std::size_t body = ContinuationIndent(line);
      out += line.substr(0, body);
      AppendWrapped(out, line.substr(body), body, body, width);
    }
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::shared_ptr<CLI::Formatter> HelpFormatter() { return std::make_shared<Layout>(); }

std::vector<std::string> WithHelpAsOnTheSystem(std::vector<std::string> arguments) {
#ifdef _WIN32
  for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i)
    if (arguments[i] == "/?") arguments[i] = "--help";
#endif
  return arguments;
}

}  // namespace brix::cli
