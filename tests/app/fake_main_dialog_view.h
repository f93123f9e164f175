// The main dialog's controller with a view that has no window: controls as
// texts and ticks by id, a log pane that shows what it is given, and
// windows that record being opened. A text written that differs from the
// control's fires the change notification as the real controls do.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/main_dialog_controller.h"
#include "app/dialogs/main_dialog_view.h"
#include "common/recording_host.h"

namespace brix::test {

class FakeMainDialogView final : public gui::MainDialogView {
public:
  // The host of the runs: log texts go to the dialog, boxes are recorded
  // (and handed to onBox), the wait cursor is noted in events.
  class ViewHost final : public Host {
  public:
    explicit ViewHost(FakeMainDialogView& view) : view_(view) {}
    void AppendLog(std::string_view text) override { AppendLogToDialog(view_.controller, text); }
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
      boxes.push_back({std::string(caption), std::string(text), icon});
      if (onBox) onBox(boxes.back());
    }
    void BeginWaitCursor() override { view_.events.push_back("wait cursor"); }
    void EndWaitCursor() override { view_.events.push_back("normal cursor"); }

    std::vector<RecordedMessage> boxes;
    std::function<void(const RecordedMessage&)> onBox;

  private:
    FakeMainDialogView& view_;
  };

  std::string ReadText(int id) const override {
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
  }
  void WriteText(int id, std::string_view text) override {
    if (ReadText(id) == text) return;
    texts[id] = std::string(text);
    if (id == gui::kIdInputPath) controller.OnInputPathChange();
  }
  bool ReadCheck(int id) const override {
    const auto found = checks.find(id);
    return found != checks.end() && found->second;
  }
  void WriteCheck(int id, bool checked) override { checks[id] = checked; }
  void EnableControl(int id, bool on) override { enabled[id] = on; }
  void ShowLog(gui::LogField::Change change) override {
    if (change != gui::LogField::Change::None) shownLog = controller.log().text();
  }
  void ScrollLogToEnd() override { ++scrolls; }
  void BeginLogRun() override { events.push_back("log run"); }
  void EndLogRun() override { events.push_back("log run ends"); }
  void BlockInput() override { events.push_back("input blocked"); }
  void UnblockInput() override { events.push_back("input taken"); }
  Host& host() override { return viewHost; }
  bool EditJointInfoText(std::string& text) override {
    editorTexts.push_back(text);
    return editor ? editor(text) : false;
  }
  void ShowAbout() override { ++aboutBoxes; }
  void ShowPreview(const std::vector<std::string>& files) override { previewsShown.push_back(files); }
  void PreviewFilesChanged(const std::vector<std::string>& files) override { previewLists.push_back(files); }

  gui::MainDialogController controller{*this};
  ViewHost viewHost{*this};
  std::map<int, std::string> texts;  // what the edits show
  std::map<int, bool> checks;
  std::map<int, bool> enabled;
  std::string shownLog;  // what the log pane shows
  int scrolls = 0;
  std::vector<std::string> events;
  // The Joint Info Editor: answers for the user (none: Cancel); the texts
  // it was opened on.
  std::function<bool(std::string&)> editor;
  std::vector<std::string> editorTexts;
  int aboutBoxes = 0;
  std::vector<std::vector<std::string>> previewsShown;
  std::vector<std::vector<std::string>> previewLists;
};

}  // namespace brix::test
