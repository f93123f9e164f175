#include "cli/depfile.h"

#include <unordered_set>

namespace brix::cli {
namespace {

// Characters that Ninja (1.11) ends a path at, whatever comes before them,
// or that Make reads as a pattern or an assignment.
bool Unwritable(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20 || u == 0x7f) return true;
  static constexpr std::string_view kRefused = "*?|&'\";<>^`%=";
  return kRefused.find(c) != std::string_view::npos;
}

Error Unwritten(const std::string& path) {
  Error error;
  error.kind = ErrorKind::Refused;
  error.name = path;
  error.reason = "a path cannot be written in it";
  return error;
}

}  // namespace

std::optional<std::string> DepfileWord(std::string_view path) {
  std::string word;
  std::size_t backslashes = 0;  // the run of backslashes just copied
  for (char c : path) {
    if (Unwritable(c)) return std::nullopt;
    // Before "#" and ":" Ninja takes one backslash less than there are and
    // Make half of them, and before "$" Ninja takes the backslash as the
    // escape of the "$": no writing of such backslashes reads back the same
    // in both.
    if (backslashes > 0 && (c == '#' || c == ':' || c == '$')) return std::nullopt;
    if (c == ' ') {
      // Both read 2N+1 backslashes and a space as N backslashes and a space.
      word.append(backslashes, '\\');
      word += "\\ ";
    } else if (c == '#' || c == ':') {
      word += '\\';
      word += c;
    } else if (c == '$') {
      word += "$$";
    } else {
      word += c;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  // Trailing backslashes would escape the separator that follows the word,
  // and Ninja keeps the backslash of an escaped ":" that ends a word.
  if (backslashes > 0 || (!path.empty() && path.back() == ':')) return std::nullopt;
  return word;
}

Result<std::string> DepfileText(const std::vector<std::string>& targets,
                                const std::vector<std::string>& prerequisites) {
  if (targets.empty()) return std::string();
  const std::unordered_set<std::string> targetSet(targets.begin(), targets.end());
  std::vector<std::string> targetWords, prerequisiteWords;
  for (const std::string& path : targets) {
    std::optional<std::string> word = DepfileWord(path);
    if (!word) return Unwritten(path);
    targetWords.push_back(std::move(*word));
  }
  for (const std::string& path : prerequisites) {
    if (targetSet.count(path)) continue;
    std::optional<std::string> word = DepfileWord(path);
    if (!word) return Unwritten(path);
    prerequisiteWords.push_back(std::move(*word));
  }

  std::string text;
  for (std::size_t i = 0; i < targetWords.size(); ++i) {
    text += targetWords[i];
    text += i + 1 < targetWords.size() ? " \\\n" : ":";
  }
  for (const std::string& word : prerequisiteWords) {
    text += " \\\n  ";
    text += word;
  }
  text += "\n";
  for (const std::string& word : prerequisiteWords) {
    text += "\n";
    text += word;
    text += ":\n";
  }
  return text;
}

}  // namespace brix::cli
