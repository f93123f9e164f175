#include "common/left_temporaries.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "common/path.h"
#include "platform/directories.h"
#include "platform/files.h"

namespace brix {
namespace {

struct HeldTemporaries {
  std::mutex mutex;
  std::unordered_set<std::string> paths;
};

HeldTemporaries& Held() {
  static HeldTemporaries held;
  return held;
}

bool IsHeld(const std::string& path) {
  HeldTemporaries& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  return held.paths.count(path) != 0;
}

}  // namespace

void HoldTemporary(const std::string& path) {
  HeldTemporaries& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  held.paths.insert(path);
}

void ReleaseTemporary(const std::string& path) {
  HeldTemporaries& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  held.paths.erase(path);
}

void LeftTemporaries::RemoveFor(const std::string& path) {
  const PathParts parts = SplitPath(path);
  const std::string directory = parts.drive + parts.directory;
  const std::string target = parts.name + parts.extension;
  std::lock_guard<std::mutex> lock(mutex_);
  auto [listed, first] = candidates_.try_emplace(directory);
  if (first) {
    std::vector<std::string> names;
    // A directory that cannot be listed has nothing to remove: the write
    // itself reports what is wrong with it.
    platform::ListAllNames(directory.empty() ? "." : directory, names);
    for (std::string& name : names) {
      const std::string_view view = name;
      if (view.size() > 5 && view.front() == '.' && view.substr(view.size() - 4) == ".tmp")
        listed->second.push_back(std::move(name));
    }
  }
  std::vector<std::string>& candidates = listed->second;
  const auto left = std::stable_partition(candidates.begin(), candidates.end(),
                                          [&](const std::string& name) { return !IsTemporaryNameFor(name, target); });
  // A name that cannot be removed (gone meanwhile, not a file) is left as
  // it is.
  // One this process is still writing is no left one.
  for (auto name = left; name != candidates.end(); ++name)
    if (!IsHeld(directory + *name)) platform::RemoveFile(directory + *name);
  candidates.erase(left, candidates.end());
}

int SweepingPlacer::Place(const std::string& path, const std::function<int()>& put) {
  std::lock_guard<std::mutex> lock(mutex_);
  left_.RemoveFor(path);
  return put();
}

}  // namespace brix
