#include "app/qt/preview_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace brix::gui {
namespace {

constexpr float kDegreesPerPixel = 0.5f;
constexpr float kMaxPitch = 89.0f;
constexpr float kZoomPerNotch = 1.15f;  // one wheel step
constexpr float kMinZoom = 0.1f, kMaxZoom = 20.0f;

// The previews' pixels (0xFFRRGGBB, row by row) are Format_RGB32's own
// layout: the picture is copied as it is.
QImage ToQImage(const preview::Image& image) {
  if (image.empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                qsizetype(image.width) * 4, QImage::Format_RGB32)
      .copy();
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewCanvas"));
  setMinimumSize(320, 240);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::SetDocument(const preview::PreviewDocument* document) {
  document_ = document;
  variant_ = {};
  Invalidate();
}

void PreviewCanvas::SetVariant(preview::VariantChoice variant) {
  variant_ = variant;
  Invalidate();
}

void PreviewCanvas::Invalidate() {
  stale_ = true;
  update();
}

const QImage& PreviewCanvas::picture() {
  if (stale_) {
    preview::SheetOptions options = options_;
    options.size = {width(), height()};
    picture_ = document_ ? ToQImage(preview::DrawDocument(*document_, options, variant_)) : QImage();
    stale_ = false;
  }
  return picture_;
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QImage& shown = picture();
  if (!shown.isNull()) painter.drawImage(QPoint(0, 0), shown);
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  Invalidate();
  QWidget::resizeEvent(event);
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  lastDrag_ = event->position().toPoint();
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  const QPoint moved = at - lastDrag_;
  lastDrag_ = at;
  if (moved.isNull()) return;
  // The drawing follows the mouse: dragging right turns it to the right,
  // dragging down tips its top towards the viewer.
  options_.yaw = std::fmod(options_.yaw - static_cast<float>(moved.x()) * kDegreesPerPixel, 360.0f);
  options_.pitch = std::clamp(options_.pitch + static_cast<float>(moved.y()) * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
  Invalidate();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return QWidget::wheelEvent(event);
  const float steps = static_cast<float>(delta) / 120.0f;
  options_.zoom = std::clamp(options_.zoom * std::pow(kZoomPerNotch, steps), kMinZoom, kMaxZoom);
  Invalidate();
  event->accept();
}

}  // namespace brix::gui
