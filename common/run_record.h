// What a run reads and writes, for build systems: the files and directories
// it read and the output files it put in place. A run records into the
// recorder installed for its thread; without one nothing is recorded.
// A recorder may also ask for a dry run: every output file is then only
// recorded, nothing is created or written.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brix {

class RunRecorder {
public:
  explicit RunRecorder(bool dryRun = false) : dryRun_(dryRun) {}
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  bool dryRun() const { return dryRun_; }

  // Safe to call from any thread. A path noted twice is kept once, at its
  // first place.
  void NoteInput(std::string_view path);       // a file or directory read
  void NoteSceneRead(std::string_view path);   // a scene opened and read in full; also an input
  void NoteOutput(std::string_view path);      // an output file put in place (or, dry, that would be)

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

  const bool dryRun_;
  mutable std::mutex mutex_;
  PathList inputs_;
  PathList scenes_;
  PathList outputs_;
};

// The recorder of the calling thread, or nullptr. Code that hands a run's
// work to other threads installs it there too (like the host and placer).
RunRecorder* CurrentRunRecorder();

// Installs a recorder for the calling thread for the guard's lifetime.
class ScopedRunRecorder {
public:
  explicit ScopedRunRecorder(RunRecorder* recorder);
  ~ScopedRunRecorder();
  ScopedRunRecorder(const ScopedRunRecorder&) = delete;
  ScopedRunRecorder& operator=(const ScopedRunRecorder&) = delete;

private:
  RunRecorder* previous_;
};

// Notes to the calling thread's recorder, if any.
void RecordInput(std::string_view path);
void RecordSceneRead(std::string_view path);
void RecordOutput(std::string_view path);
bool IsDryRun();

}  // namespace brix
