#include "muscle/list_files.h"

#include <algorithm>

#include "common/ascii.h"
#include "common/display_text.h"
#include "common/path.h"
#include "common/run_context.h"
#include "muscle/muscle_message.h"
#include "platform/directories.h"
#include "platform/system.h"

namespace brix {
namespace {

// "*" matches any run of characters, "?" any one; letters in any case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Any of the ";"-separated patterns matches.
bool MatchesAnyPattern(const std::string& name, const std::string& patterns) {
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = patterns.find(';', begin);
    if (MatchesPattern(name, patterns.substr(begin, end == std::string::npos ? std::string::npos : end - begin)))
      return true;
    if (end == std::string::npos) return false;
    begin = end + 1;
  }
}

FileIdentity IdentityOf(const platform::FileStatus& status) { return {status.device, status.inode}; }

// A directory still to be listed: the text its entries' paths start with
// and the path to open it by.
struct PendingDir {
  std::string prefix;
  std::string openPath;
  bool followLink = false;  // only the pattern's own directory may be a link
};

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  platform::FileStatus status;
  if (platform::StatusOf(path, status) != 0) return std::nullopt;
  return IdentityOf(status);
}

std::vector<ListedFile> ListFiles(const RunContext& run, const std::string& pattern) {
  std::size_t split = pattern.find_last_of("/\\");
  std::string prefix = split == std::string::npos ? std::string() : pattern.substr(0, split + 1);
  std::string namePattern = split == std::string::npos ? pattern : pattern.substr(split + 1);

  std::vector<ListedFile> result;
  std::vector<PendingDir> pending{{prefix, prefix.empty() ? std::string(".") : prefix, true}};
  std::vector<platform::DirectoryEntry> entries;
  while (!pending.empty()) {
    PendingDir current = std::move(pending.back());
    pending.pop_back();

    // Unreadable or gone: left out; where no file handle was left, with a
    // box that says so, since the directory itself may be fine.
    if (const int error = platform::ListDirectory(current.openPath, current.followLink, entries); error != 0) {
      if (platform::OutOfFileHandles(error))
        ShowMuscleMessage(run,
                          "'" + DisplayText(current.openPath) + "' cannot be listed: " + SystemErrorText(error) +
                              " - skipping",
                          MessageIcon::Warning);
      continue;
    }
    // A directory read is an input: a file added to it changes the list.
    std::string listed = current.openPath;
    while (listed.size() > 1 && IsSeparator(listed.back())) listed.pop_back();
    RecordInput(run, listed);

    // Entries come in byte order of their names, without hidden ones; a
    // link counts by what it points at, and only regular files are listed
    // (a FIFO or device would block or never end when read).
    std::vector<ListedFile> files;
    std::vector<std::string> subdirs;
    for (platform::DirectoryEntry& entry : entries) {
      if (entry.status.kind == platform::FileKind::Directory) {
        subdirs.push_back(std::move(entry.name));
        continue;
      }
      if (entry.status.kind != platform::FileKind::Regular || !MatchesAnyPattern(entry.name, namePattern)) continue;
      files.push_back({current.prefix + entry.name, IdentityOf(entry.status)});
    }
    for (ListedFile& file : files) {
      RecordInput(run, file.path);
      result.push_back(std::move(file));
    }
    // Last subdirectory pushed first, so the first is listed next.
    for (auto it = subdirs.rbegin(); it != subdirs.rend(); ++it)
      pending.push_back({current.prefix + *it + kPathSeparator, current.prefix + *it, false});
  }
  return result;
}

}  // namespace brix
