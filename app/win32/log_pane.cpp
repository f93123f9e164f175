#include "app/win32/log_pane.h"

#include "app/win32/win32_text.h"

namespace brix::win32 {
namespace {

constexpr auto kPaintInterval = std::chrono::milliseconds(50);

}  // namespace

void LogPane::Attach(HWND edit) {
  edit_ = edit;
  // 0: as much text as memory holds.
  ::SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
}

void LogPane::Show(gui::LogField::Change change) {
  switch (change) {
    case gui::LogField::Change::None: break;
    case gui::LogField::Change::Grew: {
      const std::wstring added = Wide(std::string_view(log_.text()).substr(inEdit_));
      const int end = ::GetWindowTextLengthW(edit_);
      ::SendMessageW(edit_, EM_SETSEL, end, end);
      ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
      break;
    }
    case gui::LogField::Change::Replaced: ::SetWindowTextW(edit_, Wide(log_.text()).c_str()); break;
  }
  inEdit_ = log_.text().size();
}

void LogPane::ScrollToEnd() {
  const int end = ::GetWindowTextLengthW(edit_);
  ::SendMessageW(edit_, EM_SETSEL, end, end);
  ::SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
  if (inRun_ && std::chrono::steady_clock::now() - lastPaint_ >= kPaintInterval) Paint();
}

void LogPane::EndRun() {
  inRun_ = false;
  ScrollToEnd();
  Paint();
}

void LogPane::Paint() {
  ::UpdateWindow(edit_);
  lastPaint_ = std::chrono::steady_clock::now();
}

}  // namespace brix::win32
