// Helpers for the widget tests: a private configuration directory, a
// scripted path chooser, a driver for the modal dialogs that commands run
// with exec(), and typed access to a dialog's controls.
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/dialog.h"
#include "app/qt/path_chooser.h"
#include "common/host.h"
#include "tests/support/scene_builder.h"

class QDialog;

namespace brix::gui::test {

using brix::test::TempDir;

// The control of that id as the widget it is (nullptr for another kind).
inline QLineEdit* Edit(Dialog& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.Control(id)); }
inline QCheckBox* Box(Dialog& dialog, int id) { return qobject_cast<QCheckBox*>(dialog.Control(id)); }
inline QPushButton* Button(Dialog& dialog, int id) { return qobject_cast<QPushButton*>(dialog.Control(id)); }

// XDG_CONFIG_HOME points at a fresh temporary directory for the guard's
// lifetime, so the settings of a test start empty and stay apart.
class TempConfigHome {
public:
  TempConfigHome();
  ~TempConfigHome();
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;
  const std::string& path() const { return dir_.path(); }
  // Whether any file was written below it.
  bool HoldsAnyFile() const;

private:
  TempDir dir_;
  std::optional<QByteArray> previous_;
};

// A chooser that answers from a script and records what it was asked.
class FakeChooser final : public PathChooser {
public:
  struct Call {
    QString title;
    QString start;
    QString filter;
  };

  std::optional<QString> ChooseFile(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filter) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;

  std::optional<QString> answer;  // nullopt: the user cancels
  std::vector<Call> calls;
};

// Runs action on the next modal dialog that opens (checked from the event
// loop that its exec() runs) and returns at once. Gives up after a few
// seconds without one.
void OnNextModal(std::function<void(QDialog&)> action);

// Answers every message box that opens while it lives with OK, recording it.
class MessageBoxAnswerer : public QObject {
  Q_OBJECT

public:
  struct Box {
    QString caption;
    QString text;
    int icon;
  };
  MessageBoxAnswerer();
  std::vector<Box> boxes;
  // Called with each box before it is answered.
  std::function<void(QDialog&)> onBox;

private:
  void Poll();
};

}  // namespace brix::gui::test
