// A dialog built from a template: its controls are created in template order
// (the tab order), placed in dialog units converted with the dialog font, and
// found by id. Commands of push buttons are bound by id; data exchange copies
// fields to controls and back through DoDataExchange.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "app/dialogs/dialog_template.h"
#include "app/qt/dialog_units.h"

class QPushButton;

namespace brix::gui {

class Dialog;

// One direction of data exchange between a dialog's fields and its controls.
class DataExchange {
public:
  DataExchange(Dialog& dialog, bool toFields) : dialog_(dialog), toFields_(toFields) {}
  bool toFields() const { return toFields_; }
  // Texts are copied whole; copying into a control leaves it untouched when
  // it already shows the field's text, so that no change notification fires.
  void Text(int id, std::string& field);
  void Text(int id, QString& field);
  // A check box: true when ticked.
  void Check(int id, bool& field);

private:
  Dialog& dialog_;
  bool toFields_;
};

class Dialog : public QDialog {
  Q_OBJECT

public:
  explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

  // The control with this id, nullptr when there is none.
  QWidget* Control(int id) const;
  const DialogBaseUnits& baseUnits() const { return units_; }
  QRect MapDialogRect(int x, int y, int width, int height) const;

  // Binds the click of push button id. OK and Cancel end the dialog unless
  // bound to something else.
  void BindCommand(int id, std::function<void()> handler);
  // Binds the change notification of edit id: it fires on every change of
  // the text, typed or set by the program.
  void BindChange(int id, std::function<void()> handler);
  // Runs the command bound to id as if its button had been clicked.
  void SendCommand(int id);

  // Control texts and ticks by id (empty or false when there is no such
  // control). SetControlText leaves a control alone whose text is already
  // the given one.
  QString ControlText(int id) const;
  void SetControlText(int id, const QString& text);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);

  // Copies the controls into the fields (true) or the fields into the
  // controls (false).
  void UpdateData(bool toFields);

  // The window's icon, also shown by every icon control.
  void SetDialogIcon(const QIcon& icon);

protected:
  virtual void DoDataExchange(DataExchange&) {}
  // Enter presses the focused push button, else the default button, else
  // ends the dialog as OK; Escape ends it as Cancel.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControl(const ControlTemplate& control);
  // The platform's font may be wider than the one the template was drawn
  // for: a label or check box whose text would be cut is widened to fit, as
  // far as the next control to its right allows.
  void WidenClippedTexts();
  void PressEnter();

  DialogBaseUnits units_;
  std::map<int, QWidget*> controls_;
  std::map<int, std::function<void()>> commands_;
};

}  // namespace brix::gui
