// The file-open dialog and the folder chooser behind the browse edits.
// Tests install a chooser of their own so that no test waits on a modal
// dialog.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace brix::gui {

class PathChooser {
public:
  virtual ~PathChooser() = default;
  // start: an existing file, an existing directory, or empty. filter: in
  // Qt's form ("Text (*.txt);;All (*)"). The chosen file's full path, or
  // nullopt when the user cancels.
  virtual std::optional<QString> ChooseFile(QWidget* parent, const QString& title, const QString& start,
                                            const QString& filter) = 0;
  // start: an existing directory or empty. The chosen folder, or nullopt.
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
};

// The chooser of the platform: QFileDialog.
PathChooser& SystemPathChooser();

// The chooser that the browse edits use: the platform's unless a test has
// installed another one.
PathChooser& CurrentPathChooser();

// Installs a chooser for the guard's lifetime.
class ScopedPathChooser {
public:
  explicit ScopedPathChooser(PathChooser& chooser);
  ~ScopedPathChooser();
  ScopedPathChooser(const ScopedPathChooser&) = delete;
  ScopedPathChooser& operator=(const ScopedPathChooser&) = delete;

private:
  PathChooser* previous_;
};

}  // namespace brix::gui
