#include "app/win32/browse_edit.h"

#include <shobjidl.h>

#include <algorithm>
#include <vector>

#include "app/win32/dialog.h"
#include "app/win32/win32_text.h"

namespace brix::win32 {
namespace {

// A COM interface pointer, released with the guard.
template <typename T>
class ComRef {
public:
  ComRef() = default;
  ~ComRef() {
    if (pointer_) pointer_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** receive() { return &pointer_; }
  T* operator->() const { return pointer_; }
  T* get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

private:
  T* pointer_ = nullptr;
};

// A string the shell allocated, freed with the guard.
class ShellText {
public:
  ~ShellText() { ::CoTaskMemFree(text_); }
  PWSTR* receive() { return &text_; }
  PWSTR get() const { return text_; }

private:
  PWSTR text_ = nullptr;
};

DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }
bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The "description|pattern|" pairs of a filter; an incomplete last pair is
// dropped.
std::vector<std::pair<std::wstring, std::wstring>> FilterPairs(const std::string& filter) {
  std::vector<std::wstring> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(Wide(part));
      part.clear();
    } else {
      part += c;
    }
  }
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

// The folder the picker opens in and, for a file, its name.
void SetStart(IFileOpenDialog* picker, const std::string& start) {
  if (start.empty()) return;
  std::wstring path = Wide(start);
  std::wstring name;
  if (!IsDirectory(Attributes(start))) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return;
    name = path.substr(slash + 1);
    path.resize(slash + 1);
  }
  ComRef<IShellItem> folder;
  if (SUCCEEDED(::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(folder.receive())))) {
    picker->SetFolder(folder.get());
  }
  if (!name.empty()) picker->SetFileName(name.c_str());
}

}  // namespace

BrowseEdit::BrowseEdit(BrowseKind kind, Dialog& dialog, int id, int buttonId)
    : kind_(kind), dialog_(dialog), id_(id), buttonId_(buttonId) {
  HWND edit = dialog.Control(id);
  RECT field{};
  ::GetWindowRect(edit, &field);
  ::MapWindowPoints(nullptr, dialog.window(), reinterpret_cast<POINT*>(&field), 2);
  const int height = field.bottom - field.top;
  const int fullWidth = field.right - field.left;
  // As tall as the edit and at least square, its width taken from the
  // right end of the edit.
  HDC context = ::GetDC(edit);
  HGDIOBJ old = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE dots{};
  ::GetTextExtentPoint32W(context, L"...", 3, &dots);
  ::SelectObject(context, old);
  ::ReleaseDC(edit, context);
  const int width = std::min(std::max(height, static_cast<int>(dots.cx) + 8), fullWidth / 2);
  ::MoveWindow(edit, field.left, field.top, fullWidth - width, height, TRUE);
  button_ = ::CreateWindowExW(0, L"BUTTON", L"...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              field.left + fullWidth - width, field.top, width, height, dialog.window(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttonId)), ProgramInstance(), nullptr);
  ::SendMessageW(button_, WM_SETFONT, ::SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
  // Right behind its edit in the tab order.
  ::SetWindowPos(button_, edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  dialog.BindCommand(buttonId, [this] { Browse(); });
}

std::string BrowseEdit::StartingPoint() const {
  return gui::BrowseStartingPoint(kind_, startingFile_, dialog_.ControlText(id_));
}

void BrowseEdit::Browse() {
  ComRef<IFileOpenDialog> picker;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(picker.receive())))) {
    return;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  picker->GetOptions(&options);
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (kind_ == BrowseKind::Folder) {
    options |= FOS_PICKFOLDERS;
    picker->SetTitle(L"Select Directory");
  } else {
    options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
    picker->SetTitle(L"Select File");
    const auto pairs = FilterPairs(filter_);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const auto& [name, pattern] : pairs) specs.push_back({name.c_str(), pattern.c_str()});
    if (!specs.empty()) picker->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
  }
  picker->SetOptions(options);
  SetStart(picker.get(), StartingPoint());
  if (picker->Show(dialog_.window()) != S_OK) return;
  ComRef<IShellItem> item;
  ShellText path;
  if (FAILED(picker->GetResult(item.receive())) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, path.receive()))) {
    return;
  }
  std::string chosen = Utf8(path.get());
  // The runs put file names straight behind the output directory.
  if (kind_ == BrowseKind::Folder && !chosen.empty() && chosen.back() != '\\') chosen += '\\';
  dialog_.SetControlText(id_, chosen);
}

}  // namespace brix::win32
