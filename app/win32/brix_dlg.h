// The main dialog of Windows: the request fields, the live log, the joint
// descriptions, the two browse edits and the commands "Create!", "Edit
// Joint Descriptions..." and "Preview..." (the modeless preview window),
// About on F1 and in the window's menu. It is the dispatch's dialog and the log sink of its host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/dispatch.h"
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

class CBrixDlg : public Dialog, public DispatchDialog {
public:
  // executableDir is where JointInfo.txt is looked for (the program's own
  // folder). Create the window with CreateModeless.
  explicit CBrixDlg(std::string executableDir = ExecutableDirOfProgram());
  ~CBrixDlg() override;

  static std::string ExecutableDirOfProgram();

  // What the dispatch needs of the dialog.
  void ReadControls() override { UpdateData(true); }
  void WriteControls() override { UpdateData(false); }
  void ScrollLogToEnd() override { logPane_.ScrollToEnd(); }
  ConversionRequest& fields() override { return fields_; }
  std::string& logText() override { return logPane_.field(); }
  void AppendToLog(std::string_view text) override { logPane_.AppendToField(text); }
  const JointDescList& jointDescs() const override { return jointDescs_; }

  Win32Host& host() { return host_; }
  const LogPane& logPane() const { return logPane_; }
  const std::string& jointInfoPath() const { return jointInfoPath_; }
  BrowseEdit& fileBrowse() { return *fileBrowse_; }
  BrowseEdit& folderBrowse() { return *folderBrowse_; }
  // True while "Create!" works: the window takes no command then.
  bool running() const { return running_; }
  // The files of the last run that wrote any, in the order written.
  const std::vector<std::string>& lastRunFiles() const { return lastRunFiles_; }
  // The preview window, once "Preview..." opened it.
  PreviewWindow* previewWindow() const { return preview_.get(); }
  // The Joint Info Editor runs through this when set (tests answer it).
  std::function<INT_PTR(CJointInfoDlg&, HWND)> runJointInfoEditor;

  // The commands.
  void OnCreate();
  void OnEditJointDescriptions();
  void OnAbout();
  void OnPreview();

protected:
  void OnInitDialog() override;
  void DoDataExchange(DataExchange& exchange) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void OnDestroy() override;

private:
  void OnInputPathChange();

  std::string executableDir_;
  ConversionRequest fields_;
  LogPane logPane_;
  std::unique_ptr<BrowseEdit> fileBrowse_;
  std::unique_ptr<BrowseEdit> folderBrowse_;
  std::string jointInfoPath_;
  JointDescList jointDescs_;
  bool running_ = false;
  std::vector<std::string> lastRunFiles_;
  std::unique_ptr<PreviewWindow> preview_;
  Win32Host host_;
};

}  // namespace brix::win32
