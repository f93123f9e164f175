// How a preview sheet is drawn: its size, the turn of its three-quarter
// view, its zoom and its title.
#pragma once

#include <QSize>
#include <QString>

#include "previews/view.h"

namespace brix::preview {

inline constexpr QSize kSrfSheetSize{800, 800};
inline constexpr QSize kBldgSheetSize{1100, 600};

struct SheetOptions {
  QSize size;                    // empty: the sheet's own default size
  float yaw = kThreeQuarterYaw;  // the three-quarter view, in degrees
  float pitch = kThreeQuarterPitch;
  float zoom = 1;  // 1: the drawing fills its views
  QString title;   // the title strip's first line, such as the file's name
};

}  // namespace brix::preview
