#include "muscle/list_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "common/ascii.h"
#include "common/path.h"
#include "common/run_record.h"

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

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// A directory still to be listed: the text its entries' paths start with
// and the path to open it by.
struct PendingDir {
  std::string prefix;
  std::string openPath;
  bool followLink = false;  // only the pattern's own directory may be a link
};

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

std::vector<ListedFile> ListFiles(const std::string& pattern) {
  std::size_t split = pattern.find_last_of("/\\");
  std::string prefix = split == std::string::npos ? std::string() : pattern.substr(0, split + 1);
  std::string namePattern = split == std::string::npos ? pattern : pattern.substr(split + 1);

  std::vector<ListedFile> result;
  std::vector<PendingDir> pending{{prefix, prefix.empty() ? std::string(".") : prefix, true}};
  while (!pending.empty()) {
    PendingDir current = std::move(pending.back());
    pending.pop_back();

    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (current.followLink ? 0 : O_NOFOLLOW);
    int fd = ::open(current.openPath.c_str(), flags);
    if (fd < 0) continue;  // unreadable or gone: left out
    DirPtr dir(::fdopendir(fd));
    if (!dir) {
      ::close(fd);
      continue;
    }
    // A directory read is an input: a file added to it changes the list.
    std::string listed = current.openPath;
    while (listed.size() > 1 && IsSeparator(listed.back())) listed.pop_back();
    RecordInput(listed);

    std::vector<ListedFile> files;
    std::vector<std::string> subdirs;
    while (const dirent* entry = ::readdir(dir.get())) {
      std::string name = entry->d_name;
      if (name.empty() || name[0] == '.') continue;
      struct stat info;
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        subdirs.push_back(std::move(name));
        continue;
      }
      if (!MatchesAnyPattern(name, namePattern)) continue;
      // A link counts by what it points at; only regular files are listed
      // (a FIFO or device would block or never end when read).
      if (S_ISLNK(info.st_mode) && ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) != 0) continue;
      if (!S_ISREG(info.st_mode)) continue;
      files.push_back({current.prefix + name, IdentityOf(info)});
    }
    dir.reset();

    std::sort(files.begin(), files.end(),
              [](const ListedFile& a, const ListedFile& b) { return a.path < b.path; });
    std::sort(subdirs.begin(), subdirs.end());
    for (ListedFile& file : files) {
      RecordInput(file.path);
      result.push_back(std::move(file));
    }
    // Last subdirectory pushed first, so the first is listed next.
    for (auto it = subdirs.rbegin(); it != subdirs.rend(); ++it)
      pending.push_back({current.prefix + *it + kPathSeparator, current.prefix + *it, false});
  }
  return result;
}

}  // namespace brix
