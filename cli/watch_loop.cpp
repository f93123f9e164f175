#include "cli/watch_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/build_files.h"
#include "cli/convert_round.h"
#include "cli/joints_file.h"
#include "common/path.h"
#include "platform/files.h"
#include "platform/watch.h"
#include "scene/scene_format.h"

namespace brix::cli {
namespace {

using Clock = std::chrono::steady_clock;

// A save is taken as complete once nothing has changed for this long
// (modellers write in several steps, often a temporary file and a rename),
// or after the longer time however much goes on changing.
constexpr int kSettleMs = 30;
constexpr auto kLongestSettle = std::chrono::seconds(2);

// What the runs read, as the changes name it.
struct WatchSet {
  std::unordered_set<std::string> entries;  // directory + name of each file and folder read
  // Folders read whole (Muscle Mode's poses): a scene or folder made,
  // removed or renamed in them counts.
  std::unordered_set<std::string> folders;
  // Folders watched in place of one that is missing: anything in them counts.
  std::unordered_set<std::string> stands;
};

std::string WithoutFinalSeparators(std::string path) {
  while (path.size() > 1 && EndsWithSeparator(path)) path.pop_back();
  return path;
}

// Watches directory, or where it is missing the nearest folder above it
// that exists (where it will be made again).
void WatchFolder(platform::DirectoryWatch& watch, WatchSet& set, std::string directory) {
  while (watch.Add(directory) != 0) {
    if (directory.empty()) return;
    std::string parent = DirectoryOf(WithoutFinalSeparators(directory));
    if (parent == directory) return;
    directory = std::move(parent);
    set.stands.insert(directory);
  }
}

void AddPath(platform::DirectoryWatch& watch, WatchSet& set, const std::string& given) {
  const std::string path = WithoutFinalSeparators(given);
  platform::FileStatus status;
  if (platform::StatusOf(path, status) == 0 && status.kind == platform::FileKind::Directory) {
    set.folders.insert(path);
    watch.Add(path);
  }
  const std::string directory = DirectoryOf(path);
  set.entries.insert(JoinPath(directory, path.substr(directory.size())));
  WatchFolder(watch, set, directory);
}

bool Counts(const WatchSet& set, const platform::DirectoryChange& change) {
  if (change.lost || set.stands.count(change.directory)) return true;
  if (change.name.empty()) return true;  // a watched folder itself went
  if (set.entries.count(JoinPath(change.directory, change.name))) return true;
  return set.folders.count(WithoutFinalSeparators(change.directory)) &&
         (change.isDirectory || IsSceneFileName(change.name));
}

bool AnyCounts(const WatchSet& set, const std::vector<platform::DirectoryChange>& changes) {
  return std::any_of(changes.begin(), changes.end(),
                     [&](const platform::DirectoryChange& change) { return Counts(set, change); });
}

// Waits for a change that counts and for it to settle. False when the watch
// is to end: a stop signal, or the system cannot tell of changes.
bool WaitForSave(platform::DirectoryWatch& watch, const WatchSet& set) {
  std::vector<platform::DirectoryChange> changes;
  for (;;) {
    changes.clear();
    const platform::WatchWait waited = watch.Wait(-1, changes);
    if (waited == platform::WatchWait::Stopped) return false;
    if (waited == platform::WatchWait::Failed) {
      std::fputs("brix-convert: the system cannot tell of changes to the files read: the watch ends\n", stderr);
      return false;
    }
    if (AnyCounts(set, changes)) break;
  }
  const Clock::time_point deadline = Clock::now() + kLongestSettle;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return true;
    changes.clear();
    const platform::WatchWait waited = watch.Wait(int(std::min<long long>(kSettleMs, left)), changes);
    if (waited == platform::WatchWait::Stopped) return false;
    if (waited != platform::WatchWait::Changes) return true;
  }
}

}  // namespace

int WatchAndConvert(const ConvertOptions& options, JointDescList jointDescs) {
  platform::CatchStopSignals();
  platform::DirectoryWatch watch;
  const auto addGiven = [&](WatchSet& set) {
    for (const std::string& input : options.inputs) AddPath(watch, set, input);
    if (options.jointsPath) AddPath(watch, set, *options.jointsPath);
  };
  // Watched before the first round, so that a save while it works is seen.
  WatchSet set;
  addGiven(set);
  bool told = false;
  for (;;) {
    const ConvertRound round = ConvertOnce(options, options.jointsPath ? &jointDescs : nullptr);
    set = WatchSet{};
    addGiven(set);
    for (const std::string& path : AllRead(options, round.runs)) AddPath(watch, set, path);
    if (!told) {
      std::fprintf(stderr, "brix-convert: watching %zu files and folders for changes; Ctrl-C ends\n",
                   set.entries.size());
      told = true;
    }
    for (;;) {
      if (platform::StopRequested() || !WaitForSave(watch, set)) return round.exitStatus;
      if (!options.jointsPath) break;
      Result<JointDescList> loaded = LoadJointsFile(*options.jointsPath);
      if (loaded) {
        jointDescs = std::move(loaded).value();
        break;
      }
      std::fprintf(stderr, "brix-convert: %s\n", JointsFileFailureText(loaded.error()).c_str());
    }
  }
}

}  // namespace brix::cli
