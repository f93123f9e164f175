// Orthographic views of the engine's frame (x right, y up, z towards the
// front): where a point lands in a picture and how deep it lies.
#pragma once

#include "previews/preview_mesh.h"
#include "scene/vector3.h"

namespace brix::preview {

// A point in the picture: pixels from the top left, and its depth (smaller
// is nearer the viewer).
struct ScreenPoint {
  float x = 0;
  float y = 0;
  float depth = 0;
};

struct View {
  // The view's axes in the engine's frame: right and up on the picture, and
  // towards the viewer. They are unit vectors at right angles.
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 toward{0, 0, 1};
  Vector3 centre;   // the point drawn at (pixelX, pixelY)
  float scale = 1;  // pixels per unit
  float pixelX = 0;
  float pixelY = 0;
};

ScreenPoint Project(const View& view, const Vector3& point);
// A direction of the engine's frame in the view's own axes (x right, y up,
// z towards the viewer).
Vector3 ToViewAxes(const View& view, const Vector3& direction);

// The fixed views: from the front (the viewer on +z), from the side (on +x)
// and from the top (on +y, the front at the bottom of the picture).
View FrontView();
View SideView();
View TopView();
// Seen from the front turned by yaw about y (positive brings +x towards the
// viewer) and then tilted down by pitch, both in degrees.
View OrbitView(float yawDegrees, float pitchDegrees);
// The three-quarter view a sheet starts with.
inline constexpr float kThreeQuarterYaw = 35.0f;
inline constexpr float kThreeQuarterPitch = 25.0f;

// The scale at which bounds, seen in view, fill a picture of width x height
// with margin pixels left on every side. A flat or empty box counts as one
// unit wide.
float FittingScale(const View& view, const Bounds& bounds, float width, float height, float margin);
// The scale at which bounds fit whichever way they are turned.
float TurningScale(const Bounds& bounds, float width, float height, float margin);
// Draws the centre of bounds at the pixel (pixelX, pixelY).
void Centre(View& view, const Bounds& bounds, float pixelX, float pixelY);

}  // namespace brix::preview
