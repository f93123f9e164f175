#include "app/win32/joint_info.h"

#include <shlobj.h>

#include <filesystem>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/joint_info_text.h"
#include "app/dialogs/templates.h"
#include "app/win32/win32_text.h"
#include "common/output_file.h"
#include "common/run_context.h"

namespace brix::win32 {
namespace {

// An open file handle, closed with the guard.
class Handle {
public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (ok()) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

private:
  HANDLE handle_;
};

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// True when a file can be made in folder: a probe that goes on closing.
bool IsWritableFolder(const std::string& folder) {
  const std::wstring probe = Wide(WithSeparator(folder) + ".brix-write-probe-" + std::to_string(::GetCurrentProcessId()));
  Handle file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.ok();
}

std::string UserDataDir() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path))) folder = Utf8(path);
  ::CoTaskMemFree(path);
  return folder;
}

void ShowReadError(Host& host, DWORD error, const std::string& path) {
  host.ShowMessage("File Error", "File: " + path + "\nError: " + SystemErrorText(static_cast<int>(error)),
                   MessageIcon::Error);
}

}  // namespace

std::string ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return Utf8(slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash));
}

std::string JointInfoPathFor(const std::string& executableDir, const std::string& userDataDir) {
  const std::string folder =
      IsWritableFolder(executableDir) ? WithSeparator(executableDir) : WithSeparator(userDataDir) + "Tarvel\\Brix\\";
  return folder + "JointInfo.txt";
}

std::string JointInfoPath(const std::string& executableDir) { return JointInfoPathFor(executableDir, UserDataDir()); }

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

void EditJointDescriptions(Host& host, HWND owner, const std::string& path, JointDescList& list,
                           const std::function<INT_PTR(CJointInfoDlg&, HWND)>& run) {
  // The per-user folder of the joint descriptions may not exist yet.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(Wide(path)).parent_path(), ignored);
  // Opened for reading and writing, so that a file we could not save ends
  // the command here; a missing file is created empty.
  Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr)) {
      // A text read only in part must not be saved over the whole file.
      ShowReadError(host, ::GetLastError(), path);
      return;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  gui::JointInfoText contents = gui::DecodeJointInfo(bytes);

  CJointInfoDlg dialog;
  dialog.text = contents.text;
  if ((run ? run(dialog, owner) : dialog.RunModal(owner)) != IDOK) return;

  contents.text = dialog.text;
  file.Close();
  // Saved whole and atomically: a failed write keeps the earlier file.
  const RunContext save(host);
  ShowFileFailure(save, WriteWholeFile(save, path, gui::EncodeJointInfo(contents), FileMode::Text));
  (void)LoadJointDescs(list, path);  // a failed save was shown above
}

}  // namespace brix::win32
