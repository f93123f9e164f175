#include "previews/sheet_layout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace brix::preview {
namespace {

constexpr int kGap = 2;
constexpr float kGizmoLength = 22;
// The band under a view where the axes sit.
constexpr float kAxesBand = 2 * kGizmoLength + 32;

}  // namespace

QColor AxisColour(int axis) {
  switch (axis) {
    case 0: return QColor(205, 45, 45);
    case 1: return QColor(40, 150, 50);
    default: return QColor(45, 85, 215);
  }
}

QFont LabelFont(bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(bold ? 14 : 12);
  font.setBold(bold);
  return font;
}

QString LabelString(std::string_view text) {
  // A character takes at most 4 bytes: the bytes beyond are never shown.
  const std::size_t bytes = std::size_t(kMaxLabelLength + 1) * 4;
  QString label = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), bytes)));
  if (label.size() > kMaxLabelLength || text.size() > bytes)
    label = label.left(kMaxLabelLength) + QStringLiteral("...");
  return label;
}

QImage StartSheet(QSize size, const QString& title, const QString& subtitle) {
  QImage sheet(size.expandedTo(QSize(64, 64 + kTitleHeight)), QImage::Format_RGB32);
  sheet.fill(kSheetBackground);
  QPainter painter(&sheet);
  painter.setPen(kInk);
  painter.setFont(LabelFont(true));
  painter.drawText(QRect(8, 2, sheet.width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(title, Qt::ElideMiddle, sheet.width() - 16));
  painter.setFont(LabelFont());
  painter.drawText(QRect(8, 20, sheet.width() - 16, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(subtitle, Qt::ElideRight, sheet.width() - 16));
  return sheet;
}

std::vector<QRect> CellRects(QSize sheet, int columns, int rows) {
  std::vector<QRect> cells;
  const int width = std::max(1, (sheet.width() - kGap * (columns + 1)) / columns);
  const int height = std::max(1, (sheet.height() - kTitleHeight - kGap * rows) / rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells.emplace_back(kGap + column * (width + kGap), kTitleHeight + row * (height + kGap), width, height);
  return cells;
}

QRect ViewRect(const QRect& cell) {
  return QRect(cell.x(), cell.y() + kCaptionHeight, cell.width(), std::max(1, cell.height() - kCaptionHeight));
}

FitArea FitAreaOf(QSize picture) {
  const float width = static_cast<float>(picture.width());
  const float band = std::min(kAxesBand, 0.25f * static_cast<float>(picture.height()));
  const float height = std::max(1.0f, static_cast<float>(picture.height()) - band);
  return {width * 0.5f, height * 0.5f, width, height};
}

void DrawLabel(QPainter& painter, QPointF at, const QString& text, QColor colour) {
  // The halo is the text itself, drawn in white around the place: glyphs
  // come from Qt's glyph cache, the same on every call.
  const QPointF origin(std::round(at.x()), std::round(at.y()));
  painter.save();
  painter.setPen(QColor(255, 255, 255));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) painter.drawText(origin + QPointF(dx, dy), text);
  painter.setPen(colour);
  painter.drawText(origin, text);
  painter.restore();
}

void PlaceView(QImage& sheet, const QRect& cell, const QString& caption, const QImage& picture, const View& view,
               const AxesFrame& frame) {
  QPainter painter(&sheet);
  painter.fillRect(cell, kCellBackground);
  const QRect place = ViewRect(cell);
  painter.drawImage(place.topLeft(), picture);
  painter.setFont(LabelFont());
  painter.setPen(kInk);
  painter.drawText(QRect(cell.x() + 6, cell.y() + 2, cell.width() - 12, kCaptionHeight - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, caption);

  // The axes of the engine's frame in the lower left corner.
  const QPointF origin(place.left() + 12 + kGizmoLength, place.bottom() - 16 - kGizmoLength);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const char* names[3] = {"x", "y", "z"};
  QPointF directions[3];
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 d = ToViewAxes(view, frame.axes[axis]);
    directions[axis] = QPointF(d.x, -d.y);
  }
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 d = ToViewAxes(view, frame.axes[axis]);
    const QPointF tip = origin + directions[axis] * kGizmoLength;
    const QColor colour = AxisColour(axis);
    painter.setPen(QPen(colour, 2));
    painter.setFont(LabelFont(true));
    const double length = std::hypot(d.x, d.y) * kGizmoLength;
    if (length < 3) {
      // Pointing at the viewer: a dot in a ring; away from it: a cross in a ring.
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(origin, 5, 5);
      if (d.z > 0) {
        painter.setBrush(colour);
        painter.drawEllipse(origin, 1.5, 1.5);
      } else {
        painter.drawLine(origin + QPointF(-3.5, -3.5), origin + QPointF(3.5, 3.5));
        painter.drawLine(origin + QPointF(-3.5, 3.5), origin + QPointF(3.5, -3.5));
      }
      // The label goes into the quarter that the other two axes leave most free.
      const QPointF quarters[4] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
      QPointF best = quarters[0];
      double bestScore = -2;
      for (const QPointF& q : quarters) {
        double score = 2;
        for (int other = 0; other < 3; ++other) {
          const QPointF o = directions[other];
          const double norm = std::hypot(o.x(), o.y());
          if (other == axis || norm < 1e-3) continue;
          score = std::min(score, -(q.x() * o.x() + q.y() * o.y()) / (norm * std::sqrt(2.0)));
        }
        if (score > bestScore) {
          bestScore = score;
          best = q;
        }
      }
      DrawLabel(painter, origin + QPointF(best.x() > 0 ? 7 : -15, best.y() > 0 ? 17 : -7),
                QString::fromLatin1(names[axis]), colour);
      continue;
    }
    painter.drawLine(origin, tip);
    const QPointF unit = (tip - origin) / length;
    const QPointF side(-unit.y(), unit.x());
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip, tip - unit * 6 + side * 3, tip - unit * 6 - side * 3}));
    const QPointF labelAt = tip + unit * 9 + QPointF(-4, 5);
    DrawLabel(painter, labelAt, QString::fromLatin1(names[axis]), colour);
  }
}

void DrawOriginAxes(DepthCanvas& canvas, const View& view, float length) {
  const Vector3 ends[3] = {{length, 0, 0}, {0, length, 0}, {0, 0, length}};
  for (int axis = 0; axis < 3; ++axis) DrawLine(canvas, view, {0, 0, 0}, ends[axis], AxisColour(axis));
}

}  // namespace brix::preview
