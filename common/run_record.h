// What a run reads and writes, for build systems: the files and directories
// it read and the output files it put in place. A run records into the
// recorder of its context (common/run_context.h); without one nothing is
// recorded.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brix {

class RunRecorder {
public:
  RunRecorder() = default;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Safe to call from any thread. A path noted twice is kept once, at its
  // first place.
  void NoteInput(std::string_view path);      // a file or directory read
  void NoteSceneRead(std::string_view path);  // a scene opened and read in full; also an input
  void NoteOutput(std::string_view path);     // an output file put in place (or, dry, that would be)

  // In the order first noted.
  std::vector<std::string> inputs() const;
  std::vector<std::string> scenesRead() const;
  std::vector<std::string> outputs() const;

private:
  struct PathList {
    std::vector<std::string> order;
    std::unordered_set<std::string> seen;
    void Add(std::string_view path);
  };

  mutable std::mutex mutex_;
  PathList inputs_;
  PathList scenes_;
  PathList outputs_;
};

}  // namespace brix
