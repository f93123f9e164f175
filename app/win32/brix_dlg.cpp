#include "app/win32/brix_dlg.h"

#include "app/dialogs/control_ids.h"
#include "app/dialogs/main_dialog_start.h"
#include "app/dialogs/templates.h"
#include "app/win32/about_dlg.h"
#include "app/win32/joint_info.h"
#include "app/win32/win32_text.h"
#include "common/run_context.h"
#include "common/run_record.h"

namespace brix::win32 {
namespace {

using namespace gui;

// Input that reached the window while a run held the thread: dropped, not
// taken as commands once the run is over.
void DropQueuedInput() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (::PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

}  // namespace

std::string CBrixDlg::ExecutableDirOfProgram() { return ExecutableDir(); }

CBrixDlg::CBrixDlg(std::string executableDir)
    : Dialog(BrixDlgTemplate(), WS_MINIMIZEBOX, WS_EX_APPWINDOW),
      executableDir_(std::move(executableDir)),
      host_(*this, [this] { return window(); }, [this] { logPane_.CatchUp(); }) {
  BindCommand(kIdCreate, [this] { OnCreate(); });
  BindCommand(kIdEditJointInfo, [this] { OnEditJointDescriptions(); });
  BindCommand(kIdPreview, [this] { OnPreview(); });
  BindChange(kIdInputPath, [this] { OnInputPathChange(); });
  // The program's only window: OK (Enter) and Cancel (Escape) close it,
  // not while a run works.
  BindCommand(IDOK, [this] {
    if (!running_) End(IDOK);
  });
  BindCommand(IDCANCEL, [this] {
    if (!running_) End(IDCANCEL);
  });
}

CBrixDlg::~CBrixDlg() = default;

void CBrixDlg::OnInitDialog() {
  logPane_.Attach(Control(kIdLog));
  // The controls show the fields as constructed.
  WriteControls();

  // The About item at the end of the window's menu, and on F1.
  if (HMENU menu = ::GetSystemMenu(window(), FALSE)) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kIdmAbout, Wide(kAboutItemText).c_str());
  }
  ::SendMessageW(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BrixIcon(::GetSystemMetrics(SM_CXICON))));
  ::SendMessageW(window(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(BrixIcon(::GetSystemMetrics(SM_CXSMICON))));

  fileBrowse_ = std::make_unique<BrowseEdit>(BrowseKind::File, *this, kIdInputPath, kIdBrowseInput);
  fileBrowse_->SetStartingFile(ReadStartFields(fields_));
  fileBrowse_->SetFilter(InputFileFilter());
  folderBrowse_ = std::make_unique<BrowseEdit>(BrowseKind::Folder, *this, kIdOutputDir, kIdBrowseOutput);
  // Nothing to preview until a run wrote something.
  ::EnableWindow(Control(kIdPreview), FALSE);

  jointInfoPath_ = JointInfoPath(executableDir_);
  // A file that cannot be read gives no descriptions, and no message.
  (void)LoadJointDescs(jointDescs_, jointInfoPath_);

  WriteControls();
  AppendLogToDialog(*this, kReadyLogText);
  ::SetFocus(Control(kIdInputPath));
}

void CBrixDlg::OnDestroy() {
  fileBrowse_.reset();
  folderBrowse_.reset();
  preview_.reset();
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

void CBrixDlg::OnInputPathChange() {
  // Not before the start-up has shown the fields.
  if (!fileBrowse_) return;
  ReadControls();
  fields_.namePrefix = NamePrefixFor(fields_.inputPath);
  WriteControls();
}

void CBrixDlg::OnCreate() {
  if (running_) return;
  running_ = true;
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
  // While the run held the thread the window took no command: what the
  // user did meanwhile is dropped.
  DropQueuedInput();
  running_ = false;
  if (std::vector<std::string> written = recorder.outputs(); !written.empty()) {
    lastRunFiles_ = std::move(written);
    ::EnableWindow(Control(kIdPreview), TRUE);
    if (preview_) preview_->SetFiles(lastRunFiles_);
  }
}

void CBrixDlg::OnPreview() {
  if (running_ || lastRunFiles_.empty()) return;
  const bool first = !preview_;
  if (first) preview_ = std::make_unique<PreviewWindow>();
  if (!preview_->Show(window())) return;
  if (first) preview_->SetFiles(lastRunFiles_);
}

void CBrixDlg::OnEditJointDescriptions() {
  if (running_) return;
  EditJointDescriptions(host_, window(), jointInfoPath_, jointDescs_, runJointInfoEditor);
}

void CBrixDlg::OnAbout() {
  if (running_) return;
  CAboutDlg about;
  about.RunModal(window());
}

bool CBrixDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == kIdmAbout) {
        OnAbout();
        result = TRUE;
        return true;
      }
      return false;
    case WM_HELP:
      OnAbout();
      result = TRUE;
      return true;
    case WM_SETCURSOR:
      if (host_.waiting()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        ::SetWindowLongPtrW(window(), DWLP_MSGRESULT, TRUE);
        result = TRUE;
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace brix::win32
