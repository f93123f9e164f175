/*
 * Wraps Qt's modal file dialogs and keeps one replaceable chooser in a process-wide pointer, which
 * CurrentPathChooser reads at each call.
 */
#include "app/qt/path_chooser.h"

#include <QFileDialog>

namespace brix::gui {
namespace {

class FileDialogChooser final : public PathChooser {
public:
  std::optional<QString> ChooseFile(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filter) override {
    QString chosen = QFileDialog::getOpenFileName(parent, title, start, filter);
    // Qt reports a cancelled dialog as an empty string.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }

  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& start) override {
    QString chosen = QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }
};

// Not owned; null stands for the platform's chooser.
PathChooser* installedChooser = nullptr;

}  // namespace

PathChooser& SystemPathChooser() {
  static FileDialogChooser chooser;
  return chooser;
}

PathChooser& CurrentPathChooser() { return installedChooser ? *installedChooser : SystemPathChooser(); }

ScopedPathChooser::ScopedPathChooser(PathChooser& chooser) : previous_(installedChooser) {
  installedChooser = &chooser;
}

// Guards must end in reverse order: with A installed and then B, B puts back A and A puts back
// null.
ScopedPathChooser::~ScopedPathChooser() { installedChooser = previous_; }

}  // namespace brix::gui
