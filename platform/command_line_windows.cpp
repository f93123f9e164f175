#include "platform/command_line.h"

#include "platform/wide_text.h"

namespace brix::platform {
namespace {

// Quoted when it has blanks or quotes (or is empty), each quote escaped and
// the backslashes before a quote or the closing one doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::wstring line = QuotedArgument(WideText(program));
  for (const std::string& arg : args) line += L" " + QuotedArgument(WideText(arg));
  return line;
}

}  // namespace brix::platform
