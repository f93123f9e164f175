#include "previews/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/display_text.h"
#include "previews/embedded_fonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace brix::preview {
namespace {

constexpr float kRegularPixels = 12;
constexpr float kBoldPixels = 14;
constexpr char32_t kReplacement = 0xFFFD;
// Pixels around a glyph's box that its halo or rounding may reach.
constexpr int kReach = 2;

// A font read once from the bytes built in; read only from then on, so any
// thread may draw with it.
struct Face {
  stbtt_fontinfo info{};
  float scale = 1;
  LineMetrics line;
  int replacement = 0;
  bool ready = false;
};

Face Load(FontBytes bytes, float pixels) {
  Face face;
  if (!stbtt_InitFont(&face.info, bytes.data, stbtt_GetFontOffsetForIndex(bytes.data, 0))) return face;
  face.scale = stbtt_ScaleForMappingEmToPixels(&face.info, pixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  face.line = {static_cast<int>(std::lround(float(ascent) * face.scale)),
               static_cast<int>(std::lround(float(-descent) * face.scale))};
  face.replacement = stbtt_FindGlyphIndex(&face.info, int(kReplacement));
  face.ready = true;
  return face;
}

const Face& FaceOf(Weight weight) {
  static const Face regular = Load(DejaVuSans(), kRegularPixels);
  static const Face bold = Load(DejaVuSansBold(), kBoldPixels);
  return weight == Weight::Bold ? bold : regular;
}

// The glyph that shows a code point: the replacement glyph for controls,
// formatting marks and what the font has no glyph for.
int GlyphOf(const Face& face, char32_t c) {
  if (c < 0x20 || c == 0x7F || IsHiddenFormatting(c) || c > 0x10FFFF) return face.replacement;
  const int glyph = stbtt_FindGlyphIndex(&face.info, int(c));
  return glyph != 0 ? glyph : face.replacement;
}

// The code points of text; each byte that starts no valid UTF-8 sequence is
// one replacement character.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  points.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t c = 0;
    const std::size_t length = Utf8SequenceAt(text, at, c);
    points.push_back(length ? char32_t(c) : kReplacement);
    at += length ? length : 1;
  }
  return points;
}

std::string Utf8Of(const std::vector<char32_t>& points, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) AppendUtf8(out, std::uint32_t(points[i]));
  return out;
}

// Where the pen goes over one glyph after another: the kerning with the
// glyph before, then the glyph's own advance, in pixels.
struct Pen {
  float kern = 0;
  float advance = 0;
};
Pen Step(const Face& face, int previous, int glyph) {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
  const int kern = previous >= 0 ? stbtt_GetGlyphKernAdvance(&face.info, previous, glyph) : 0;
  return {float(kern) * face.scale, float(advance) * face.scale};
}

// The pen's advance over each character, the kerning with the one before it
// included.
std::vector<float> Advances(const Face& face, const std::vector<char32_t>& points) {
  std::vector<float> advances(points.size(), 0.0f);
  if (!face.ready) return advances;
  int previous = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int glyph = GlyphOf(face, points[i]);
    const Pen step = Step(face, previous, glyph);
    advances[i] = step.kern + step.advance;
    previous = glyph;
  }
  return advances;
}

// The coverage of a run of text: one byte per pixel of a box whose top left
// pixel is (left, top) in the picture.
struct Mask {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> alpha;
};

