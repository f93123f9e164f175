// How a preview sheet is drawn: its size, the turn of its three-quarter
// view, its zoom and its title; and how the preview windows change them.
#pragma once

#include <string>

#include "previews/image.h"
#include "previews/view.h"

namespace brix::preview {

inline constexpr Size kSrfSheetSize{800, 800};
inline constexpr Size kBldgSheetSize{1100, 600};

struct SheetOptions {
  Size size;                     // empty: the sheet's own default size
  float yaw = kThreeQuarterYaw;  // the three-quarter view, in degrees
  float pitch = kThreeQuarterPitch;
  float zoom = 1;  // 1: the drawing fills its views
  std::string title;  // the title strip's first line (UTF-8), such as the file's name
};

// The turning view after a drag of the mouse by (dx, dy) pixels: the
// drawing follows the mouse, dragging right turns it to the right, dragging
// down tips its top towards the viewer (never past the vertical).
void TurnByDrag(SheetOptions& options, int dx, int dy);
// The zoom after turning a mouse wheel by notches (positive: nearer), kept
// between a tenth and twenty times.
void ZoomByWheel(SheetOptions& options, float notches);

}  // namespace brix::preview
