/*
 * Draws one document into a cached picture and paints that picture. A change of document, variant,
 * size, view angle or zoom goes through Invalidate, which marks the cache stale and asks for a
 * repaint; picture() then redraws once, however many changes came before. The document is only
 * pointed to, so a change made inside it goes unnoticed until something calls Invalidate.
 */
#include "app/qt/preview_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace brix::gui {
namespace {

// The previews' pixels (0xFFRRGGBB, row by row) are Format_RGB32's own
// layout: the picture is copied as it is.
QImage ToQImage(const preview::Image& image) {
  if (image.empty()) return {};
  // QImage only wraps the pixel buffer, which here belongs to a temporary of the caller, so copy()
  // takes the pixels before it goes.
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                qsizetype(image.width) * 4, QImage::Format_RGB32)
      .copy();
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewCanvas"));
  setMinimumSize(320, 240);
  // Promises Qt that paintEvent covers the whole widget, which its fillRect does.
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
    // A copy takes the widget's size; options_ keeps the turn and zoom from one document to the
    // next.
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
  preview::TurnByDrag(options_, moved.x(), moved.y());
  Invalidate();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return QWidget::wheelEvent(event);
  // A usual wheel notch reports 120 and counts as 1.0; a finer step of 30 counts as 0.25.
  preview::ZoomByWheel(options_, static_cast<float>(delta) / 120.0f);
  Invalidate();
  event->accept();
}

}  // namespace brix::gui
