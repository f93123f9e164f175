/*
 * Lays out a preview sheet and draws what surrounds the views. StartSheet makes the image with its
 * title strip, CellRects divides the space below it, and ViewRect and FitAreaOf tell a caller how
 * large a picture to draw and which part of it to fill. PlaceView then copies the finished picture
 * into its cell and draws the corner axes over it. Nothing is kept between calls.
 */
#include "previews/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/display_text.h"
#include "previews/shapes.h"
#include "previews/text.h"

namespace brix::preview {
namespace {

constexpr int kGap = 2;
constexpr float kGizmoLength = 22;
// The band under a view where the axes sit.
constexpr float kAxesBand = 2 * kGizmoLength + 32;

}  // namespace

Colour AxisColour(int axis) {
  switch (axis) {
    case 0: return {205, 45, 45};
    case 1: return {40, 150, 50};
    default: return {45, 85, 215};
  }
}

std::string LabelString(std::string_view text) {
  // A character takes at most 4 bytes: the bytes beyond are never shown.
  const std::size_t bytes = std::size_t(kMaxLabelLength + 1) * 4;
  // At most 200 characters of 4 bytes are read, 800 of these 804 bytes, so a sequence split by
  // this cut is never reached.
  const std::string_view head = text.substr(0, std::min(text.size(), bytes));
  std::string label;
  int characters = 0;
  std::size_t at = 0;
  while (at < head.size() && characters < kMaxLabelLength) {
    std::uint32_t c = 0;
    const std::size_t length = Utf8SequenceAt(head, at, c);
    if (length) label.append(head.substr(at, length));
    else label += "\uFFFD";
    at += length ? length : 1;
    ++characters;
  }
  if (at < text.size()) label += "...";
  return label;
}

Image StartSheet(Size size, std::string_view title, std::string_view subtitle) {
  // At least 64 x 104 pixels, so the text keeps 48 pixels of width and the cells 64 of height
  // below the strip.
  Image sheet = MakeImage({std::max(size.width, 64), std::max(size.height, 64 + kTitleHeight)}, kSheetBackground);
  const float room = float(sheet.width - 16);
  DrawTextIn(sheet, {8, 2, sheet.width - 16, 20}, Elided(title, Weight::Bold, room, Elide::Middle), kInk,
             Weight::Bold);
  DrawTextIn(sheet, {8, 20, sheet.width - 16, 18}, Elided(subtitle, Weight::Regular, room, Elide::Right), kInk);
  return sheet;
}

std::vector<Rect> CellRects(Size sheet, int columns, int rows) {
  std::vector<Rect> cells;
  // Columns and rows must not be zero. For 800 x 800 and 2 x 2 this gives (800 - 6) / 2 = 397 by
  // (800 - 40 - 4) / 2 = 378, at x 2 and 401, y 40 and 420. What the division leaves over stays at
  // the right and bottom edges.
  const int width = std::max(1, (sheet.width - kGap * (columns + 1)) / columns);
  const int height = std::max(1, (sheet.height - kTitleHeight - kGap * rows) / rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells.push_back({kGap + column * (width + kGap), kTitleHeight + row * (height + kGap), width, height});
  return cells;
}

Rect ViewRect(const Rect& cell) {
  return {cell.x, cell.y + kCaptionHeight, cell.width, std::max(1, cell.height - kCaptionHeight)};
}

FitArea FitAreaOf(Size picture) {
  const float width = static_cast<float>(picture.width);
  // A picture 360 high gives up 76 pixels and keeps 284; one 100 high gives up only a quarter, 25,
  // so that a small view still has room.
  const float band = std::min(kAxesBand, 0.25f * static_cast<float>(picture.height));
  const float height = std::max(1.0f, static_cast<float>(picture.height) - band);
  return {width * 0.5f, height * 0.5f, width, height};
}

void PlaceView(Image& sheet, const Rect& cell, std::string_view caption, const Image& picture, const View& view,
               const AxesFrame& frame) {
  FillRect(sheet, cell, kCellBackground);
  const Rect place = ViewRect(cell);
  DrawImage(sheet, {place.x, place.y}, picture);
  DrawTextIn(sheet, {cell.x + 6, cell.y + 2, cell.width - 12, kCaptionHeight - 2}, caption, kInk);

  // The axes of the engine's frame in the lower left corner.
  const PointF origin{float(place.left() + 12) + kGizmoLength, float(place.bottom() - 16) - kGizmoLength};
  const auto offset = [&origin](float dx, float dy) { return PointF{origin.x + dx, origin.y + dy}; };
  const char* names[3] = {"x", "y", "z"};
  PointF directions[3];
  // All three directions are needed before the first axis is drawn, since a label's place can
  // depend on the other two. Pixel rows run downwards, hence the minus.
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 d = ToViewAxes(view, frame.axes[axis]);
    directions[axis] = {d.x, -d.y};
  }
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 d = ToViewAxes(view, frame.axes[axis]);
    const Colour colour = AxisColour(axis);
    const float length = std::sqrt(d.x * d.x + d.y * d.y) * kGizmoLength;
    // Under 3 of 22 pixels an arrow would have no room for its head; this also keeps the division
    // by length below away from zero.
    if (length < 3) {
      // Pointing at the viewer: a dot in a ring; away from it: a cross in a ring.
      StrokeCircle(sheet, cell, origin, 5, 2, colour);
      if (d.z > 0) {
        FillCircle(sheet, cell, origin, 2.5f, colour);
      } else {
        StrokeLine(sheet, cell, offset(-3.5f, -3.5f), offset(3.5f, 3.5f), 2, colour);
        StrokeLine(sheet, cell, offset(-3.5f, 3.5f), offset(3.5f, -3.5f), 2, colour);
      }
      // The label goes into the quarter that the other two axes leave most free.
      const PointF quarters[4] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
      PointF best = quarters[0];
      float bestScore = -2;
      for (const PointF& q : quarters) {
        float score = 2;
        for (int other = 0; other < 3; ++other) {
          const PointF o = directions[other];
          const float norm = std::sqrt(o.x * o.x + o.y * o.y);
          if (other == axis || norm < 1e-3f) continue;
          // The score is the negated cosine of the angle to the nearest other axis, and the
          // highest wins. In the front view x points right and y up, so the lower left quarter
          // scores 0.71 and the other three -0.71.
          score = std::min(score, -(q.x * o.x + q.y * o.y) / (norm * std::sqrt(2.0f)));
        }
        if (score > bestScore) {
          bestScore = score;
          best = q;
        }
      }
      DrawLabel(sheet, cell, offset(best.x > 0 ? 7.0f : -15.0f, best.y > 0 ? 17.0f : -7.0f), names[axis], colour,
                Weight::Bold);
      continue;
    }
    const PointF tip = offset(directions[axis].x * kGizmoLength, directions[axis].y * kGizmoLength);
    const PointF unit{(tip.x - origin.x) / length, (tip.y - origin.y) / length};
    const PointF side{-unit.y, unit.x};
    // The shaft ends where the arrow head begins, so that the head's point stays sharp.
    StrokeLine(sheet, cell, origin, {tip.x - unit.x * 4, tip.y - unit.y * 4}, 2, colour);
    FillTriangle(sheet, cell, {tip.x + unit.x, tip.y + unit.y},
                 {tip.x - unit.x * 6 + side.x * 4, tip.y - unit.y * 6 + side.y * 4},
                 {tip.x - unit.x * 6 - side.x * 4, tip.y - unit.y * 6 - side.y * 4}, colour);
    DrawLabel(sheet, cell, {tip.x + unit.x * 9 - 4, tip.y + unit.y * 9 + 5}, names[axis], colour, Weight::Bold);
  }
}

void DrawOriginAxes(DepthCanvas& canvas, const View& view, float length) {
  const Vector3 ends[3] = {{length, 0, 0}, {0, length, 0}, {0, 0, length}};
  // These are the engine's own axes, whatever frame PlaceView is given for the corner.
  for (int axis = 0; axis < 3; ++axis) DrawLine(canvas, view, {0, 0, 0}, ends[axis], AxisColour(axis));
}

}  // namespace brix::preview
