// The picture of one document in the preview window: its sheet drawn at the
// widget's size. Dragging with the mouse turns the three-quarter view, the
// wheel zooms.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "previews/preview_document.h"

namespace brix::gui {

class PreviewCanvas : public QWidget {
  Q_OBJECT

public:
  explicit PreviewCanvas(QWidget* parent = nullptr);

  // The document to draw (nullptr: none); it must outlive its use here.
  void SetDocument(const preview::PreviewDocument* document);
  void SetVariant(preview::VariantChoice variant);

  float yaw() const { return options_.yaw; }
  float pitch() const { return options_.pitch; }
  float zoom() const { return options_.zoom; }
  // What the widget shows now (drawn when needed).
  const QImage& picture();

  QSize sizeHint() const override { return {640, 560}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  void Invalidate();

  const preview::PreviewDocument* document_ = nullptr;
  preview::VariantChoice variant_;
  preview::SheetOptions options_;
  QImage picture_;
  bool stale_ = true;
  bool dragging_ = false;
  QPoint lastDrag_;
};

}  // namespace brix::gui
