#include "app/qt/browse_edit.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cassert>

#include "app/qt/dialog.h"
#include "app/qt/file_filter.h"
#include "app/qt/path_chooser.h"

namespace brix::gui {

BrowseEdit::BrowseEdit(BrowseKind kind, Dialog& dialog, int id)
    : QObject(&dialog), kind_(kind), dialog_(dialog), filter_(QString::fromLatin1(kDefaultFileFilter)) {
  edit_ = qobject_cast<QLineEdit*>(dialog.Control(id));
  assert(edit_ && "a browse edit attaches to an edit control");
  button_ = new QPushButton(QStringLiteral("..."), &dialog);
  button_->setObjectName(QStringLiteral("browse%1").arg(id));
  button_->setAutoDefault(false);

  // The button is as tall as the edit and at least square, and takes its
  // width from the right end of the edit.
  QRect field = edit_->geometry();
  int width = std::max(field.height(), QFontMetrics(button_->font()).horizontalAdvance(button_->text()) + 8);
  width = std::min(width, field.width() / 2);
  edit_->setGeometry(field.x(), field.y(), field.width() - width, field.height());
  button_->setGeometry(field.x() + field.width() - width, field.y(), width, field.height());
  button_->setFocusPolicy(edit_->focusPolicy());
  button_->setEnabled(edit_->isEnabled());
  button_->setVisible(!edit_->isHidden());
  QWidget::setTabOrder(edit_, button_);

  edit_->installEventFilter(this);
  connect(button_, &QPushButton::clicked, this, &BrowseEdit::Browse);
}

void BrowseEdit::SetFilter(const QString& filter) { filter_ = filter; }

void BrowseEdit::SetStartingFile(const QString& path) { startingFile_ = path; }

QString BrowseEdit::StartingPoint() const {
  return QString::fromStdString(BrowseStartingPoint(kind_, startingFile_.toStdString(), edit_->text().toStdString()));
}

void BrowseEdit::Browse() {
  PathChooser& chooser = CurrentPathChooser();
  QString chosen;
  if (kind_ == BrowseKind::File) {
    auto file = chooser.ChooseFile(&dialog_, QStringLiteral("Select File"), StartingPoint(), ToQtFileFilter(filter_));
    if (!file) return;
    chosen = QDir::toNativeSeparators(QFileInfo(*file).absoluteFilePath());
  } else {
    auto folder = chooser.ChooseFolder(&dialog_, QStringLiteral("Select Directory"), StartingPoint());
    if (!folder) return;
    chosen = QDir::toNativeSeparators(QFileInfo(*folder).absoluteFilePath());
    // The runs put file names straight behind the output directory.
    if (!chosen.endsWith(QDir::separator())) chosen.append(QDir::separator());
  }
  edit_->setText(chosen);
}

bool BrowseEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::EnabledChange: button_->setEnabled(edit_->isEnabled()); break;
      case QEvent::ShowToParent: button_->show(); break;
      case QEvent::HideToParent: button_->hide(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brix::gui
