// Browse edits: an edit of a dialog with a small "..." button at its right
// end that opens a file-open dialog (file kind) or a folder chooser (folder
// kind) and puts the chosen path into the edit as if typed.
#pragma once

#include <QObject>
#include <QString>

#include "app/dialogs/browse_start.h"

class QLineEdit;
class QPushButton;

namespace brix::gui {

class Dialog;

class BrowseEdit : public QObject {
  Q_OBJECT

public:
  // Attaches to the edit control id of the dialog. The edit keeps its id and
  // text; the button takes the right end of the edit's width, follows it in
  // the tab order and is enabled and shown exactly when the edit is.
  BrowseEdit(BrowseKind kind, Dialog& dialog, int id);

  // File kind: "description|pattern|...||"; kDefaultFileFilter until set.
  void SetFilter(const QString& filter);
  // File kind: where the file-open dialog starts, in place of the edit's text.
  void SetStartingFile(const QString& path);

  QLineEdit* edit() const { return edit_; }
  QPushButton* button() const { return button_; }

  // Where the chooser opens (BrowseStartingPoint).
  QString StartingPoint() const;

  // What the button does: asks the chooser, and on confirmation sets the
  // edit's text to the chosen full path (a folder always with a final
  // separator). On cancel the edit is left alone.
  void Browse();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  BrowseKind kind_;
  Dialog& dialog_;
  QLineEdit* edit_ = nullptr;
  QPushButton* button_ = nullptr;
  QString filter_;
  QString startingFile_;
};

}  // namespace brix::gui
