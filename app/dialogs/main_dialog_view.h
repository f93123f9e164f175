// What the main dialog's controller needs of a front end: its controls by
// id, its log pane, its host and the windows it opens. The Qt and the Win32
// dialogs implement it; tests implement it without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/log_field.h"
#include "common/host.h"

namespace brix::gui {

class MainDialogView {
public:
  virtual ~MainDialogView() = default;

  // Control texts (UTF-8) and ticks by id. WriteText leaves a control alone
  // whose text is already the given one, so that no change notification
  // fires; one that does fire may call back into the controller before
  // WriteText returns.
  virtual std::string ReadText(int id) const = 0;
  virtual void WriteText(int id, std::string_view text) = 0;
  virtual bool ReadCheck(int id) const = 0;
  virtual void WriteCheck(int id, bool checked) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;

  // The log pane shows the controller's log text, which changed so.
  virtual void ShowLog(LogField::Change change) = 0;
  virtual void ScrollLogToEnd() = 0;
  // A run holds the thread from BeginLogRun to EndLogRun; EndLogRun leaves
  // the pane showing the whole log with its last line in view.
  virtual void BeginLogRun() = 0;
  virtual void EndLogRun() = 0;
  // Around a run, outside its wait cursor: input that reaches the window
  // from BlockInput to UnblockInput is dropped.
  virtual void BlockInput() {}
  virtual void UnblockInput() {}

  // The host of the dialog's runs: its log, boxes and wait cursor.
  virtual Host& host() = 0;

  // The modal Joint Info Editor on text ("\n" line breaks): true on OK,
  // with the edited text in text.
  virtual bool EditJointInfoText(std::string& text) = 0;
  virtual void ShowAbout() = 0;
  // Opens (or brings up) the preview window on files.
  virtual void ShowPreview(const std::vector<std::string>& files) = 0;
  // The files of the last run changed: an open preview window lists them.
  virtual void PreviewFilesChanged(const std::vector<std::string>& files) = 0;
};

}  // namespace brix::gui
