// The main dialog's behaviour, the same in every front end: its fields and
// which control shows each, the log, the joint descriptions and where their
// file lives, the name prefix that follows the input path, and the commands
// "Create!", "Edit Joint Descriptions...", "Preview..." and About, none of
// which is taken while a run works. It is the dispatch's dialog; the front
// end draws it through a MainDialogView.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/log_field.h"
#include "app/dialogs/main_dialog_view.h"
#include "app/dispatch.h"
#include "writers/joint_descs.h"

namespace brix::gui {

// The box "Create!" shows, captioned "Brix", for a general import that would
// make nothing (AsksForNothing): the run is not started, nothing is stored.
extern const char* const kNothingToCreateText;

class MainDialogController final : public DispatchDialog {
public:
  explicit MainDialogController(MainDialogView& view) : view_(view) {}

  // The start-up in two steps around the front end's own. StartFields sets
  // the fields the settings give (and the soul class's default) and returns
  // the last imported scene, where the file chooser starts. FinishStart
  // finds JointInfo.txt (beside executableDir or in the user's settings
  // folder) and loads it, shows the fields and logs "Ready".
  std::string StartFields();
  void FinishStart(const std::string& executableDir);

  // What the dispatch needs of the dialog: the fields go to their controls
  // and back in one order, the log's place among them.
  void ReadControls() override { Exchange(true); }
  void WriteControls() override { Exchange(false); }
  void ScrollLogToEnd() override { view_.ScrollLogToEnd(); }
  ConversionRequest& fields() override { return fields_; }
  std::string& logText() override { return log_.field(); }
  void AppendToLog(std::string_view text) override { log_.Append(text); }
  const JointDescList& jointDescs() const override { return jointDescs_; }

  // The log as the pane shows it and exchanges it.
  const LogField& log() const { return log_; }
  const std::string& jointInfoPath() const { return jointInfoPath_; }
  // True while "Create!" works.
  bool running() const { return running_; }
  // The files of the last run that wrote any, in the order written.
  const std::vector<std::string>& lastRunFiles() const { return lastRunFiles_; }

  // A scene named on the program's command line (as a file manager's "Open
  // with" passes it): the scene field shows it, the name prefix following,
  // as if it had been chosen.
  void OpenScene(const std::string& path);

  // The input path's change notification: the name prefix follows it.
  void OnInputPathChange();
  // The commands.
  void OnCreate();
  void OnEditJointDescriptions();
  void OnAbout();
  void OnPreview();

private:
  void Exchange(bool toFields);

  MainDialogView& view_;
  ConversionRequest fields_;
  LogField log_;
  std::string jointInfoPath_;
  JointDescList jointDescs_;
  bool running_ = false;
  std::vector<std::string> lastRunFiles_;
};

}  // namespace brix::gui
