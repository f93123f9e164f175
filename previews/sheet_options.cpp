/*
 * Turns mouse drags and wheel notches into a yaw, pitch and zoom that stay within bounds.
 */
#include "previews/sheet_options.h"

#include <algorithm>
#include <cmath>

namespace brix::preview {
namespace {

constexpr float kDegreesPerPixel = 0.5f;
constexpr float kMaxPitch = 89.0f;
constexpr float kZoomPerNotch = 1.15f;
constexpr float kMinZoom = 0.1f, kMaxZoom = 20.0f;

}  // namespace

void TurnByDrag(SheetOptions& options, int dx, int dy) {
  // fmod keeps the sign, so yaw stays between -360 and 360: 10 pixels to the right from 0 give -5.
  options.yaw = std::fmod(options.yaw - static_cast<float>(dx) * kDegreesPerPixel, 360.0f);
  options.pitch = std::clamp(options.pitch + static_cast<float>(dy) * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

void ZoomByWheel(SheetOptions& options, float notches) {
  options.zoom = std::clamp(options.zoom * std::pow(kZoomPerNotch, notches), kMinZoom, kMaxZoom);
}

}  // namespace brix::preview
