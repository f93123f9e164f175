// The main dialog of Windows: the controls of its template, the live log,
// the two browse edits, About on F1 and in the window's menu, the Joint
// Info Editor and the modeless preview window, all drawn for the controller
// of app/dialogs, which holds the dialog's behaviour. Its host is the log
// sink of its runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/main_dialog_controller.h"
#include "app/dialogs/main_dialog_view.h"
#include "app/win32/browse_edit.h"
#include "app/win32/dialog.h"
#include "app/win32/log_pane.h"
#include "app/win32/preview_window.h"
#include "app/win32/win32_host.h"
#include "writers/joint_descs.h"

namespace brix::win32 {

class CJointInfoDlg;

// The ids of the browse buttons and of the About item of the window menu.
inline constexpr int kIdBrowseInput = 1100;
inline constexpr int kIdBrowseOutput = 1101;
inline constexpr UINT kIdmAbout = 0x0010;

class CBrixDlg : public Dialog, public gui::MainDialogView {
public:
  // executableDir is where JointInfo.txt is looked for (the program's own
  // folder). Create the window with CreateModeless.
  explicit CBrixDlg(std::string executableDir = ExecutableDirOfProgram());
  ~CBrixDlg() override;

  static std::string ExecutableDirOfProgram();

  gui::MainDialogController& controller() { return controller_; }
  // The controller's state, for a look from outside.
  const JointDescList& jointDescs() const { return controller_.jointDescs(); }
  const std::string& jointInfoPath() const { return controller_.jointInfoPath(); }
  // True while "Create!" works: the window takes no command then.
  bool running() const { return controller_.running(); }
  // The files of the last run that wrote any, in the order written.
  const std::vector<std::string>& lastRunFiles() const { return controller_.lastRunFiles(); }

  Win32Host& host() override { return host_; }
  const LogPane& logPane() const { return logPane_; }
  BrowseEdit& fileBrowse() { return *fileBrowse_; }
  BrowseEdit& folderBrowse() { return *folderBrowse_; }
  // The preview window, once "Preview..." opened it.
  PreviewWindow* previewWindow() const { return preview_.get(); }
  // The Joint Info Editor runs through this when set (tests answer it).
  std::function<INT_PTR(CJointInfoDlg&, HWND)> runJointInfoEditor;

  // What the controller draws through.
  std::string ReadText(int id) const override { return ControlText(id); }
  void WriteText(int id, std::string_view text) override { SetControlText(id, text); }
  bool ReadCheck(int id) const override { return IsChecked(id); }
  void WriteCheck(int id, bool checked) override { SetChecked(id, checked); }
  void EnableControl(int id, bool enabled) override;
  void ShowLog(gui::LogField::Change change) override { logPane_.Show(change); }
  void ScrollLogToEnd() override { logPane_.ScrollToEnd(); }
  void BeginLogRun() override { logPane_.BeginRun(); }
  void EndLogRun() override { logPane_.EndRun(); }
  void UnblockInput() override;
  bool EditJointInfoText(std::string& text) override;
  void ShowAbout() override;
  void ShowPreview(const std::vector<std::string>& files) override;
  void PreviewFilesChanged(const std::vector<std::string>& files) override;

protected:
  void OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void OnDestroy() override;

private:
  std::string executableDir_;
  gui::MainDialogController controller_{*this};
  LogPane logPane_{controller_.log()};
  std::unique_ptr<BrowseEdit> fileBrowse_;
  std::unique_ptr<BrowseEdit> folderBrowse_;
  std::unique_ptr<PreviewWindow> preview_;
  Win32Host host_;
};

}  // namespace brix::win32
