// Change notification of directories, for a conversion that runs again
// whenever what it read changes; and the signals that end such a watch.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brix::platform {

// One change the system told of.
struct DirectoryChange {
  std::string directory;     // as it was added
  std::string name;          // the entry that was written, made, removed or renamed; empty for the directory itself
  bool isDirectory = false;  // the entry is a directory (where the system says)
  bool lost = false;         // changes were lost (the system's queue overflowed): anything may have changed
};

enum class WatchWait {
  Changes,   // changes were added
  TimedOut,  // none within the time
  Stopped,   // a stop signal came (CatchStopSignals)
  Failed,    // the system cannot tell of changes
};

// The entries of the directories added (not the folders below them): files
// written and closed, made, removed and renamed in or out, and the
// directory itself removed or renamed. Inotify on Linux,
// ReadDirectoryChangesW on Windows: nothing polls.
class DirectoryWatch {
public:
  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Watches directory ("" is the current one) from now on; adding one
  // already watched does nothing. 0, or the system's error code.
  int Add(const std::string& directory);

  // Waits up to timeoutMs milliseconds (negative: without end) for changes
  // and appends what came to changes.
  WatchWait Wait(int timeoutMs, std::vector<DirectoryChange>& changes);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// From now on an interrupt or termination (SIGINT and SIGTERM; Ctrl-C,
// Ctrl-Break and a closed console on Windows) no longer ends the process:
// it ends the current or next DirectoryWatch::Wait with Stopped, and
// StopRequested() turns true, so that a watch ends between two runs.
void CatchStopSignals();
bool StopRequested();

}  // namespace brix::platform
