#include "app/qt/brix_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace brix::gui {
namespace {

// Bricks on a 64 by 64 grid: x, y, width; every brick is 10 high.
struct Brick {
  double x, y, width;
};

constexpr Brick kBricks[] = {
    {9.5, 14.5, 21}, {33.5, 14.5, 21},                   // top course
    {9.5, 27.5, 9},  {21.5, 27.5, 21}, {45.5, 27.5, 9},  // middle course, half a brick along
    {9.5, 40.5, 21}, {33.5, 40.5, 21},                   // bottom course
};

}  // namespace

QImage BrixIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);

  QLinearGradient tile(0, 2, 0, 62);
  tile.setColorAt(0, QColor(0x3d, 0x6b, 0xb3));
  tile.setColorAt(1, QColor(0x1f, 0x3c, 0x6e));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

  for (const Brick& brick : kBricks) {
    QLinearGradient face(0, brick.y, 0, brick.y + 10);
    face.setColorAt(0, QColor(0xf0, 0x8a, 0x4b));
    face.setColorAt(1, QColor(0xc4, 0x50, 0x1d));
    painter.setPen(QPen(QColor(0x7a, 0x2e, 0x0e), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(brick.x, brick.y, brick.width, 10), 1.5, 1.5);
    // A highlight along the top edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRoundedRect(QRectF(brick.x + 1.5, brick.y + 1.5, brick.width - 3, 2), 1, 1);
  }
  return image;
}

QIcon BrixIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(BrixIconImage(size)));
  return icon;
}

}  // namespace brix::gui
