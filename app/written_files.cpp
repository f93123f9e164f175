/*
 * Wraps conversion runs so that a placer is installed just while one executes; it renames finished
 * temporary files to their final paths and lists them.
 */
#include "app/written_files.h"

#include <cerrno>
#include <cstdio>

namespace brix {

int WrittenFiles::Place(const std::string& tempPath, const std::string& path) {
  // A failed rename records nothing and gives a nonzero code, EIO when errno holds 0.
  if (std::rename(tempPath.c_str(), path.c_str()) != 0) return errno != 0 ? errno : EIO;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (seen_.insert(path).second) paths_.push_back(path);
  return 0;
}

namespace {

// run, called with written installed as the thread's placer.
template <typename Run>
Run Recording(const Run& run, WrittenFiles& written) {
  // The closure copies run but refers to written, which must outlive the returned runs.
  return [run, &written](const auto&... arguments) {
    ScopedFilePlacer recording(written);
    return run(arguments...);
  };
}

}  // namespace

ConversionRuns RecordingRuns(const ConversionRuns& runs, WrittenFiles& written) {
  ConversionRuns recording;
  recording.muscleMode = Recording(runs.muscleMode, written);
  recording.furniture = Recording(runs.furniture, written);
  recording.building = Recording(runs.building, written);
  recording.generalImport = Recording(runs.generalImport, written);
  return recording;
}

}  // namespace brix
