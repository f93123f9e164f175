// Browse edits: an edit of a dialog with a small "..." button at its right
// end that opens the system's file-open dialog (file kind) or folder picker
// (folder kind, FOS_PICKFOLDERS), both IFileOpenDialog, and puts the chosen
// path into the edit as if typed.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

#include "app/dialogs/browse_start.h"

namespace brix::win32 {

class Dialog;

using gui::BrowseKind;

class BrowseEdit {
public:
  // Attaches to the edit control id of the dialog (after its WM_INITDIALOG):
  // the button takes the right end of the edit's width, follows it in the
  // tab order and gets the id buttonId.
  BrowseEdit(BrowseKind kind, Dialog& dialog, int id, int buttonId);

  // File kind: "description|pattern|...||".
  void SetFilter(std::string filter) { filter_ = std::move(filter); }
  // File kind: where the file-open dialog starts, in place of the edit's text.
  void SetStartingFile(std::string path) { startingFile_ = std::move(path); }

  HWND button() const { return button_; }
  int buttonId() const { return buttonId_; }

  // Where the picker opens (BrowseStartingPoint).
  std::string StartingPoint() const;

  // What the button does: asks the picker, and on confirmation sets the
  // edit's text to the chosen full path (a folder always with a final
  // separator). On cancel the edit is left alone.
  void Browse();

private:
  BrowseKind kind_;
  Dialog& dialog_;
  int id_;
  int buttonId_;
  HWND button_ = nullptr;
  std::string filter_ = "All files (*.*)|*.*||";
  std::string startingFile_;
};

}  // namespace brix::win32
