#include "app/dispatch.h"

#include <new>

#include "app/settings_store.h"
#include "common/display_text.h"
#include "common/error_text.h"
#include "common/left_temporaries.h"
#include "common/path.h"
#include "muscle/muscle_run.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

constexpr const char* kSection = "Selections";

const char* Flag(bool value) { return value ? "1" : "0"; }

// The settings of one press, in the order the dialog's start-up reads them
// (MuscleMode last, never read). A store that fails is passed over.
void StoreSelections(const ConversionRequest& request) {
  WriteSetting(kSection, "LastImported3DS", request.inputPath);
  WriteSetting(kSection, "LastOutputDir", request.outputDir);
  WriteSetting(kSection, "GenSRF", Flag(request.genSrf));
  WriteSetting(kSection, "GenTemplate", Flag(request.genTemplate));
  WriteSetting(kSection, "UseJointInfo", Flag(request.useJointInfo));
  WriteSetting(kSection, "GenFurn", Flag(request.genFurn));
  WriteSetting(kSection, "GenBldg", Flag(request.genBldg));
  WriteSetting(kSection, "MuscleMode", Flag(request.muscleMode));
}

Status CallRun(const RunContext& run, const ConversionRequest& request, const JointDescList* jointDescs,
               const ConversionRuns& runs) {
  // The runs append file names directly to the directory.
  const std::string outputDir = WithFinalSeparator(request.outputDir);
  if (request.muscleMode) return runs.muscleMode(run, request.inputPath, outputDir + request.namePrefix + ".SRF");

  const std::optional<std::string> namePrefix =
      request.namePrefix.empty() ? std::nullopt : std::optional<std::string>(request.namePrefix);
  if (request.genFurn) return runs.furniture(run, request.inputPath, namePrefix, outputDir, request.soulClass);
  if (request.genBldg) return runs.building(run, request.inputPath, namePrefix, outputDir, request.soulClass);
  return runs.generalImport(run, request.inputPath, namePrefix, outputDir, request.genSrf, request.genTemplate,
                            request.useJointInfo ? jointDescs : nullptr);
}

}  // namespace

const ConversionRuns& DefaultConversionRuns() {
  static const ConversionRuns runs{RunMuscleMode, RunFurniture, RunBuilding, RunGeneralImport};
  return runs;
}

Status DispatchRun(const RunContext& run, const ConversionRequest& request, const JointDescList* jointDescs,
                   const ConversionRuns& runs) {
  // A run without a placer gets one that clears what a killed run left
  // for its targets.
  SweepingPlacer ownPlacer;
  RunContext context = run;
  if (!context.placer) context.placer = &ownPlacer;
  Status status = E_FAIL;
  bool outOfMemory = false;
  // Memory running out ends the run, not the process: its output files are
  // dropped as the stack unwinds and it fails like any other.
  try {
    status = CallRun(context, request, jointDescs, runs);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  // What unwinding freed is normally enough for the closing lines; where it
  // is not, the run ends without them rather than taking the process along.
  try {
    if (outOfMemory) AppendLog(context, std::string(kOutOfMemoryText) + "\r\n");
    AppendLog(context, Failed(status) ? ">>Import or creation FAILED!\r\n" : ">>Import & creation successful\r\n");
  } catch (const std::bad_alloc&) {
  }
  return status;
}

Status RunConversion(const RunContext& run, DispatchDialog& dialog, const ConversionRuns& runs) {
  dialog.ReadControls();
  // A copy: the run's texts stay as they are while the log rewrites the
  // dialog's fields.
  const ConversionRequest request = dialog.fields();
  // The prefix goes before every file name of the run: one that would lead
  // out of the output directory or break a line is refused before anything
  // is stored or written.
  if (!IsSafeGivenName(request.namePrefix)) {
    ShowMessage(run, "Brix", "The name prefix '" + DisplayText(request.namePrefix) + "' cannot be used in a file name.",
                MessageIcon::Error);
    return E_FAIL;
  }
  StoreSelections(request);
  return DispatchRun(run, request, &dialog.jointDescs(), runs);
}

void AppendLogToDialog(DispatchDialog& dialog, std::string_view text) {
  dialog.ReadControls();
  dialog.AppendToLog(text);
  dialog.WriteControls();
  dialog.ScrollLogToEnd();
}

}  // namespace brix
