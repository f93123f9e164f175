// The labels of the sheets: UTF-8 text drawn from DejaVu Sans (12 pixels)
// or DejaVu Sans Bold (14 pixels), fonts built into the program, with
// stb_truetype's antialiased glyphs placed at fractions of a pixel. The same
// text gives the same pixels on every machine. Any bytes draw: a byte that
// is no UTF-8, a control character or a character the font lacks draws as
// the replacement glyph; the work is bounded by the text's length and what
// of it lies inside the clip.
#pragma once

#include <string>
#include <string_view>

#include "previews/image.h"

namespace brix::preview {

enum class Weight { Regular, Bold };

// The line of a weight, in whole pixels: its ascent above the base line and
// descent below it.
struct LineMetrics {
  int ascent = 0;
  int descent = 0;
};
LineMetrics MetricsOf(Weight weight);

// How far the pen moves over text, in pixels.
float TextWidth(std::string_view text, Weight weight);

// text cut to fit width pixels: kept whole when it fits, else with "…" at
// its end (ElideRight) or in its middle (ElideMiddle).
enum class Elide { Right, Middle };
std::string Elided(std::string_view text, Weight weight, float width, Elide where);

// Draws text with its base line starting at at; only pixels inside clip
// change.
void DrawText(Image& image, const Rect& clip, PointF at, std::string_view text, Colour colour,
              Weight weight = Weight::Regular);
// Draws text left aligned and centred on the height of rect, clipped to it.
void DrawTextIn(Image& image, const Rect& rect, std::string_view text, Colour colour,
                Weight weight = Weight::Regular);
// Text at a point with a white halo a pixel wide, so that it reads over any
// colour: its base line starts at at (rounded to the pixel).
void DrawLabel(Image& image, const Rect& clip, PointF at, std::string_view text, Colour colour,
               Weight weight = Weight::Regular);

}  // namespace brix::preview
