#include "previews/depth_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brix::preview {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr float kAmbient = 0.2f;
constexpr float kDiffuse = 0.8f;
// Surfaces lit on both sides are never seen from behind: a brighter floor.
constexpr float kBothAmbient = 0.42f;
constexpr float kBothDiffuse = 0.58f;
// Lines lying on a surface still show: they win against the surface by this
// much depth, in pixels.
constexpr float kLineBias = 0.75f;
// Twice the smallest screen area, in square pixels, of a triangle drawn.
constexpr float kMinArea = 1e-3f;
// Pixels one DrawMesh call looks at, at most: far more than any mesh of
// 16-bit indexes needs, and a bound on a file made of huge overlapping
// triangles.
constexpr std::uint64_t kMaxPixelTests = 1ull << 27;

bool Finite(const ScreenPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth); }

Vector3 LightDirection() {
  const float x = -0.25f, y = 0.35f, z = 0.9f;
  const float length = std::sqrt(x * x + y * y + z * z);
  return {x / length, y / length, z / length};
}

float EdgeFunction(const ScreenPoint& a, const ScreenPoint& b, float x, float y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

std::uint32_t Shade(Colour colour, float brightness) {
  const auto channel = [brightness](int value) {
    return std::clamp(static_cast<int>(std::lround(value * brightness)), 0, 255);
  };
  return Colour{channel(colour.red), channel(colour.green), channel(colour.blue)}.rgb();
}

}  // namespace

DepthCanvas::DepthCanvas(Size size, Colour background)
    : image_(MakeImage(size, background)),
      depth_(image_.pixels.size(), kFar),
      background_(background.rgb()),
      left_(image_.width),
      top_(image_.height) {}

Rect DepthCanvas::Painted() const {
  if (right_ < left_) return {};
  return {left_, top_, right_ - left_ + 1, bottom_ - top_ + 1};
}

void DepthCanvas::Clear() {
  const Rect painted = Painted();
  for (int y = painted.top(); y <= painted.bottom(); ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                           static_cast<std::size_t>(painted.left());
    std::fill_n(depth_.begin() + static_cast<std::ptrdiff_t>(at), painted.width, kFar);
    std::fill_n(image_.pixels.begin() + static_cast<std::ptrdiff_t>(at), painted.width, background_);
  }
  left_ = width();
  top_ = height();
  right_ = bottom_ = -1;
}

bool DepthCanvas::Covered(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
  return depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] < kFar;
}

