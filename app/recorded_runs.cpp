/*
 * Builds a second set of runs that hold a recording guard for the length of each call and pass
 * arguments and result through.
 */
#include "app/recorded_runs.h"

namespace brix {
namespace {

// run, called with recorder installed for the calling thread.
template <typename Run>
Run Recorded(const Run& run, RunRecorder& recorder) {
  // run is copied into the wrapper; recorder is only referenced and must outlive it.
  return [run, &recorder](const auto&... arguments) {
    ScopedRunRecorder recording(&recorder);
    return run(arguments...);
  };
}

}  // namespace

ConversionRuns RecordedRuns(const ConversionRuns& runs, RunRecorder& recorder) {
  ConversionRuns recorded;
  recorded.muscleMode = Recorded(runs.muscleMode, recorder);
  recorded.furniture = Recorded(runs.furniture, recorder);
  recorded.building = Recorded(runs.building, recorder);
  recorded.generalImport = Recorded(runs.generalImport, recorder);
  return recorded;
}

}  // namespace brix
