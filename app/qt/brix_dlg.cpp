#include "app/qt/brix_dlg.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/main_dialog_start.h"
#include "app/qt/about_dlg.h"
#include "app/qt/brix_icon.h"
#include "app/qt/browse_edit.h"
#include "app/qt/joint_info_dlg.h"
#include "app/qt/joint_info_path.h"
#include "app/qt/preview_window.h"
#include "common/run_context.h"

namespace brix::gui {
namespace {

// Everything by which a user gives a command or edits a field.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close: return true;
    default: return false;
  }
}

}  // namespace

CBrixDlg::CBrixDlg(const QString& executableDir)
    : Dialog(BrixDlgTemplate(), nullptr),
      logPane_(qobject_cast<QPlainTextEdit*>(Control(kIdLog))),
      host_(*this, this, [this] { logPane_.CatchUp(); }) {
  // The program's only window: a window of its own with a task-bar button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(BrixIcon());
  BindCommand(kIdCreate, [this] { OnCreate(); });
  BindCommand(kIdEditJointInfo, [this] { OnEditJointDescriptions(); });
  BindCommand(kIdPreview, [this] { OnPreview(); });
  // Nothing to preview until a run wrote something.
  Control(kIdPreview)->setEnabled(false);
  BindChange(kIdInputPath, [this] { OnInputPathChange(); });
  OnInitDialog(executableDir);
}

CBrixDlg::~CBrixDlg() = default;

void CBrixDlg::OnInitDialog(const QString& executableDir) {
  // The controls show the fields as constructed.
  WriteControls();

  // The window manager's menu cannot take an item of ours: the About item is
  // in the dialog's context menu and on F1.
  if (QString aboutText = QString::fromUtf8(kAboutItemText); !aboutText.isEmpty()) {
    aboutAction_ = new QAction(aboutText, this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_->setShortcutContext(Qt::WindowShortcut);
    connect(aboutAction_, &QAction::triggered, this, [this] { OnAbout(); });
    addAction(aboutAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  SetDialogIcon(BrixIcon());

  fileBrowse_ = new BrowseEdit(BrowseKind::File, *this, kIdInputPath);
  fileBrowse_->SetStartingFile(QString::fromStdString(ReadStartFields(fields_)));
  fileBrowse_->SetFilter(QString::fromUtf8(InputFileFilter()));
  folderBrowse_ = new BrowseEdit(BrowseKind::Folder, *this, kIdOutputDir);

  jointInfoPath_ = JointInfoPath(executableDir);
  // A file that cannot be read gives no descriptions, and no message.
  (void)LoadJointDescs(jointDescs_, jointInfoPath_);

  WriteControls();
  AppendLogToDialog(*this, kReadyLogText);

  if (QWidget* first = Control(kIdInputPath)) first->setFocus();
}

void CBrixDlg::DoDataExchange(DataExchange& exchange) {
  exchange.Text(kIdInputPath, fields_.inputPath);
  exchange.Text(kIdOutputDir, fields_.outputDir);
  exchange.Check(kIdGenSrf, fields_.genSrf);
  exchange.Check(kIdGenTemplate, fields_.genTemplate);
  exchange.Check(kIdUseJointInfo, fields_.useJointInfo);
  exchange.Text(kIdNamePrefix, fields_.namePrefix);
  exchange.Check(kIdMuscleMode, fields_.muscleMode);
  // The log pane is read-only: what it shows is what was last given to it.
  if (exchange.toFields()) logPane_.ReadIntoField();
  else logPane_.ShowField();
  exchange.Check(kIdGenFurn, fields_.genFurn);
  exchange.Text(kIdSoulClass, fields_.soulClass);
  exchange.Check(kIdGenBldg, fields_.genBldg);
}

void CBrixDlg::ScrollLogToEnd() { logPane_.ScrollToEnd(); }

void CBrixDlg::OnInputPathChange() {
  ReadControls();
  fields_.namePrefix = NamePrefixFor(fields_.inputPath);
  WriteControls();
}

void CBrixDlg::OnCreate() {
  if (running_) return;
  running_ = true;
  // While the run works the window takes no command: input that reaches it
  // meanwhile (and is queued until the run ends) is dropped.
  qApp->installEventFilter(this);
  // The preview lists what the run wrote, not the settings it stored.
  RunRecorder recorder;
  {
    WaitCursor wait(host_);
    RunContext run(host_);
    run.recorder = &recorder;
    logPane_.BeginRun();
    RunConversion(run, *this);
    logPane_.EndRun();
  }
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
  running_ = false;
  // The preview lists the files of the last run that wrote any.
  if (std::vector<std::string> written = recorder.outputs(); !written.empty()) {
    lastRunFiles_ = std::move(written);
    Control(kIdPreview)->setEnabled(true);
    if (preview_) preview_->SetFiles(lastRunFiles_);
  }
}

void CBrixDlg::OnPreview() {
  if (running_ || lastRunFiles_.empty()) return;
  if (!preview_) {
    preview_ = new PreviewWindow(this);
    preview_->SetFiles(lastRunFiles_);
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}

void CBrixDlg::OnEditJointDescriptions() {
  if (running_) return;
  EditJointDescriptions(host_, this, jointInfoPath_, jointDescs_);
}

void CBrixDlg::OnAbout() {
  if (running_) return;
  CAboutDlg about(this);
  about.exec();
}

bool CBrixDlg::IsBlockedInput(QObject* watched, QEvent* event) const {
  if (!running_ || !IsUserInput(event->type())) return false;
  if (watched == aboutAction_) return true;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == this;
}

bool CBrixDlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsBlockedInput(watched, event)) return true;
  return Dialog::eventFilter(watched, event);
}

}  // namespace brix::gui
