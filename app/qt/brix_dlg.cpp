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
#include "app/qt/preview_window.h"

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
      logPane_(qobject_cast<QPlainTextEdit*>(Control(kIdLog)), controller_.log()),
      host_(controller_, this, [this] { logPane_.CatchUp(); }) {
  // The program's only window: a window of its own with a task-bar button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(BrixIcon());
  BindCommand(kIdCreate, [this] { controller_.OnCreate(); });
  BindCommand(kIdEditJointInfo, [this] { controller_.OnEditJointDescriptions(); });
  BindCommand(kIdPreview, [this] { controller_.OnPreview(); });
  // Nothing to preview until a run wrote something.
  Control(kIdPreview)->setEnabled(false);
  BindChange(kIdInputPath, [this] { controller_.OnInputPathChange(); });
  OnInitDialog(executableDir);
}

CBrixDlg::~CBrixDlg() = default;

void CBrixDlg::OnInitDialog(const QString& executableDir) {
  // The controls show the fields as constructed.
  controller_.WriteControls();

  // The window manager's menu cannot take an item of ours: the About item is
  // in the dialog's context menu and on F1.
  if (QString aboutText = QString::fromUtf8(kAboutItemText); !aboutText.isEmpty()) {
    aboutAction_ = new QAction(aboutText, this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_->setShortcutContext(Qt::WindowShortcut);
    connect(aboutAction_, &QAction::triggered, this, [this] { controller_.OnAbout(); });
    addAction(aboutAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  SetDialogIcon(BrixIcon());

  fileBrowse_ = new BrowseEdit(BrowseKind::File, *this, kIdInputPath);
  fileBrowse_->SetStartingFile(QString::fromStdString(controller_.StartFields()));
  fileBrowse_->SetFilter(QString::fromUtf8(InputFileFilter()));
  folderBrowse_ = new BrowseEdit(BrowseKind::Folder, *this, kIdOutputDir);

  controller_.FinishStart(executableDir.toStdString());

  if (QWidget* first = Control(kIdInputPath)) first->setFocus();
}

std::string CBrixDlg::ReadText(int id) const { return ControlText(id).toStdString(); }

void CBrixDlg::WriteText(int id, std::string_view text) {
  SetControlText(id, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CBrixDlg::EnableControl(int id, bool enabled) {
  if (QWidget* control = Control(id)) control->setEnabled(enabled);
}

void CBrixDlg::BlockInput() {
  // Input that reaches the window while the run holds the thread is queued
  // until it ends, and then dropped by the filter.
  qApp->installEventFilter(this);
}

void CBrixDlg::UnblockInput() {
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
}

bool CBrixDlg::EditJointInfoText(std::string& text) {
  CJointInfoDlg dialog(this);
  dialog.text = QString::fromStdString(text);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.text.toStdString();
  return true;
}

void CBrixDlg::ShowAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CBrixDlg::ShowPreview(const std::vector<std::string>& files) {
  if (!preview_) {
    preview_ = new PreviewWindow(this);
    preview_->SetFiles(files);
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}

void CBrixDlg::PreviewFilesChanged(const std::vector<std::string>& files) {
  if (preview_) preview_->SetFiles(files);
}

bool CBrixDlg::IsBlockedInput(QObject* watched, QEvent* event) const {
  if (!running() || !IsUserInput(event->type())) return false;
  if (watched == aboutAction_) return true;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == this;
}

bool CBrixDlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsBlockedInput(watched, event)) return true;
  return Dialog::eventFilter(watched, event);
}

}  // namespace brix::gui
