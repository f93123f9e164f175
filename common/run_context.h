// What a run needs besides its arguments, handed to it in one explicit
// record: where it reports, how its output files are put in place and
// whether they are written at all, what it reads and writes noted for build
// systems, how scenes are read, and the threads its items may be worked on.
// Nothing of it lives in a thread-local or process-wide variable: a run
// gives its items a copy, so whatever is added here reaches every thread.
#pragma once

#include "common/host.h"
#include "common/result.h"
#include "common/status.h"
#include "common/output_file.h"
#include "common/run_record.h"
#include "common/worker_pool.h"

namespace brix {

// How scenes are read.
struct SceneOptions {
  // Every scene position is multiplied by it as it is read: finite, above 0.
  // glTF scenes are in metres, while the runs work in the units of a 3DS
  // scene (the building run merges corners within 1 unit).
  double unitScale = 1.0;
};

struct RunContext {
  Host* host = &DiscardingHost();   // the run's log and message boxes; never null
  FilePlacer* placer = nullptr;     // puts finished output files in place; null: renamed over the target
  RunRecorder* recorder = nullptr;  // notes what the run reads and writes; null: nothing noted
  bool dryRun = false;              // output files are only recorded, nothing is created or written
  bool strict = false;              // a warning of the run (LogWarning) makes it fail
  SceneOptions scene;
  // The threads a run's items are worked on; null: one after the other on
  // the run's own thread.
  Workers* workers = &SharedWorkers();

  RunContext() = default;
  explicit RunContext(Host& runHost) : host(&runHost) {}

  // The same context reporting to another host.
  RunContext WithHost(Host& other) const {
    RunContext copy = *this;
    copy.host = &other;
    return copy;
  }
};

// The run's reports, through its host.
inline void AppendLog(const RunContext& run, std::string_view text) { run.host->AppendLog(text); }
inline void ShowMessage(const RunContext& run, std::string_view caption, std::string_view text, MessageIcon icon) {
  run.host->ShowMessage(caption, text, icon);
}

inline void ShowFileError(const RunContext& run, int errorCode, std::string_view path) {
  ShowFileError(*run.host, errorCode, path);
}

// The status a run gives a failed operation: E_ACCESSDENIED for a file that
// cannot be opened or created, E_FAIL for every other failure.
inline Status StatusOf(const Error& error) { return error.kind == ErrorKind::CannotOpen ? E_ACCESSDENIED : E_FAIL; }

// A failed file operation as the user sees it: ShowFileError with the file
// and the system's code (nothing without a code). Returns StatusOf(error).
inline Status ShowFileFailure(const RunContext& run, const Error& error) {
  ShowFileError(run, error.systemCode, error.file);
  return StatusOf(error);
}
// S_OK, or ShowFileFailure of the error.
inline Status ShowFileFailure(const RunContext& run, const Outcome& outcome) {
  return outcome ? S_OK : ShowFileFailure(run, outcome.error());
}

// Notes to the run's recorder, if any.
inline void RecordInput(const RunContext& run, std::string_view path) {
  if (run.recorder) run.recorder->NoteInput(path);
}
inline void RecordSceneRead(const RunContext& run, std::string_view path) {
  if (run.recorder) run.recorder->NoteSceneRead(path);
}

}  // namespace brix
