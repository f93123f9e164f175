// Temporary output files that a process killed at the wrong moment left
// beside their targets: one killed between naming a finished replacement
// beside its target and renaming it over the target leaves that name. The
// next run that writes the target removes them, and only names of exactly
// the shape OutputFile gives that target's temporaries. Each output
// directory is listed once, at its first file, so that writing thousands
// of files into it costs one listing, not one for each.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/output_file.h"

namespace brix {

class LeftTemporaries {
public:
  // Removes the temporary files left for the target at path. Names that
  // appear after the directory was listed are not seen: the runs of this
  // process put their files in place in order, under their placer.
  void RemoveFor(const std::string& path);

private:
  std::mutex mutex_;
  // Output directory -> names in it that may be temporaries (hidden and
  // ending in ".tmp"), until removed.
  std::unordered_map<std::string, std::vector<std::string>> candidates_;
};

// The named temporaries this process is writing (where the file system
// gives no unnamed files, each output has one from its start): a sweep
// never takes them for what a killed run left, whichever target they are
// for and whenever the directory was listed.
void HoldTemporary(const std::string& path);
void ReleaseTemporary(const std::string& path);

// The placer of a run that has none of its own: every file is put in place
// at once, after what a killed run left for its target was removed.
class SweepingPlacer final : public FilePlacer {
public:
  int Place(const std::string& path, const std::function<int()>& put) override;

private:
  std::mutex mutex_;  // the run's files are put in place one at a time
  LeftTemporaries left_;
};

}  // namespace brix
