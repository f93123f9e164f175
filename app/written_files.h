// The output files that a run put in place, recorded on the calling thread:
// the dialog's preview lists what its last "Create!" wrote.
#pragma once

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/dispatch.h"
#include "common/output_file.h"

namespace brix {

class WrittenFiles final : public FilePlacer {
public:
  // Renames tempPath over path as the runs do without a placer, and notes
  // path once it is there. Safe to call from the threads a run works on.
  int Place(const std::string& tempPath, const std::string& path) override;

  // Each file once, in the order first put in place. Read it once the run
  // has returned.
  const std::vector<std::string>& paths() const { return paths_; }

private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::unordered_set<std::string> seen_;
};

// The runs of runs, each recording into written the files it puts in place
// (and nothing else that is written meanwhile, such as the settings).
ConversionRuns RecordingRuns(const ConversionRuns& runs, WrittenFiles& written);

}  // namespace brix
