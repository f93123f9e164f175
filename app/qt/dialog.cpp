#include "app/qt/dialog.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace brix::gui {
namespace {

constexpr int kIconSize = 32;

bool IsEnterKey(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The whole text of a multi-line edit with "\n" line breaks and every
// character as it was given (toPlainText would turn non-breaking spaces
// into spaces).
QString PlainText(const QPlainTextEdit* edit) {
  QString text = edit->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

}  // namespace

void DataExchange::Text(int id, std::string& field) {
  if (toFields_) {
    field = dialog_.ControlText(id).toStdString();
  } else {
    dialog_.SetControlText(id, QString::fromStdString(field));
  }
}

void DataExchange::Text(int id, QString& field) {
  if (toFields_) {
    field = dialog_.ControlText(id);
  } else {
    dialog_.SetControlText(id, field);
  }
}

void DataExchange::Check(int id, bool& field) {
  if (toFields_) {
    field = dialog_.IsChecked(id);
  } else {
    dialog_.SetChecked(id, field);
  }
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
  units_ = BaseUnitsOf(font());
  for (const ControlTemplate& control : dialogTemplate.controls) CreateControl(control);
  setFixedSize(DialogUnitsToPixelsX(units_, dialogTemplate.width), DialogUnitsToPixelsY(units_, dialogTemplate.height));
  WidenClippedTexts();
}

void Dialog::WidenClippedTexts() {
  const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* widget : children) {
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
      for (const QString& line : label->text().split(u'\n')) {
        QFontMetricsF metrics(label->font());
        needed = std::max(needed, static_cast<int>(std::ceil(metrics.horizontalAdvance(line))));
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      needed = box->sizeHint().width();
    }
    QRect place = widget->geometry();
    if (needed <= place.width()) continue;
    // As far as the next control on the same rows, or the dialog's edge.
    int room = width() - place.x();
    for (QWidget* other : children) {
      QRect them = other->geometry();
      if (other == widget || them.left() <= place.left() || them.bottom() < place.top() ||
          them.top() > place.bottom()) {
        continue;
      }
      room = std::min(room, them.left() - place.x());
    }
    widget->resize(std::min(needed, std::max(room, place.width())), place.height());
  }
}

QRect Dialog::MapDialogRect(int x, int y, int width, int height) const {
  return brix::gui::MapDialogRect(units_, x, y, width, height);
}

void Dialog::CreateControl(const ControlTemplate& control) {
  const unsigned styles = control.styles;
  const QString text = QString::fromUtf8(control.text);
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(text, this);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setTextFormat(Qt::PlainText);
      widget = label;
      break;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(this);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setProperty("brixIcon", true);
      widget = label;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, this);
      edit->setFrame((styles & (kStyleBorder | kStyleClientEdge)) != 0);
      edit->setReadOnly((styles & kStyleReadOnly) != 0);
      widget = edit;
      break;
    }
    case ControlKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit(text, this);
      edit->setReadOnly((styles & kStyleReadOnly) != 0);
      edit->setLineWrapMode((styles & kStyleAutoHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      edit->setVerticalScrollBarPolicy((styles & kStyleVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setTabChangesFocus(true);
      if ((styles & (kStyleBorder | kStyleClientEdge)) == 0) edit->setFrameShape(QFrame::NoFrame);
      else if (styles & kStyleClientEdge) edit->setFrameShadow(QFrame::Sunken);
      // Without "want return" Enter belongs to the dialog, as in any edit.
      if (!(styles & kStyleWantReturn)) edit->installEventFilter(this);
      widget = edit;
      break;
    }
    case ControlKind::CheckBox: widget = new QCheckBox(text, this); break;
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(text, this);
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultPushButton);
      const int id = control.id;
      connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id); });
      widget = button;
      break;
    }
  }
  widget->setGeometry(MapDialogRect(control.x, control.y, control.width, control.height));
  if (control.kind != ControlKind::Label && control.kind != ControlKind::Icon) {
    widget->setFocusPolicy((styles & kStyleTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
  }
  if (control.id != kNoId) {
    widget->setObjectName(QStringLiteral("control%1").arg(control.id));
    controls_[control.id] = widget;
  }
}

QWidget* Dialog::Control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void Dialog::BindCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

void Dialog::BindChange(int id, std::function<void()> handler) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) {
    connect(edit, &QLineEdit::textChanged, this, [handler = std::move(handler)] { handler(); });
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(Control(id))) {
    connect(multi, &QPlainTextEdit::textChanged, this, [handler = std::move(handler)] { handler(); });
  }
}

void Dialog::SendCommand(int id) {
  auto found = commands_.find(id);
  if (found != commands_.end()) {
    found->second();
  } else if (id == kIdOk) {
    accept();
  } else if (id == kIdCancel) {
    reject();
  }
}

QString Dialog::ControlText(int id) const {
  QWidget* widget = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) return PlainText(multi);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return {};
}

void Dialog::SetControlText(int id, const QString& text) {
  QWidget* widget = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    if (PlainText(multi) != text) multi->setPlainText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text() != text) button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text() != text) label->setText(text);
  }
}

bool Dialog::IsChecked(int id) const {
  auto* box = qobject_cast<QCheckBox*>(Control(id));
  return box && box->isChecked();
}

void Dialog::SetChecked(int id, bool checked) {
  auto* box = qobject_cast<QCheckBox*>(Control(id));
  if (box && box->isChecked() != checked) box->setChecked(checked);
}

void Dialog::UpdateData(bool toFields) {
  DataExchange exchange(*this, toFields);
  DoDataExchange(exchange);
}

void Dialog::SetDialogIcon(const QIcon& icon) {
  setWindowIcon(icon);
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->property("brixIcon").toBool()) {
      label->setPixmap(icon.pixmap(kIconSize, kIconSize));
      label->resize(kIconSize, kIconSize);
    }
  }
}

void Dialog::PressEnter() {
  if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
    focused->click();
    return;
  }
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible()) {
      if (button->isEnabled()) button->click();
      return;
    }
  }
  SendCommand(kIdOk);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event)) {
    PressEnter();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    SendCommand(kIdCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched) &&
      IsEnterKey(static_cast<QKeyEvent*>(event))) {
    PressEnter();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace brix::gui
