// The pictures the previews draw: a plain buffer of pixels, and the small
// records (a colour, a size, a rectangle, a point) the drawing code speaks
// in. No toolkit: the dialog wraps the buffer in its own image type to show
// it, brix-inspect writes it as a PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace brix::preview {

// A picture: width x height pixels, row by row from the top, each pixel
// 0xFFRRGGBB in a std::uint32_t (as QImage::Format_RGB32 and a 32-bit Windows DIB lay them out).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Image&) const = default;
};

struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
  // As a pixel of an Image.
  constexpr std::uint32_t rgb() const {
    return 0xFF000000u | (std::uint32_t(red & 0xFF) << 16) | (std::uint32_t(green & 0xFF) << 8) |
           std::uint32_t(blue & 0xFF);
  }
  bool operator==(const Colour&) const = default;
};

constexpr int RedOf(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF); }
constexpr int GreenOf(std::uint32_t rgb) { return int((rgb >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t rgb) { return int(rgb & 0xFF); }

// The colour with its brightness divided by factor / 100 (170: a darker
// shade of the same hue), as a toolkit's "darker" gives it.
Colour Darker(Colour colour, int factor);
// The colour of a hue (0 to 359 degrees), saturation and value (0 to 255).
Colour FromHsv(int hue, int saturation, int value);

struct Size {
  int width = 0;
  int height = 0;
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Size&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct PointF {
  float x = 0;
  float y = 0;
};

// The pixels from (x, y) to (x + width - 1, y + height - 1).
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr int left() const { return x; }
  constexpr int top() const { return y; }
  constexpr int right() const { return x + width - 1; }
  constexpr int bottom() const { return y + height - 1; }
  constexpr Size size() const { return {width, height}; }
  constexpr bool contains(int px, int py) const { return px >= x && py >= y && px <= right() && py <= bottom(); }
  bool operator==(const Rect&) const = default;
};

// The pixels both rectangles hold (empty when none).
Rect Intersected(const Rect& a, const Rect& b);

// A picture of size (each side at least 1) filled with colour.
Image MakeImage(Size size, Colour fill);
inline Size SizeOf(const Image& image) { return {image.width, image.height}; }

// The pixel at (x, y), which must lie in the picture.
inline const std::uint32_t& PixelAt(const Image& image, int x, int y) {
  return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
}
inline std::uint32_t& PixelAt(Image& image, int x, int y) {
  return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
}

// Paints the part of rect inside the picture.
void FillRect(Image& image, const Rect& rect, Colour colour);
// Copies from into image with its top left corner at at, as far as both reach.
void DrawImage(Image& image, Point at, const Image& from);
// Mixes colour into the pixel (x, y) by coverage (0: unchanged, 1: colour);
// pixels outside clip (and the picture) stay as they are.
void Blend(Image& image, const Rect& clip, int x, int y, Colour colour, float coverage);

}  // namespace brix::preview
