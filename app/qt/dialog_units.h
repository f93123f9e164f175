// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its character height, so a
// dialog keeps its proportions with whatever font the platform gives it.
#pragma once

#include <QFont>
#include <QRect>

namespace brix::gui {

struct DialogBaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // character height in pixels
};

// The average width is taken over the 52 letters of the Latin alphabet and
// rounded, the height is the font's line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

int DialogUnitsToPixelsX(const DialogBaseUnits& units, int dialogUnits);
int DialogUnitsToPixelsY(const DialogBaseUnits& units, int dialogUnits);
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace brix::gui
