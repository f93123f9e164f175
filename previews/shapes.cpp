/*
 * Draws smooth-edged lines, circles and triangles by working out how much of each pixel a shape
 * covers and passing that to Blend. Lines are clipped and then walked along their longer axis;
 * circles and triangles go through FillAround, which visits a box of pixels and asks a callback
 * for the coverage at each centre. Positions stay floats until they are cut to the drawable area,
 * because converting a float too large for an int is undefined.
 */
#include "previews/shapes.h"

#include <algorithm>
#include <cmath>

namespace brix::preview {
namespace {

bool Finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A square root alone: correctly rounded everywhere, unlike std::hypot.
float Distance(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// A ramp one pixel wide, centred on the stroke's edge: with halfWidth 1, distance 0.5 gives 1,
// distance 1 gives 0.5 and distance 1.5 gives 0.
float Coverage(float halfWidth, float distance) { return std::clamp(halfWidth + 0.5f - distance, 0.0f, 1.0f); }

// The distance from (x, y) to the segment from a to b.
float DistanceToSegment(float x, float y, PointF a, PointF b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  // A segment of no length is treated as the point a, which avoids dividing by zero. Clamping t
  // next makes distances past an end count from that end, so strokes get round caps.
  float t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
  return Distance(ex, ey);
}

// The part of the segment from a to b inside box (Liang-Barsky); false when
// none of it is.
bool ClipSegment(PointF& a, PointF& b, float left, float top, float right, float bottom) {
  float t0 = 0, t1 = 1;
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Each row is a pair p, q for one side of the box: the point at t is within that side when t * p
  // <= q.
  const float edges[4][2] = {{-dx, a.x - left}, {dx, right - a.x}, {-dy, a.y - top}, {dy, bottom - a.y}};
  for (const auto& [p, q] : edges) {
    // The segment runs parallel to this side, so it lies wholly within it or wholly beyond it.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const float r = q / p;
    // Negative p means entering, positive p leaving. From x = -10 to 30 with left = 0, p is -40
    // and q is -10, so t0 becomes 0.25 and the cut lies at x = 0.
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  // Two finite points can still be so far apart that their difference overflows to infinity.
  if (t0 > t1 || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  // Both ends are worked out from the old a before either is overwritten.
  const PointF from{a.x + dx * t0, a.y + dy * t0}, to{a.x + dx * t1, a.y + dy * t1};
  a = from;
  b = to;
  return true;
}

}  // namespace

void StrokeLine(Image& image, const Rect& clip, PointF a, PointF b, float width, Colour colour) {
  const Rect area = Intersected(clip, {0, 0, image.width, image.height});
  if (area.empty() || !Finite(a) || !Finite(b) || !(width > 0)) return;
  // Coverage reaches 0 at half + 0.5, so reach leaves a further pixel to spare. It also puts the
  // cut ends far enough outside the area that their round caps do not show.
  const float half = 0.5f * width, reach = half + 1.5f;
  // Cut to the area grown by the stroke's reach: the pixels beyond see
  // nothing of it, and what is left has coordinates an int holds.
  PointF from = a, to = b;
  if (!ClipSegment(from, to, float(area.left()) - reach, float(area.top()) - reach, float(area.right() + 1) + reach,
                   float(area.bottom() + 1) + reach))
    return;
  // Walk the longer axis; across it, the pixels within reach of the line.
  const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
  const float major0 = steep ? std::min(from.y, to.y) : std::min(from.x, to.x);
  const float major1 = steep ? std::max(from.y, to.y) : std::max(from.x, to.x);
  const float run = steep ? to.y - from.y : to.x - from.x;
  const float rise = steep ? to.x - from.x : to.y - from.y;
  // run is the longer side, so the slope lies between -1 and 1; run is 0 only when the segment is
  // a single point.
  const float slope = run != 0 ? rise / run : 0.0f;
  // A distance measured square to the line is longer along the minor axis: at slope 1 it grows by
  // a factor of about 1.41.
  const float across = reach * std::sqrt(1 + slope * slope) + 1;
  const int first = static_cast<int>(std::floor(major0 - reach)), last = static_cast<int>(std::ceil(major1 + reach));
  for (int m = first; m <= last; ++m) {
    const float centre = float(m) + 0.5f;
    // Past either end the position is held at that end, so the cap's pixels are searched around
    // the end point and not along the line extended.
    const float along = std::clamp(centre, major0, major1);
    const float start = steep ? from.y : from.x;
    const float minor = (steep ? from.x : from.y) + (along - start) * slope;
    const int lo = static_cast<int>(std::floor(minor - across)), hi = static_cast<int>(std::ceil(minor + across));
    for (int n = lo; n <= hi; ++n) {
      const int x = steep ? n : m, y = steep ? m : n;
      if (!area.contains(x, y)) continue;
      Blend(image, area, x, y, colour, Coverage(half, DistanceToSegment(float(x) + 0.5f, float(y) + 0.5f, from, to)));
    }
  }
}

void StrokePolygon(Image& image, const Rect& clip, const PointF* points, int count, float width, Colour colour) {
  // The remainder joins the last point back to the first. A count of 0 draws nothing.
  for (int i = 0; i < count; ++i) StrokeLine(image, clip, points[i], points[(i + 1) % count], width, colour);
}

namespace {

// coverage must be 0 outside the square of half side reach around centre, since pixels beyond it
// are not visited and the shape would be cut off there.
template <typename CoverageOf>
void FillAround(Image& image, const Rect& clip, PointF centre, float reach, CoverageOf coverage, Colour colour) {
  const Rect area = Intersected(clip, {0, 0, image.width, image.height});
  if (area.empty() || !Finite(centre) || !std::isfinite(reach)) return;
  // The limits are compared as floats and converted only once they lie within the area.
  const float left = std::max(float(area.left()), std::floor(centre.x - reach));
  const float right = std::min(float(area.right()), std::ceil(centre.x + reach));
  const float top = std::max(float(area.top()), std::floor(centre.y - reach));
  const float bottom = std::min(float(area.bottom()), std::ceil(centre.y + reach));
  if (left > right || top > bottom) return;
  for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
    for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x)
      Blend(image, area, x, y, colour, coverage(float(x) + 0.5f, float(y) + 0.5f));
}

// Twice the signed area of the triangle a, b, (x, y); the sign tells on which side of the line
// through a and b the point lies. For (0, 0), (4, 0) and (0, 3) it is 12.
float Edge(PointF a, PointF b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

}  // namespace

void StrokeCircle(Image& image, const Rect& clip, PointF centre, float radius, float width, Colour colour) {
  const float half = 0.5f * width;
  FillAround(
      image, clip, centre, radius + half + 1,
      [&](float x, float y) { return Coverage(half, std::abs(Distance(x - centre.x, y - centre.y) - radius)); },
      colour);
}

void FillCircle(Image& image, const Rect& clip, PointF centre, float radius, Colour colour) {
  // With radius 3, coverage is 1 up to distance 2.5, 0.5 at 3 and 0 from 3.5 on, so a margin of 1
  // is enough.
  FillAround(
      image, clip, centre, radius + 1,
      [&](float x, float y) { return std::clamp(radius + 0.5f - Distance(x - centre.x, y - centre.y), 0.0f, 1.0f); },
      colour);
}

void FillTriangle(Image& image, const Rect& clip, PointF a, PointF b, PointF c, Colour colour) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const float area = Edge(a, b, c.x, c.y);
  // Leaves out triangles collapsed to a line or point, by whose area the weights below would be
  // divided, and an area that is no number.
  if (!(std::abs(area) > 1e-6f)) return;
  const PointF centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
  float reach = 0;
  for (const PointF& p : {a, b, c}) reach = std::max({reach, std::abs(p.x - centre.x), std::abs(p.y - centre.y)});
  // Four by four samples a pixel.
  FillAround(
      image, clip, centre, reach + 1,
      [&](float x, float y) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            // The samples sit at -0.375, -0.125, 0.125 and 0.375 from the pixel's centre on each
            // axis.
            const float px = x - 0.375f + 0.25f * float(sx), py = y - 0.375f + 0.25f * float(sy);
            // Dividing by the signed area makes all three weights positive inside, whichever way
            // round the corners are given. A sample exactly on an edge counts as inside.
            const float wa = Edge(b, c, px, py) / area, wb = Edge(c, a, px, py) / area, wc = Edge(a, b, px, py) / area;
            inside += wa >= 0 && wb >= 0 && wc >= 0 ? 1 : 0;
          }
        return float(inside) / 16.0f;
      },
      colour);
}

}  // namespace brix::preview
