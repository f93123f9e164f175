/*
 * Maps space to pixels through three axes, a centre, a scale and the pixel where the centre falls.
 * The view functions set only the axes; Centre and a scale from FittingScale or TurningScale must
 * follow before Project gives useful pixels. ToViewAxes uses the axes alone, so it serves
 * directions.
 */
#include "previews/view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brix::preview {
namespace {

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

View Axes(Vector3 right, Vector3 up, Vector3 toward) {
  View view;
  view.right = right;
  view.up = up;
  view.toward = toward;
  return view;
}

constexpr float kMinExtent = 1e-6f;

}  // namespace

// Up in the view lowers the pixel row, and depth falls towards the viewer. In the front view at
// scale 10 with the centre at pixel (100, 100), a point (1, 2, 3) from the centre gives (110, 80,
// -30).
ScreenPoint Project(const View& view, const Vector3& point) {
  const Vector3 d = VecSub(point, view.centre);
  return {view.pixelX + Dot(d, view.right) * view.scale, view.pixelY - Dot(d, view.up) * view.scale,
          -Dot(d, view.toward) * view.scale};
}

Vector3 ToViewAxes(const View& view, const Vector3& direction) {
  return {Dot(direction, view.right), Dot(direction, view.up), Dot(direction, view.toward)};
}

View FrontView() { return Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}); }
View SideView() { return Axes({0, 0, -1}, {0, 1, 0}, {1, 0, 0}); }
View TopView() { return Axes({1, 0, 0}, {0, 0, -1}, {0, 1, 0}); }

View OrbitView(float yawDegrees, float pitchDegrees) {
  const double yaw = yawDegrees * std::numbers::pi / 180.0;
  const double pitch = pitchDegrees * std::numbers::pi / 180.0;
  const Vector3 toward{static_cast<float>(std::sin(yaw) * std::cos(pitch)), static_cast<float>(std::sin(pitch)),
                       static_cast<float>(std::cos(yaw) * std::cos(pitch))};
  // right depends on yaw alone, so it stays level and of unit length even at a pitch of 90
  // degrees. Yaw and pitch 0 give the front view, yaw 90 the side view.
  const Vector3 right{static_cast<float>(std::cos(yaw)), 0, static_cast<float>(-std::sin(yaw))};
  return Axes(right, VecCross(toward, right), toward);
}

float FittingScale(const View& view, const Bounds& bounds, float width, float height, float margin) {
  float extentX = 0, extentY = 0;
  if (!bounds.empty) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p{(corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                      (corner & 4) ? bounds.max.z : bounds.min.z};
      const float x = Dot(p, view.right), y = Dot(p, view.up);
      // The first corner seeds the range; the zeros above would otherwise pull the origin into it.
      if (corner == 0) {
        minX = maxX = x;
        minY = maxY = y;
      }
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    extentX = maxX - minX;
    extentY = maxY - minY;
  }
  if (extentX < kMinExtent && extentY < kMinExtent) extentX = extentY = 1;
  const float roomX = std::max(1.0f, width - 2 * margin), roomY = std::max(1.0f, height - 2 * margin);
  float scale = std::numeric_limits<float>::max();
  // A flat direction sets no limit. A 4 x 2 box in 361 x 248 pixels of room gets min(90.25, 124) =
  // 90.25.
  if (extentX >= kMinExtent) scale = std::min(scale, roomX / extentX);
  if (extentY >= kMinExtent) scale = std::min(scale, roomY / extentY);
  return scale;
}

float TurningScale(const Bounds& bounds, float width, float height, float margin) {
  float diameter = 1;
  if (!bounds.empty) {
    const Vector3 d = VecSub(bounds.max, bounds.min);
    // No turn can show the box wider than its diagonal, so one scale serves every yaw and pitch.
    diameter = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(diameter >= kMinExtent) || !std::isfinite(diameter)) diameter = 1;
  }
  const float room = std::max(1.0f, std::min(width, height) - 2 * margin);
  return room / diameter;
}

void Centre(View& view, const Bounds& bounds, float pixelX, float pixelY) {
  view.centre = bounds.empty ? Vector3{}
                             : Vector3{(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f,
                                       (bounds.min.z + bounds.max.z) * 0.5f};
  view.pixelX = pixelX;
  view.pixelY = pixelY;
}

}  // namespace brix::preview
