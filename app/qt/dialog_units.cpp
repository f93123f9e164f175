#include "app/qt/dialog_units.h"

#include <QFontMetrics>

namespace brix::gui {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  long long product = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int alphabetWidth = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits units;
  units.x = (alphabetWidth / 26 + 1) / 2;
  units.y = metrics.height();
  if (units.x < 1) units.x = 1;
  if (units.y < 1) units.y = 1;
  return units;
}

int DialogUnitsToPixelsX(const DialogBaseUnits& units, int dialogUnits) { return MulDiv(dialogUnits, units.x, 4); }

int DialogUnitsToPixelsY(const DialogBaseUnits& units, int dialogUnits) { return MulDiv(dialogUnits, units.y, 8); }

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height) {
  return QRect(DialogUnitsToPixelsX(units, x), DialogUnitsToPixelsY(units, y), DialogUnitsToPixelsX(units, width),
               DialogUnitsToPixelsY(units, height));
}

}  // namespace brix::gui
