// The main dialog of Qt: the controls of its template, the log pane, the
// two browse edits, About on F1 and in the context menu, the Joint Info
// Editor and the preview window, all drawn for the controller of
// app/dialogs, which holds the dialog's behaviour. Its host is, once
// started, the log sink of the host interface.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <vector>

#include "app/dialogs/main_dialog_controller.h"
#include "app/dialogs/main_dialog_view.h"
#include "app/dialogs/templates.h"
#include "app/qt/dialog.h"
#include "app/qt/log_pane.h"
#include "app/qt/qt_host.h"
#include "writers/joint_descs.h"

class QAction;

namespace brix::gui {

class BrowseEdit;
class PreviewWindow;

class CBrixDlg : public Dialog, public MainDialogView {
  Q_OBJECT

public:
  // Creates the dialog and runs its start-up. executableDir is where
  // JointInfo.txt is looked for (the program's own directory).
  explicit CBrixDlg(const QString& executableDir = QCoreApplication::applicationDirPath());
  ~CBrixDlg() override;

  MainDialogController& controller() { return controller_; }
  // The controller's state, for a look from outside.
  ConversionRequest& fields() { return controller_.fields(); }
  const std::string& logText() const { return controller_.log().text(); }
  const JointDescList& jointDescs() const { return controller_.jointDescs(); }
  const std::string& jointInfoPath() const { return controller_.jointInfoPath(); }
  bool running() const { return controller_.running(); }
  const std::vector<std::string>& lastRunFiles() const { return controller_.lastRunFiles(); }

  // The host the dialog's runs report to: its log pane and message boxes.
  Host& host() override { return host_; }
  BrowseEdit& fileBrowse() { return *fileBrowse_; }
  BrowseEdit& folderBrowse() { return *folderBrowse_; }
  // The About item of the context menu, also on F1.
  QAction* aboutAction() const { return aboutAction_; }
  // The preview window, once "Preview..." opened it.
  PreviewWindow* previewWindow() const { return preview_; }

  // The commands, as the controls give them.
  void OnCreate() { controller_.OnCreate(); }
  void OnEditJointDescriptions() { controller_.OnEditJointDescriptions(); }
  void OnAbout() { controller_.OnAbout(); }
  // "Preview...": opens (or raises) the modeless preview window.
  void OnPreview() { controller_.OnPreview(); }

  // What the controller draws through.
  std::string ReadText(int id) const override;
  void WriteText(int id, std::string_view text) override;
  bool ReadCheck(int id) const override { return IsChecked(id); }
  void WriteCheck(int id, bool checked) override { SetChecked(id, checked); }
  void EnableControl(int id, bool enabled) override;
  void ShowLog(LogField::Change change) override { logPane_.Show(change); }
  void ScrollLogToEnd() override { logPane_.ScrollToEnd(); }
  void BeginLogRun() override { logPane_.BeginRun(); }
  void EndLogRun() override { logPane_.EndRun(); }
  void BlockInput() override;
  void UnblockInput() override;
  bool EditJointInfoText(std::string& text) override;
  void ShowAbout() override;
  void ShowPreview(const std::vector<std::string>& files) override;
  void PreviewFilesChanged(const std::vector<std::string>& files) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OnInitDialog(const QString& executableDir);
  bool IsBlockedInput(QObject* watched, QEvent* event) const;

  MainDialogController controller_{*this};
  LogPane logPane_;
  BrowseEdit* fileBrowse_ = nullptr;
  BrowseEdit* folderBrowse_ = nullptr;
  QAction* aboutAction_ = nullptr;
  PreviewWindow* preview_ = nullptr;  // a child window, deleted with the dialog
  QtHost host_;
};

}  // namespace brix::gui
