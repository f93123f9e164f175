/*
 * Integer colour arithmetic and clipped painting on a buffer of pixels. PixelAt checks no
 * coordinates, so FillRect and DrawImage first cut their area to the picture with Intersected, and
 * Blend tests its one pixel itself. MakeImage gives each side at least one pixel.
 */
#include "previews/image.h"

#include <algorithm>
#include <cmath>

namespace brix::preview {

Colour Darker(Colour colour, int factor) {
  // A factor of 170 takes a channel of 200 to 20000 / 170 = 117; one below 100 brightens, up to
  // the clamp at 255. Zero and negative factors leave the colour alone, which also keeps the
  // division defined.
  if (factor <= 0) return colour;
  // At a fixed hue and saturation every channel is in proportion to the
  // value: dividing them all divides the value.
  const auto channel = [factor](int value) { return std::clamp(value * 100 / factor, 0, 255); };
  return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

Colour FromHsv(int hue, int saturation, int value) {
  // The remainder of a negative number is negative in C++, hence the second one: -30 becomes 330.
  hue = ((hue % 360) + 360) % 360;
  saturation = std::clamp(saturation, 0, 255);
  value = std::clamp(value, 0, 255);
  // Integer arithmetic throughout: the same colour on every machine.
  const int sector = hue / 60, within = hue % 60;
  // Hue 30, saturation 255, value 200 falls in sector 0 with within 30: low is 0, rising is 200 *
  // 7650 / 15300 = 100, and the colour is (200, 100, 0).
  const int low = value * (255 - saturation) / 255;
  const int falling = value * (255 * 60 - saturation * within) / (255 * 60);
  const int rising = value * (255 * 60 - saturation * (60 - within)) / (255 * 60);
  switch (sector) {
    case 0: return {value, rising, low};
    case 1: return {falling, value, low};
    case 2: return {low, value, rising};
    case 3: return {low, falling, value};
    case 4: return {rising, low, value};
    default: return {value, low, falling};
  }
}

Rect Intersected(const Rect& a, const Rect& b) {
  const int left = std::max(a.left(), b.left()), top = std::max(a.top(), b.top());
  const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  // Edges are inclusive, so left == right is still one pixel wide; an empty input has right < left
  // and ends here.
  if (left > right || top > bottom) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

Image MakeImage(Size size, Colour fill) {
  Image image;
  image.width = std::max(1, size.width);
  image.height = std::max(1, size.height);
  image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), fill.rgb());
  return image;
}

void FillRect(Image& image, const Rect& rect, Colour colour) {
  const Rect inside = Intersected(rect, {0, 0, image.width, image.height});
  const std::uint32_t rgb = colour.rgb();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    std::fill_n(&PixelAt(image, inside.left(), y), inside.width, rgb);
}

void DrawImage(Image& image, Point at, const Image& from) {
  // With at.x = -3 the first column painted is 0 and it comes from column 3 of from.
  const Rect inside = Intersected({at.x, at.y, from.width, from.height}, {0, 0, image.width, image.height});
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    std::copy_n(&PixelAt(from, inside.left() - at.x, y - at.y), inside.width, &PixelAt(image, inside.left(), y));
}

void Blend(Image& image, const Rect& clip, int x, int y, Colour colour, float coverage) {
  // Written as a negation so that a coverage that is no number is refused too.
  if (!(coverage > 0) || !clip.contains(x, y) || x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::uint32_t& pixel = PixelAt(image, x, y);
  if (coverage >= 1) {
    pixel = colour.rgb();
    return;
  }
  // Coverage in 256ths, so that mixing is integer arithmetic.
  const int a = static_cast<int>(coverage * 256.0f + 0.5f);
  // The 128 rounds to nearest: half of 255 over 0 is (255 * 128 + 128) >> 8 = 128.
  const auto mix = [a](int under, int over) { return (under * (256 - a) + over * a + 128) >> 8; };
  pixel = Colour{mix(RedOf(pixel), colour.red), mix(GreenOf(pixel), colour.green), mix(BlueOf(pixel), colour.blue)}.rgb();
}

}  // namespace brix::preview
