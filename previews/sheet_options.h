// How a preview sheet is drawn: its size, the turn of its three-quarter
// view, its zoom and its title.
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

}  // namespace brix::preview