// The glyphs of text from at that may show inside clip (grown by kReach),
// drawn into one mask.
Mask Rasterise(const Face& face, const Rect& clip, PointF at, std::string_view text) {
  Mask mask;
  if (!face.ready || clip.empty() || !std::isfinite(at.x) || !std::isfinite(at.y)) return mask;
  const float baseline = std::round(at.y);
  // A base line far above or below the clip shows nothing; this also keeps
  // every coordinate below well inside an int.
  if (baseline < float(clip.top() - face.line.descent - kReach) ||
      baseline > float(clip.bottom() + face.line.ascent + kReach))
    return mask;
  const float clipLeft = float(clip.left() - kReach), clipRight = float(clip.right() + kReach);
  // Room for the widest glyph beyond its pen position.
  const float reach = 4.0f * float(face.line.ascent + face.line.descent);

  struct Placed {
    int glyph;
    int x;        // the whole pixel of the pen
    float shift;  // and the fraction beyond it
  };
  std::vector<Placed> placed;
  float pen = at.x;
  int previous = -1;
  for (std::size_t i = 0; i < text.size() && pen <= clipRight;) {
    std::uint32_t c = 0;
    const std::size_t length = Utf8SequenceAt(text, i, c);
    i += length ? length : 1;
    const int glyph = GlyphOf(face, length ? char32_t(c) : kReplacement);
    const Pen step = Step(face, previous, glyph);
    previous = glyph;
    pen += step.kern;
    if (pen + reach >= clipLeft && pen <= clipRight) {
      const float whole = std::floor(pen);
      placed.push_back({glyph, static_cast<int>(whole), pen - whole});
    }
    pen += step.advance;
  }
  if (placed.empty()) return mask;

  const int y = static_cast<int>(baseline);
  mask.left = placed.front().x - 2 * kReach;  // a glyph may start left of its pen
  mask.top = y - face.line.ascent - 2 * kReach;
  mask.width = placed.back().x + static_cast<int>(reach) + 2 * kReach - mask.left;
  mask.height = face.line.ascent + face.line.descent + 4 * kReach;
  mask.alpha.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
  std::vector<unsigned char> bitmap;
  for (const Placed& p : placed) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&face.info, p.glyph, face.scale, face.scale, p.shift, 0, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) continue;
    bitmap.assign(std::size_t(w) * std::size_t(h), 0);
    stbtt_MakeGlyphBitmapSubpixel(&face.info, bitmap.data(), w, h, w, face.scale, face.scale, p.shift, 0, p.glyph);
    for (int row = 0; row < h; ++row) {
      const int my = y + y0 + row - mask.top;
      if (my < 0 || my >= mask.height) continue;
      for (int column = 0; column < w; ++column) {
        const int mx = p.x + x0 + column - mask.left;
        if (mx < 0 || mx >= mask.width) continue;
        unsigned char& a = mask.alpha[std::size_t(my) * std::size_t(mask.width) + std::size_t(mx)];
        a = static_cast<unsigned char>(std::min(255, a + bitmap[std::size_t(row) * std::size_t(w) + std::size_t(column)]));
      }
    }
  }
  return mask;
}

void Paint(Image& image, const Rect& clip, const Mask& mask, int dx, int dy, Colour colour) {
  for (int row = 0; row < mask.height; ++row)
    for (int column = 0; column < mask.width; ++column) {
      const unsigned char a = mask.alpha[std::size_t(row) * std::size_t(mask.width) + std::size_t(column)];
      if (a != 0) Blend(image, clip, mask.left + column + dx, mask.top + row + dy, colour, float(a) / 255.0f);
    }
}

}  // namespace

LineMetrics MetricsOf(Weight weight) { return FaceOf(weight).line; }

float TextWidth(std::string_view text, Weight weight) {
  float width = 0;
  for (float advance : Advances(FaceOf(weight), CodePoints(text))) width += advance;
  return width;
}

std::string Elided(std::string_view text, Weight weight, float width, Elide where) {
  const Face& face = FaceOf(weight);
  const std::vector<char32_t> points = CodePoints(text);
  const std::vector<float> advances = Advances(face, points);
  float whole = 0;
  for (float advance : advances) whole += advance;
  if (whole <= width) return Utf8Of(points, 0, points.size());
  const std::vector<char32_t> ellipsis{0x2026};
  const float room = width - Advances(face, ellipsis).front();
  if (where == Elide::Right) {
    std::size_t kept = 0;
    for (float used = 0; kept < points.size() && used + advances[kept] <= room; ++kept) used += advances[kept];
    return Utf8Of(points, 0, kept) + "\u2026";
  }
  // As many characters from each end as fit, the head taking one more when odd.
  std::size_t head = 0, tail = points.size();
  float used = 0;
  for (bool front = true; head < tail; front = !front) {
    const float next = front ? advances[head] : advances[tail - 1];
    if (used + next > room) break;
    used += next;
    if (front) ++head;
    else --tail;
  }
  return Utf8Of(points, 0, head) + "\u2026" + Utf8Of(points, tail, points.size());
}

void DrawText(Image& image, const Rect& clip, PointF at, std::string_view text, Colour colour, Weight weight) {
  const Mask mask = Rasterise(FaceOf(weight), clip, at, text);
  Paint(image, clip, mask, 0, 0, colour);
}

void DrawTextIn(Image& image, const Rect& rect, std::string_view text, Colour colour, Weight weight) {
  const LineMetrics line = MetricsOf(weight);
  const int baseline = rect.top() + (rect.height - line.ascent - line.descent) / 2 + line.ascent;
  DrawText(image, rect, {float(rect.left()), float(baseline)}, text, colour, weight);
}

void DrawLabel(Image& image, const Rect& clip, PointF at, std::string_view text, Colour colour, Weight weight) {
  const Mask mask = Rasterise(FaceOf(weight), clip, {std::round(at.x), std::round(at.y)}, text);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) Paint(image, clip, mask, dx, dy, Colour{255, 255, 255});
  Paint(image, clip, mask, 0, 0, colour);
}

}  // namespace brix::preview
