// A native dialog built from a template of app/dialogs: an in-memory
// DLGTEMPLATEEX in "MS Shell Dlg" 8 pt, its controls BUTTON, EDIT and STATIC
// windows with the styles the template names, found by id. Commands of push
// buttons and change notifications of edits are bound by id; data exchange
// copies fields to controls and back through DoDataExchange, as in the Qt
// layer.
#pragma once

#include "app/win32/windows_api.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/dialog_template.h"

namespace brix::win32 {

using gui::DialogTemplate;

class Dialog;

// One direction of data exchange between a dialog's fields and its controls.
class DataExchange {
public:
  DataExchange(Dialog& dialog, bool toFields) : dialog_(dialog), toFields_(toFields) {}
  bool toFields() const { return toFields_; }
  // Texts are copied whole; copying into a control leaves it untouched when
  // it already shows the field's text, so that no change notification fires.
  void Text(int id, std::string& field);
  // A check box: true when ticked.
  void Check(int id, bool& field);

private:
  Dialog& dialog_;
  bool toFields_;
};

// The DLGTEMPLATEEX of a template with the given window styles added to a
// dialog's own, as WORDs (DWORD-aligned where the format wants it).
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate, DWORD style, DWORD exStyle);

class Dialog {
public:
  Dialog(const DialogTemplate& dialogTemplate, DWORD extraStyle = 0, DWORD extraExStyle = 0);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modal to owner: the id that ended it (IDOK, IDCANCEL),
  // or -1 when it could not be shown.
  INT_PTR RunModal(HWND owner);
  // Creates the dialog modeless and shows it; false when it cannot be made.
  // The window goes with the object.
  bool CreateModeless(HWND owner);
  // Ends a modal dialog with result, or destroys a modeless one.
  void End(INT_PTR result);

  HWND window() const { return window_; }
  // The control with this id, nullptr when there is none.
  HWND Control(int id) const;

  // Binds the click of push button id. OK and Cancel end the dialog unless
  // bound to something else.
  void BindCommand(int id, std::function<void()> handler);
  // Binds the change notification of edit id: it fires on every change of
  // the text, typed or set by the program.
  void BindChange(int id, std::function<void()> handler);
  // Runs the command bound to id as if its button had been clicked.
  void SendCommand(int id);

  // Control texts (UTF-8; a multi-line edit's line breaks as "\n") and ticks
  // by id. SetControlText leaves a control alone whose text is already the
  // given one.
  std::string ControlText(int id) const;
  void SetControlText(int id, std::string_view text);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);

  // Copies the controls into the fields (true) or the fields into the
  // controls (false).
  void UpdateData(bool toFields);

protected:
  virtual void OnInitDialog() {}
  virtual void DoDataExchange(DataExchange&) {}
  // A message of the dialog's own before the default handling: true when
  // handled, with the dialog procedure's answer in result.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  // The dialog's window is going.
  virtual void OnDestroy() {}

private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool IsMultiLine(int id) const;

  const DialogTemplate& template_;
  std::vector<WORD> built_;
  HWND window_ = nullptr;
  bool modal_ = false;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void()>> changes_;
};

// The module whose resources the dialogs use (the program's icon).
HINSTANCE ProgramInstance();

}  // namespace brix::win32
