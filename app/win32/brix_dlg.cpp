#include "app/win32/brix_dlg.h"

#include "app/dialogs/control_ids.h"
#include "app/dialogs/main_dialog_start.h"
#include "app/dialogs/templates.h"
#include "app/win32/about_dlg.h"
#include "app/win32/joint_info.h"
#include "app/win32/win32_text.h"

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
      host_(controller_, [this] { return window(); }, [this] { logPane_.CatchUp(); }) {
  BindCommand(kIdCreate, [this] { controller_.OnCreate(); });
  BindCommand(kIdEditJointInfo, [this] { controller_.OnEditJointDescriptions(); });
  BindCommand(kIdPreview, [this] { controller_.OnPreview(); });
  BindChange(kIdInputPath, [this] {
    // Not before the start-up has shown the fields.
    if (fileBrowse_) controller_.OnInputPathChange();
  });
  // The program's only window: OK (Enter) and Cancel (Escape) close it,
  // not while a run works.
  BindCommand(IDOK, [this] {
    if (!running()) End(IDOK);
  });
  BindCommand(IDCANCEL, [this] {
    if (!running()) End(IDCANCEL);
  });
}

CBrixDlg::~CBrixDlg() = default;

void CBrixDlg::OnInitDialog() {
  logPane_.Attach(Control(kIdLog));
  // The controls show the fields as constructed.
  controller_.WriteControls();

  // The About item at the end of the window's menu, and on F1.
  if (HMENU menu = ::GetSystemMenu(window(), FALSE)) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kIdmAbout, Wide(kAboutItemText).c_str());
  }
  ::SendMessageW(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BrixIcon(::GetSystemMetrics(SM_CXICON))));
  ::SendMessageW(window(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(BrixIcon(::GetSystemMetrics(SM_CXSMICON))));

  fileBrowse_ = std::make_unique<BrowseEdit>(BrowseKind::File, *this, kIdInputPath, kIdBrowseInput);
  fileBrowse_->SetStartingFile(controller_.StartFields());
  fileBrowse_->SetFilter(InputFileFilter());
  folderBrowse_ = std::make_unique<BrowseEdit>(BrowseKind::Folder, *this, kIdOutputDir, kIdBrowseOutput);
  // Nothing to preview until a run wrote something.
  EnableControl(kIdPreview, false);

  controller_.FinishStart(executableDir_);
  ::SetFocus(Control(kIdInputPath));
}

void CBrixDlg::OnDestroy() {
  fileBrowse_.reset();
  folderBrowse_.reset();
  preview_.reset();
}

void CBrixDlg::EnableControl(int id, bool enabled) { ::EnableWindow(Control(id), enabled ? TRUE : FALSE); }

void CBrixDlg::UnblockInput() {
  // While the run held the thread the window took no command: what the
  // user did meanwhile is dropped.
  DropQueuedInput();
}

bool CBrixDlg::EditJointInfoText(std::string& text) {
  CJointInfoDlg dialog;
  dialog.text = text;
  if ((runJointInfoEditor ? runJointInfoEditor(dialog, window()) : dialog.RunModal(window())) != IDOK) return false;
  text = dialog.text;
  return true;
}

void CBrixDlg::ShowAbout() {
  CAboutDlg about;
  about.RunModal(window());
}

void CBrixDlg::ShowPreview(const std::vector<std::string>& files) {
  const bool first = !preview_;
  if (first) preview_ = std::make_unique<PreviewWindow>();
  if (!preview_->Show(window())) return;
  if (first) preview_->SetFiles(files);
}

void CBrixDlg::PreviewFilesChanged(const std::vector<std::string>& files) {
  if (preview_) preview_->SetFiles(files);
}

bool CBrixDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == kIdmAbout) {
        controller_.OnAbout();
        result = TRUE;
        return true;
      }
      return false;
    case WM_HELP:
      controller_.OnAbout();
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