void DepthCanvas::Plot(int x, int y, float depth, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  float& held = depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)];
  if (!(depth < held)) return;
  held = depth;
  PixelAt(image_, x, y) = rgb;
  left_ = std::min(left_, x);
  right_ = std::max(right_, x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

float Brightness(const Vector3& n, Sides sides) {
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  const bool both = sides == Sides::Both;
  if (!(length > 1e-12f) || !std::isfinite(length)) return both ? kBothAmbient : kAmbient;
  const Vector3 light = LightDirection();
  const float facing = (n.x * light.x + n.y * light.y + n.z * light.z) / length;
  if (both) return kBothAmbient + kBothDiffuse * std::abs(facing);
  return kAmbient + kDiffuse * std::max(0.0f, facing);
}

void DrawMesh(DepthCanvas& canvas, const View& view, const PreviewMesh& mesh, Colour colour, Sides sides) {
  const std::size_t count = mesh.positions.size();
  std::vector<ScreenPoint> screen(count);
  std::vector<float> brightness(count);
  for (std::size_t i = 0; i < count; ++i) {
    screen[i] = Project(view, mesh.positions[i]);
    const Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3{};
    brightness[i] = Brightness(ToViewAxes(view, normal), sides);
  }
  const float maxX = static_cast<float>(canvas.width() - 1), maxY = static_cast<float>(canvas.height() - 1);
  std::uint64_t pixelTests = 0;
  for (const auto& triangle : mesh.triangles) {
    if (triangle[0] >= count || triangle[1] >= count || triangle[2] >= count) continue;
    const ScreenPoint& a = screen[triangle[0]];
    const ScreenPoint& b = screen[triangle[1]];
    const ScreenPoint& c = screen[triangle[2]];
    if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
    const float area = EdgeFunction(a, b, c.x, c.y);
    // Triangles seen edge on, which rounding leaves a sliver of area, cover
    // no pixel: they would fringe the faces beside them.
    if (!(std::abs(area) >= kMinArea) || !std::isfinite(area)) continue;
    // Pixel centres inside the triangle's box and the picture.
    const float left = std::max(0.0f, std::floor(std::min({a.x, b.x, c.x})));
    const float right = std::min(maxX, std::ceil(std::max({a.x, b.x, c.x})));
    const float top = std::max(0.0f, std::floor(std::min({a.y, b.y, c.y})));
    const float bottom = std::min(maxY, std::ceil(std::max({a.y, b.y, c.y})));
    if (left > right || top > bottom) continue;
    pixelTests += static_cast<std::uint64_t>(right - left + 1) * static_cast<std::uint64_t>(bottom - top + 1);
    if (pixelTests > kMaxPixelTests) break;
    const float la = brightness[triangle[0]], lb = brightness[triangle[1]], lc = brightness[triangle[2]];
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // Barycentric weights, whichever way the triangle winds.
        const float wa = EdgeFunction(b, c, px, py) / area;
        const float wb = EdgeFunction(c, a, px, py) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const float depth = wa * a.depth + wb * b.depth + wc * c.depth;
        canvas.Plot(x, y, depth, Shade(colour, wa * la + wb * lb + wc * lc));
      }
    }
  }
}

void DrawLine(DepthCanvas& canvas, const View& view, const Vector3& from, const Vector3& to, Colour colour,
              bool overDepth) {
  const ScreenPoint a = Project(view, from), b = Project(view, to);
  if (!Finite(a) || !Finite(b)) return;
  // Only the part inside the picture is walked (Liang-Barsky clipping).
  float t0 = 0, t1 = 1;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float edges[4][2] = {{-dx, a.x + 1},
                             {dx, static_cast<float>(canvas.width()) + 1 - a.x},
                             {-dy, a.y + 1},
                             {dy, static_cast<float>(canvas.height()) + 1 - a.y}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return;
      continue;
    }
    const float r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return;
  const ScreenPoint start{a.x + dx * t0, a.y + dy * t0, a.depth + (b.depth - a.depth) * t0};
  const ScreenPoint end{a.x + dx * t1, a.y + dy * t1, a.depth + (b.depth - a.depth) * t1};
  const float span = std::max(std::abs(end.x - start.x), std::abs(end.y - start.y));
  const int steps = std::clamp(static_cast<int>(std::ceil(span)), 1, 2 * (canvas.width() + canvas.height()) + 4);
  const std::uint32_t rgb = colour.rgb();
  for (int step = 0; step <= steps; ++step) {
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    const float x = start.x + (end.x - start.x) * t, y = start.y + (end.y - start.y) * t;
    const float depth = overDepth ? -kFar : start.depth + (end.depth - start.depth) * t - kLineBias;
    canvas.Plot(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), depth, rgb);
  }
}

void DrawOutline(Image& image, const DepthCanvas& canvas, Colour colour) {
  const std::uint32_t rgb = colour.rgb();
  // Nothing outside the painted rectangle is covered.
  const Rect inside = Intersected(canvas.Painted(), {0, 0, image.width, image.height});
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    std::uint32_t* row = &PixelAt(image, 0, y);
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (!canvas.Covered(x, y)) continue;
      if (!canvas.Covered(x - 1, y) || !canvas.Covered(x + 1, y) || !canvas.Covered(x, y - 1) ||
          !canvas.Covered(x, y + 1)) {
        row[x] = rgb;
      }
    }
  }
}

}  // namespace brix::preview
