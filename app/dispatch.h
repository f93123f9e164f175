// One conversion: the request of the main dialog, its settings stored, and
// exactly one of the four runs, with the closing log line. Plain C++: the
// dialog and brix-convert both use it, and tests drive it with a fake dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_context.h"
#include "common/status.h"
#include "writers/joint_descs.h"

namespace brix {

// The ten values of the main dialog that feed one run.
struct ConversionRequest {
  std::string inputPath;
  std::string outputDir;
  std::string namePrefix;
  std::string soulClass;
  bool genSrf = false;
  bool genTemplate = false;
  bool useJointInfo = false;
  bool muscleMode = false;
  bool genFurn = false;
  bool genBldg = false;
};

// A general import (no other run chosen) asked for neither SRF files nor a
// template: nothing to make.
inline bool AsksForNothing(const ConversionRequest& request) {
  return !request.muscleMode && !request.genFurn && !request.genBldg && !request.genSrf && !request.genTemplate;
}

// What the dispatch needs of the main dialog.
class DispatchDialog {
public:
  virtual ~DispatchDialog() = default;
  // Copies every control's value into its field (the request and the log).
  virtual void ReadControls() = 0;
  // Copies every field into its control, leaving a control whose text
  // already equals its field untouched.
  virtual void WriteControls() = 0;
  virtual void ScrollLogToEnd() = 0;
  virtual ConversionRequest& fields() = 0;
  virtual std::string& logText() = 0;
  // Appends to the log field. A dialog that keeps track of its log's growth
  // learns here that the field only grew.
  virtual void AppendToLog(std::string_view text) { logText().append(text); }
  virtual const JointDescList& jointDescs() const = 0;
};

// The four runs the dispatch chooses from. The defaults are the real runs;
// tests put recorders in their place to see which run got which arguments.
// Each takes the context of the run first.
struct ConversionRuns {
  std::function<Status(const RunContext& run, const std::string& basePath, const std::string& srfPath)> muscleMode;
  std::function<Status(const RunContext& run, const std::string& inputPath,
                       const std::optional<std::string>& namePrefix, const std::string& outputDir,
                       const std::string& soulClass)>
      furniture;
  std::function<Status(const RunContext& run, const std::string& inputPath,
                       const std::optional<std::string>& namePrefix, const std::string& outputDir,
                       const std::string& soulClass)>
      building;
  std::function<Status(const RunContext& run, const std::string& inputPath,
                       const std::optional<std::string>& namePrefix, const std::string& outputDir, bool genSrf,
                       bool genTemplate, const JointDescList* jointDescs)>
      generalImport;
};

// RunMuscleMode, RunFurniture, RunBuilding and RunGeneralImport.
const ConversionRuns& DefaultConversionRuns();

// The "Create!" command: reads the controls, stores the eight settings in
// the section "Selections" (also when the run then fails), runs one
// conversion in the given context and logs its closing line there.
// Returns the run's status. A name prefix that is not a safe name
// (IsSafeGivenName) is refused first with a message box captioned "Brix":
// E_FAIL, nothing stored, no run and no log line.
Status RunConversion(const RunContext& run, DispatchDialog& dialog,
                     const ConversionRuns& runs = DefaultConversionRuns());

// Appends a log text to the dialog: read the controls, append, write the
// controls back, scroll the log to its end.
void AppendLogToDialog(DispatchDialog& dialog, std::string_view text);

// Chooses and calls exactly one run for the request (Muscle Mode, else
// furniture, else building, else the general import) and logs
// ">>Import or creation FAILED!\r\n" or ">>Import & creation successful\r\n"
// from the sign of its status. jointDescs is handed to the general import
// only when request.useJointInfo is set; an empty name prefix is passed as
// none. The output directory gets a final separator when it lacks one; an
// empty one stays empty, the current directory. Muscle Mode writes
// outputDir + namePrefix + ".SRF". A run that runs out of memory fails
// with the log line "Out of memory: the run is stopped" before the closing
// one, its output files dropped. A context without a placer gets one that
// removes the temporaries a killed run left for the files written (see
// LeftTemporaries). Shared with brix-convert.
Status DispatchRun(const RunContext& run, const ConversionRequest& request, const JointDescList* jointDescs,
                   const ConversionRuns& runs = DefaultConversionRuns());

}  // namespace brix
