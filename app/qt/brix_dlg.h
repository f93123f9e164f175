// The main dialog: the request fields, the log, the joint descriptions, the
// two browse edits and the commands "Create!" and "Edit Joint
// Descriptions...". It is the dispatch's dialog and, once started, the log
// sink of the host interface.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/templates.h"
#include "app/dispatch.h"
#include "app/qt/dialog.h"
#include "app/qt/log_pane.h"
#include "app/qt/qt_host.h"
#include "writers/joint_descs.h"

class QAction;

namespace brix::gui {

class BrowseEdit;
class PreviewWindow;

class CBrixDlg : public Dialog, public DispatchDialog {
  Q_OBJECT

public:
  // Creates the dialog and runs its start-up. executableDir is where
  // JointInfo.txt is looked for (the program's own directory).
  explicit CBrixDlg(const QString& executableDir = QCoreApplication::applicationDirPath());
  ~CBrixDlg() override;

  // What the dispatch needs of the dialog.
  void ReadControls() override { UpdateData(true); }
  void WriteControls() override { UpdateData(false); }
  void ScrollLogToEnd() override;
  ConversionRequest& fields() override { return fields_; }
  std::string& logText() override { return logPane_.field(); }
  void AppendToLog(std::string_view text) override { logPane_.AppendToField(text); }
  const JointDescList& jointDescs() const override { return jointDescs_; }

  // The host the dialog's runs report to: its log pane and message boxes.
  Host& host() { return host_; }
  const std::string& jointInfoPath() const { return jointInfoPath_; }
  BrowseEdit& fileBrowse() { return *fileBrowse_; }
  BrowseEdit& folderBrowse() { return *folderBrowse_; }
  // The About item of the context menu, also on F1.
  QAction* aboutAction() const { return aboutAction_; }
  // True while "Create!" works: the window takes no command then.
  bool running() const { return running_; }
  // The files of the last run that wrote any, in the order written.
  const std::vector<std::string>& lastRunFiles() const { return lastRunFiles_; }
  // The preview window, once "Preview..." opened it.
  PreviewWindow* previewWindow() const { return preview_; }

  // The commands.
  void OnCreate();
  void OnEditJointDescriptions();
  void OnAbout();
  // "Preview...": opens (or raises) the modeless preview window.
  void OnPreview();

protected:
  void DoDataExchange(DataExchange& exchange) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OnInitDialog(const QString& executableDir);
  void OnInputPathChange();
  bool IsBlockedInput(QObject* watched, QEvent* event) const;

  ConversionRequest fields_;
  LogPane logPane_;
  BrowseEdit* fileBrowse_ = nullptr;
  BrowseEdit* folderBrowse_ = nullptr;
  std::string jointInfoPath_;
  JointDescList jointDescs_;
  QAction* aboutAction_ = nullptr;
  bool running_ = false;
  std::vector<std::string> lastRunFiles_;
  PreviewWindow* preview_ = nullptr;  // a child window, deleted with the dialog
  QtHost host_;
};

}  // namespace brix::gui
