#include "app/qt/brix_dlg.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include "app/qt/about_dlg.h"
#include "app/qt/brix_icon.h"
#include "app/qt/browse_edit.h"
#include "app/qt/control_ids.h"
#include "app/qt/joint_info_dlg.h"
#include "app/qt/joint_info_path.h"
#include "app/qt/preview_window.h"
#include "app/settings_store.h"
#include "common/run_context.h"
#include "common/path.h"
#include "scene/assimp_scene.h"

namespace brix::gui {
namespace {

constexpr const char* kSection = "Selections";
constexpr const char* kAboutText = "&About Brix...";
// The scene formats of the file chooser; FBX and Collada where the build
// reads them.
constexpr const char* kInputFilter =
    "Scenes (*.3ds;*.gltf;*.glb;*.obj)|*.3ds;*.gltf;*.glb;*.obj|3DS files (*.3ds)|*.3ds|"
    "glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|All Files (*.*)|*.*||";
constexpr const char* kInputFilterWithAssimp =
    "Scenes (*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae)|*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae|3DS files (*.3ds)|*.3ds|"
    "glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|FBX files (*.fbx)|*.fbx|"
    "Collada files (*.dae)|*.dae|All Files (*.*)|*.*||";
constexpr std::size_t kMaxNamePrefix = 255;
constexpr unsigned kEditStyles = kStyleAutoHScroll | kStyleBorder | kStyleTabStop;

// At most max bytes, not cutting a UTF-8 sequence apart.
std::string Truncated(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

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

const DialogTemplate& BrixDlgTemplate() {
  static const DialogTemplate dialogTemplate{
      "Tarvel Brix",
      391,
      265,
      {
          {kIdInputPath, ControlKind::Edit, "", 60, 33, 244, 12, kEditStyles},
          {kNoId, ControlKind::Label, "3DS File:", 8, 32, 30, 8, kStyleNone},
          {kNoId, ControlKind::Label, "Output Dir.:", 8, 58, 37, 8, kStyleNone},
          {kIdOutputDir, ControlKind::Edit, "", 60, 56, 244, 12, kEditStyles},
          {kIdGenSrf, ControlKind::CheckBox, "Create SRF File(s)", 61, 103, 73, 10, kStyleTabStop},
          {kIdGenTemplate, ControlKind::CheckBox, "Create Template UNI", 61, 123, 83, 10, kStyleTabStop},
          {kIdCreate, ControlKind::PushButton, "Create!", 26, 223, 50, 14, kStyleTabStop},
          {kIdUseJointInfo, ControlKind::CheckBox, "Use Joint Descriptions", 61, 143, 86, 10, kStyleTabStop},
          {kIdEditJointInfo, ControlKind::PushButton, "Edit Joint Descriptions...", 154, 141, 124, 14, kStyleTabStop},
          {kNoId, ControlKind::Label, "Name Prefix:", 8, 81, 41, 8, kStyleNone},
          {kIdNamePrefix, ControlKind::Edit, "", 60, 79, 86, 12, kEditStyles},
          {kIdMuscleMode, ControlKind::CheckBox, "Muscle Mode", 60, 14, 59, 10, kStyleTabStop},
          {kNoId, ControlKind::Label, "(MM: Base)", 7, 42, 37, 8, kStyleNone},
          {kNoId, ControlKind::Label, "(MM: SRF Name)", 7, 91, 56, 8, kStyleNone},
          {kIdLog, ControlKind::MultiLineEdit, "", 94, 200, 290, 58,
           kStyleReadOnly | kStyleVScroll | kStyleAutoHScroll | kStyleBorder | kStyleTabStop | kStyleClientEdge},
          {kIdGenFurn, ControlKind::CheckBox, "Create .Furn File", 61, 163, 67, 10, kStyleTabStop},
          {kNoId, ControlKind::Label, "Soul Class:", 153, 173, 36, 8, kStyleNone},
          {kIdSoulClass, ControlKind::Edit, "", 194, 171, 118, 12, kEditStyles},
          {kIdGenBldg, ControlKind::CheckBox, "Create .Bldg File", 61, 183, 67, 10, kStyleTabStop},
          {kIdPreview, ControlKind::PushButton, "Preview...", 26, 243, 50, 14, kStyleTabStop},
      }};
  return dialogTemplate;
}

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
  if (QString aboutText = QString::fromUtf8(kAboutText); !aboutText.isEmpty()) {
    aboutAction_ = new QAction(aboutText, this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_->setShortcutContext(Qt::WindowShortcut);
    connect(aboutAction_, &QAction::triggered, this, [this] { OnAbout(); });
    addAction(aboutAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  SetDialogIcon(BrixIcon());

  fileBrowse_ = new BrowseEdit(BrowseKind::File, *this, kIdInputPath);
  fileBrowse_->SetStartingFile(QString::fromStdString(ReadSetting(kSection, "LastImported3DS", nullptr)));
  fileBrowse_->SetFilter(QString::fromUtf8(AssimpScenesRead() ? kInputFilterWithAssimp : kInputFilter));
  folderBrowse_ = new BrowseEdit(BrowseKind::Folder, *this, kIdOutputDir);
  fields_.outputDir = ReadSetting(kSection, "LastOutputDir", nullptr);

  fields_.genSrf = ReadFlagSetting(kSection, "GenSRF", "1");
  fields_.genTemplate = ReadFlagSetting(kSection, "GenTemplate", "0");
  fields_.useJointInfo = ReadFlagSetting(kSection, "UseJointInfo", "0");
  fields_.genFurn = ReadFlagSetting(kSection, "GenFurn", "0");
  fields_.genBldg = ReadFlagSetting(kSection, "GenBldg", "0");
  // Muscle Mode is never read: it starts clear at every start.

  jointInfoPath_ = JointInfoPath(executableDir);
  // A file that cannot be read gives no descriptions, and no message.
  (void)LoadJointDescs(jointDescs_, jointInfoPath_);

  fields_.soulClass = "SoulFurniture";
  WriteControls();
  AppendLogToDialog(*this, "Ready\r\n");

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
  fields_.namePrefix = Truncated(SplitPath(fields_.inputPath).name, kMaxNamePrefix);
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
