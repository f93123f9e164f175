// The log of the main dialog on both sides of its data exchange: the field
// the dispatch reads, appends to and writes back, and the text the log pane
// shows. It keeps track of how the field stands to what is shown, so that a
// field that only grew is known without comparing it with the shown text:
// while a run logs line after line, each exchange costs the bytes added,
// not the length of the log. The panes of both front ends show its text.
#pragma once

#include <string>
#include <string_view>

namespace brix::gui {

class LogField {
public:
  // The field, handed out for any change: the next exchange compares it
  // with what is shown.
  std::string& field() {
    fieldGrewOnly_ = false;
    return field_;
  }
  // Appends to the field; the next exchange knows that nothing else changed.
  void Append(std::string_view text) { field_.append(text); }

  // The field takes the text shown.
  void ReadIntoField();

  enum class Change {
    None,      // the field was shown already
    Grew,      // the shown text was extended at its end
    Replaced,  // the shown text is another one
  };
  // What is shown becomes the field; how it changed.
  Change ShowField();

  // The text shown, byte for byte as it was given.
  const std::string& text() const { return shown_; }

private:
  std::string shown_;
  std::string field_;
  // True while field_ is shown_ followed by what Append added since the
  // last exchange.
  bool fieldGrewOnly_ = true;
};

}  // namespace brix::gui
