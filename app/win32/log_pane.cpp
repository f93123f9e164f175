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

void LogPane::ReadIntoField() {
  // Grown only: dropping what was appended since leaves what is shown.
  if (fieldGrewOnly_) field_.resize(shown_.size());
  else field_ = shown_;
  fieldGrewOnly_ = true;
}

void LogPane::ShowField() {
  const bool grown = fieldGrewOnly_ ? field_.size() >= shown_.size()
                                    : field_.size() >= shown_.size() && field_.compare(0, shown_.size(), shown_) == 0;
  if (!grown) {
    ::SetWindowTextW(edit_, Wide(field_).c_str());
    shown_ = field_;
  } else if (field_.size() > shown_.size()) {
    const std::wstring added = Wide(std::string_view(field_).substr(shown_.size()));
    const int end = ::GetWindowTextLengthW(edit_);
    ::SendMessageW(edit_, EM_SETSEL, end, end);
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    shown_.append(std::string_view(field_).substr(shown_.size()));
  }
  fieldGrewOnly_ = true;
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
