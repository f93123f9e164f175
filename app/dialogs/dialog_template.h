// Dialog templates as data: every control of a dialog with its id, kind,
// text, place and size in dialog units and its styles, listed in creation
// order, which is also the tab order. Both front ends build their dialogs
// from these: Qt widgets on Linux, an in-memory DLGTEMPLATEEX on Windows.
#pragma once

#include <vector>

namespace brix::gui {

// Ids with a fixed meaning in every dialog.
inline constexpr int kNoId = -1;     // labels and icons that nothing refers to
inline constexpr int kIdOk = 1;      // ends the dialog as accepted
inline constexpr int kIdCancel = 2;  // ends the dialog as rejected

enum class ControlKind {
  Label,          // left-aligned static text, wrapped at word breaks
  Icon,           // the dialog's icon at its natural size
  Edit,           // single-line edit
  MultiLineEdit,  // multi-line edit
  CheckBox,       // automatic check box
  PushButton,
  DefaultPushButton,  // the button that Enter presses
};

// Styles of a control, combined with "|".
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleTabStop = 1u << 0,
  kStyleBorder = 1u << 1,
  kStyleAutoHScroll = 1u << 2,  // no line wrapping: the text scrolls sideways
  kStyleAutoVScroll = 1u << 3,
  kStyleReadOnly = 1u << 4,
  kStyleVScroll = 1u << 5,     // a vertical scroll bar
  kStyleWantReturn = 1u << 6,  // Enter inserts a line break
  kStyleClientEdge = 1u << 7,  // a sunken frame
};

struct ControlTemplate {
  int id = kNoId;
  ControlKind kind = ControlKind::Label;
  const char* text = "";
  int x = 0;  // dialog units
  int y = 0;
  int width = 0;
  int height = 0;
  unsigned styles = kStyleNone;
};

struct DialogTemplate {
  const char* caption = "";
  int width = 0;  // client area, dialog units
  int height = 0;
  std::vector<ControlTemplate> controls;  // creation order = tab order
};

}  // namespace brix::gui
