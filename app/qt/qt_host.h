// The host of the dialog program: log lines go to the main dialog's log,
// messages are modal QMessageBoxes, the wait cursor is the application's
// override cursor.
#pragma once

#include <functional>

#include "common/host.h"

class QWidget;

namespace brix {
class DispatchDialog;
}

namespace brix::gui {

class QtHost final : public Host {
public:
  // dialog receives the log; boxes are centred on window. beforeBox, when
  // given, runs before each box is shown (the window brings its log up to
  // date).
  QtHost(DispatchDialog& dialog, QWidget* window, std::function<void()> beforeBox = {})
      : dialog_(dialog), window_(window), beforeBox_(std::move(beforeBox)) {}

  void AppendLog(std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

private:
  DispatchDialog& dialog_;
  QWidget* window_;
  std::function<void()> beforeBox_;
};

}  // namespace brix::gui
