#include "app/dialogs/main_dialog_controller.h"

#include "app/dialogs/control_ids.h"
#include "app/dialogs/joint_info_file.h"
#include "app/dialogs/main_dialog_start.h"
#include "common/run_context.h"
#include "common/run_record.h"

namespace brix::gui {
namespace {

// Which field each control of the main dialog shows, in the order of the
// exchange.
struct FieldControl {
  enum Kind { Text, Check, Log } kind;
  int id;
  std::string ConversionRequest::*text = nullptr;
  bool ConversionRequest::*check = nullptr;
};

const FieldControl kFieldControls[] = {
    {FieldControl::Text, kIdInputPath, &ConversionRequest::inputPath},
    {FieldControl::Text, kIdOutputDir, &ConversionRequest::outputDir},
    {FieldControl::Check, kIdGenSrf, nullptr, &ConversionRequest::genSrf},
    {FieldControl::Check, kIdGenTemplate, nullptr, &ConversionRequest::genTemplate},
    {FieldControl::Check, kIdUseJointInfo, nullptr, &ConversionRequest::useJointInfo},
    {FieldControl::Text, kIdNamePrefix, &ConversionRequest::namePrefix},
    {FieldControl::Check, kIdMuscleMode, nullptr, &ConversionRequest::muscleMode},
    {FieldControl::Log, kIdLog},
    {FieldControl::Check, kIdGenFurn, nullptr, &ConversionRequest::genFurn},
    {FieldControl::Text, kIdSoulClass, &ConversionRequest::soulClass},
    {FieldControl::Check, kIdGenBldg, nullptr, &ConversionRequest::genBldg},
};

}  // namespace

const char* const kNothingToCreateText =
    "Nothing to create: tick \"Create SRF File(s)\" or \"Create Template UNI\", or choose another run.";

std::string MainDialogController::StartFields() { return ReadStartFields(fields_); }

void MainDialogController::FinishStart(const std::string& executableDir) {
  jointInfoPath_ = JointInfoPath(executableDir);
  // A file that cannot be read gives no descriptions, and no message.
  (void)LoadJointDescs(jointDescs_, jointInfoPath_);
  WriteControls();
  AppendLogToDialog(*this, kReadyLogText);
}

void MainDialogController::Exchange(bool toFields) {
  for (const FieldControl& control : kFieldControls) {
    switch (control.kind) {
      case FieldControl::Text:
        if (toFields) fields_.*control.text = view_.ReadText(control.id);
        else view_.WriteText(control.id, fields_.*control.text);
        break;
      case FieldControl::Check:
        if (toFields) fields_.*control.check = view_.ReadCheck(control.id);
        else view_.WriteCheck(control.id, fields_.*control.check);
        break;
      case FieldControl::Log:
        // The log pane is read-only: what it shows is what was last given
        // to it.
        if (toFields) log_.ReadIntoField();
        else view_.ShowLog(log_.ShowField());
        break;
    }
  }
}

void MainDialogController::OpenScene(const std::string& path) {
  ReadControls();
  fields_.inputPath = path;
  fields_.namePrefix = NamePrefixFor(path);
  WriteControls();
}

void MainDialogController::OnInputPathChange() {
  ReadControls();
  fields_.namePrefix = NamePrefixFor(fields_.inputPath);
  WriteControls();
}

void MainDialogController::OnCreate() {
  if (running_) return;
  // A general import that would make nothing is not started: the box says
  // what to tick.
  ReadControls();
  if (AsksForNothing(fields_)) {
    view_.host().ShowMessage("Brix", kNothingToCreateText, MessageIcon::Warning);
    return;
  }
  running_ = true;
  // While the run works the window takes no command: input that reaches it
  // meanwhile is dropped.
  view_.BlockInput();
  // The preview lists what the run wrote, not the settings it stored.
  RunRecorder recorder;
  {
    Host& host = view_.host();
    WaitCursor wait(host);
    RunContext run(host);
    run.recorder = &recorder;
    view_.BeginLogRun();
    RunConversion(run, *this);
    view_.EndLogRun();
  }
  view_.UnblockInput();
  running_ = false;
  // The preview lists the files of the last run that wrote any.
  if (std::vector<std::string> written = recorder.outputs(); !written.empty()) {
    lastRunFiles_ = std::move(written);
    view_.EnableControl(kIdPreview, true);
    view_.PreviewFilesChanged(lastRunFiles_);
  }
}

void MainDialogController::OnEditJointDescriptions() {
  if (running_) return;
  EditJointDescriptions(view_.host(), jointInfoPath_, jointDescs_,
                        [this](std::string& text) { return view_.EditJointInfoText(text); });
}

void MainDialogController::OnAbout() {
  if (running_) return;
  view_.ShowAbout();
}

void MainDialogController::OnPreview() {
  if (running_ || lastRunFiles_.empty()) return;
  view_.ShowPreview(lastRunFiles_);
}

}  // namespace brix::gui
