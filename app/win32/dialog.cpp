#include "app/win32/dialog.h"

#include <algorithm>

#include "app/win32/win32_text.h"

namespace brix::win32 {
namespace {

using namespace gui;

// The predefined window classes of a template item.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

class TemplateWriter {
public:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
  void Text(std::string_view text) {
    for (wchar_t unit : Wide(text)) Word(static_cast<WORD>(unit));
    Word(0);
  }
  // Items start on a DWORD boundary.
  void AlignDword() {
    if (words_.size() % 2) Word(0);
  }
  std::vector<WORD> Take() { return std::move(words_); }

private:
  std::vector<WORD> words_;
};

struct ItemClass {
  WORD atom;
  DWORD style;
  DWORD exStyle;
};

ItemClass ClassOf(const ControlTemplate& control) {
  const unsigned styles = control.styles;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  if (styles & kStyleTabStop) style |= WS_TABSTOP;
  if (styles & kStyleBorder) style |= WS_BORDER;
  if (styles & kStyleClientEdge) exStyle |= WS_EX_CLIENTEDGE;
  if (styles & kStyleVScroll) style |= WS_VSCROLL;
  switch (control.kind) {
    case ControlKind::Label: return {kStaticClass, style | SS_LEFT | SS_NOPREFIX, exStyle};
    case ControlKind::Icon: return {kStaticClass, style | SS_ICON, exStyle};
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit: {
      style |= ES_LEFT;
      if (styles & kStyleAutoHScroll) style |= ES_AUTOHSCROLL;
      if (styles & kStyleAutoVScroll) style |= ES_AUTOVSCROLL;
      if (styles & kStyleReadOnly) style |= ES_READONLY;
      if (styles & kStyleWantReturn) style |= ES_WANTRETURN;
      if (control.kind == ControlKind::MultiLineEdit) style |= ES_MULTILINE | ES_NOHIDESEL;
      return {kEditClass, style, exStyle};
    }
    case ControlKind::CheckBox: return {kButtonClass, style | BS_AUTOCHECKBOX, exStyle};
    case ControlKind::PushButton: return {kButtonClass, style | BS_PUSHBUTTON, exStyle};
    case ControlKind::DefaultPushButton: return {kButtonClass, style | BS_DEFPUSHBUTTON, exStyle};
  }
  return {kStaticClass, style, exStyle};
}

// "\n" as the edit control's "\r\n" and back.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string WithoutCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

// The width a label's lines or a check box's text need in the dialog's
// font; 0 for every other control.
int NeededWidth(HWND dialog, HWND control) {
  wchar_t className[16] = {};
  ::GetClassNameW(control, className, 16);
  const LONG style = ::GetWindowLongW(control, GWL_STYLE);
  const bool label = ::lstrcmpiW(className, L"Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT;
  const bool checkBox = ::lstrcmpiW(className, L"Button") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
  if (!label && !checkBox) return 0;
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  if (text.empty()) return 0;
  HDC context = ::GetDC(dialog);
  HGDIOBJ old = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)));
  int needed = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    SIZE size{};
    ::GetTextExtentPoint32W(context, text.data() + start, static_cast<int>(end - start), &size);
    needed = std::max(needed, static_cast<int>(size.cx));
    start = end + 1;
  }
  ::SelectObject(context, old);
  ::ReleaseDC(dialog, context);
  // A check box's box and the gap before its text.
  if (checkBox) needed += ::GetSystemMetrics(SM_CXMENUCHECK) + ::GetSystemMetrics(SM_CXEDGE) * 2 + 2;
  return needed;
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The system's font may be wider than the one the template was drawn for: a
// label or check box whose text would be cut is widened to fit, as far as
// the next control to its right on the same rows allows.
void WidenClippedTexts(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  RECT client{};
  ::GetClientRect(dialog, &client);
  for (HWND widget : children) {
    const int needed = NeededWidth(dialog, widget);
    const RECT place = ChildRect(dialog, widget);
    if (needed <= place.right - place.left) continue;
    LONG room = client.right - place.left;
    for (HWND other : children) {
      const RECT them = ChildRect(dialog, other);
      if (other == widget || them.left <= place.left || them.bottom <= place.top || them.top >= place.bottom) continue;
      room = std::min(room, them.left - place.left);
    }
    const int width = std::min(needed, static_cast<int>(std::max(room, place.right - place.left)));
    ::SetWindowPos(widget, nullptr, 0, 0, width, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

HINSTANCE ProgramInstance() { return ::GetModuleHandleW(nullptr); }

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate, DWORD style, DWORD exStyle) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: DLGTEMPLATEEX
  out.Dword(0);      // helpID
  out.Dword(exStyle);
  out.Dword(style | DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  out.Word(static_cast<WORD>(dialogTemplate.controls.size()));
  out.Short(0);
  out.Short(0);
  out.Short(dialogTemplate.width);
  out.Short(dialogTemplate.height);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(dialogTemplate.caption);
  out.Word(8);        // point size
  out.Word(FW_NORMAL);
  out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
  out.Text("MS Shell Dlg");
  for (const ControlTemplate& control : dialogTemplate.controls) {
    const ItemClass itemClass = ClassOf(control);
    out.AlignDword();
    out.Dword(0);  // helpID
    out.Dword(itemClass.exStyle);
    out.Dword(itemClass.style);
    out.Short(control.x);
    out.Short(control.y);
    out.Short(control.width);
    out.Short(control.height);
    out.Dword(static_cast<DWORD>(control.id));
    out.Word(0xFFFF);
    out.Word(itemClass.atom);
    out.Text(control.text);
    out.Word(0);  // no creation data
  }
  return out.Take();
}

void DataExchange::Text(int id, std::string& field) {
  if (toFields_) {
    field = dialog_.ControlText(id);
  } else {
    dialog_.SetControlText(id, field);
  }
}

void DataExchange::Check(int id, bool& field) {
  if (toFields_) {
    field = dialog_.IsChecked(id);
  } else {
    dialog_.SetChecked(id, field);
  }
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, DWORD extraStyle, DWORD extraExStyle)
    : template_(dialogTemplate), built_(BuildDialogTemplate(dialogTemplate, extraStyle, extraExStyle)) {}

Dialog::~Dialog() {
  if (window_ && !modal_) ::DestroyWindow(window_);
}

INT_PTR Dialog::RunModal(HWND owner) {
  modal_ = true;
  return ::DialogBoxIndirectParamW(ProgramInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(built_.data()), owner,
                                   &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
}

bool Dialog::CreateModeless(HWND owner) {
  modal_ = false;
  ::CreateDialogIndirectParamW(ProgramInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(built_.data()), owner,
                               &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
  if (!window_) return false;
  ::ShowWindow(window_, SW_SHOW);
  return true;
}

void Dialog::End(INT_PTR result) {
  if (!window_) return;
  if (modal_) ::EndDialog(window_, result);
  else ::DestroyWindow(window_);
}

HWND Dialog::Control(int id) const { return window_ ? ::GetDlgItem(window_, id) : nullptr; }

void Dialog::BindCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

void Dialog::BindChange(int id, std::function<void()> handler) { changes_[id] = std::move(handler); }

void Dialog::SendCommand(int id) {
  auto found = commands_.find(id);
  if (found != commands_.end()) {
    found->second();
  } else if (id == IDOK || id == IDCANCEL) {
    End(id);
  }
}

bool Dialog::IsMultiLine(int id) const {
  HWND control = Control(id);
  return control && (::GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) != 0 && [&] {
    wchar_t name[16] = {};
    ::GetClassNameW(control, name, 16);
    return ::lstrcmpiW(name, L"Edit") == 0;
  }();
}

std::string Dialog::ControlText(int id) const {
  HWND control = Control(id);
  if (!control) return {};
  std::string text = WindowText(control);
  return IsMultiLine(id) ? WithoutCrLf(text) : text;
}

void Dialog::SetControlText(int id, std::string_view text) {
  HWND control = Control(id);
  if (!control) return;
  const std::string shown = IsMultiLine(id) ? WithCrLf(text) : std::string(text);
  if (WindowText(control) != shown) ::SetWindowTextW(control, Wide(shown).c_str());
}

bool Dialog::IsChecked(int id) const {
  HWND control = Control(id);
  return control && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Dialog::SetChecked(int id, bool checked) {
  HWND control = Control(id);
  if (control && IsChecked(id) != checked) ::SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Dialog::UpdateData(bool toFields) {
  DataExchange exchange(*this, toFields);
  DoDataExchange(exchange);
}

bool Dialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = nullptr;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<Dialog*>(lParam);
    dialog->window_ = window;
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
  } else {
    dialog = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, DWLP_USER));
  }
  return dialog ? dialog->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  if (OnMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      WidenClippedTexts(window_);
      OnInitDialog();
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (code == EN_CHANGE) {
        if (auto found = changes_.find(id); found != changes_.end()) found->second();
        return TRUE;
      }
      if (code == BN_CLICKED) {
        SendCommand(id);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE:
      SendCommand(IDCANCEL);
      return TRUE;
    case WM_NCDESTROY:
      OnDestroy();
      ::SetWindowLongPtrW(window_, DWLP_USER, 0);
      window_ = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace brix::win32
