#include "app/win32/about_dlg.h"

#include "app/dialogs/templates.h"

namespace brix::win32 {

HICON BrixIcon(int size) {
  return static_cast<HICON>(::LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_SHARED));
}

CAboutDlg::CAboutDlg() : Dialog(gui::AboutDlgTemplate()) {}

void CAboutDlg::OnInitDialog() {
  // The icon control is the template's only one without a class of text.
  for (HWND child = ::GetWindow(window(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      ::SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(BrixIcon(32)), 0);
    }
  }
}

}  // namespace brix::win32
