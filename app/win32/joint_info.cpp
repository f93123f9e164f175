/*
 * Finds the program's folder and moves the editor's text between its field and its edit. The field
 * fills the edit when the dialog opens and is read back only on OK, so Cancel leaves it as it was.
 */
#include "app/win32/joint_info.h"

#include "app/dialogs/control_ids.h"
#include "app/dialogs/templates.h"
#include "app/win32/win32_text.h"

namespace brix::win32 {

std::string ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A full buffer means a cut path: 260 characters become 520, and so on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return Utf8(slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash));
}

CJointInfoDlg::CJointInfoDlg() : Dialog(gui::JointInfoDlgTemplate()) {
  BindCommand(IDOK, [this] {
    UpdateData(true);
    End(IDOK);
  });
}

void CJointInfoDlg::OnInitDialog() {
  ::SendMessageW(Control(gui::kIdJointInfoText), EM_SETLIMITTEXT, 0, 0);
  UpdateData(false);
}

void CJointInfoDlg::DoDataExchange(DataExchange& exchange) { exchange.Text(gui::kIdJointInfoText, text); }

}  // namespace brix::win32
