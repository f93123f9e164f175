// What the tests of the native dialogs share: control texts and ticks read
// and set through window messages, as another program would.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

#include "app/win32/win32_text.h"

namespace brix::test {

inline std::string TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(::SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return win32::Utf8(text);
}

inline void SetText(HWND control, const std::string& text) {
  ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::Wide(text).c_str()));
}

inline bool Ticked(HWND control) { return ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

inline void Tick(HWND control, bool ticked) {
  ::SendMessageW(control, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

inline void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

inline bool Enabled(HWND control) { return ::IsWindowEnabled(control) != FALSE; }

}  // namespace brix::test
