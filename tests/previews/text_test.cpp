#include "previews/text.h"

#include <gtest/gtest.h>

#include <string>

#include "previews/bldg_sheet.h"
#include "previews/sheet_layout.h"
#include "previews/srf_sheet.h"
#include "tests/previews/preview_meshes.h"

namespace brix::preview {
namespace {

using test::DifferenceBox;

constexpr Colour kWhite{255, 255, 255};

// The pixels text changes on a white picture.
Rect Drawn(std::string_view text, Weight weight = Weight::Regular) {
  const Image blank = MakeImage({400, 40}, kWhite);
  Image image = blank;
  DrawText(image, {0, 0, 400, 40}, {10, 25}, text, kInk, weight);
  return DifferenceBox(image, blank, {0, 0, 400, 40});
}

TEST(Text, DrawsOnItsBaseLineWithinTheClip) {
  const LineMetrics line = MetricsOf(Weight::Regular);
  EXPECT_GE(line.ascent, 10);
  EXPECT_GE(line.descent, 2);
  const Rect box = Drawn("Hgy");
  ASSERT_FALSE(box.empty());
  EXPECT_GE(box.left(), 9);
  EXPECT_GE(box.top(), 25 - line.ascent - 1);
  EXPECT_LE(box.bottom(), 25 + line.descent + 1);
  EXPECT_NEAR(box.width, TextWidth("Hgy", Weight::Regular), 3);
  // Bold is the larger face.
  EXPECT_GT(Drawn("Hgy", Weight::Bold).width, box.width);

  // Nothing outside the clip changes.
  const Image blank = MakeImage({100, 40}, kWhite);
  Image image = blank;
  const Rect clip{20, 10, 30, 20};
  DrawLabel(image, clip, {5, 25}, "a label far wider than its clip", kInk);
  EXPECT_TRUE(test::Holds(clip, DifferenceBox(image, blank, {0, 0, 100, 40})));
}

TEST(Text, CharactersBeyondAsciiHaveTheirOwnGlyphs) {
  // Each character its own glyph; what the font lacks, a byte that is no
  // UTF-8 and a control character all show the one replacement glyph.
  const Image blank = MakeImage({60, 30}, kWhite);
  const auto picture = [&blank](std::string_view text) {
    Image image = blank;
    DrawText(image, {0, 0, 60, 30}, {4, 20}, text, kInk);
    return image;
  };
  const Image replacement = picture("\xEF\xBF\xBD");
  EXPECT_NE(replacement, blank);
  for (const char* own : {"\xC3\xBC", "\xC3\x9F", "\xD0\x96", "\xCE\xA9", "\xE2\x82\xAC"}) {
    EXPECT_NE(picture(own), blank) << own;
    EXPECT_NE(picture(own), replacement) << own;
  }
  for (const char* lacking : {"\xFF", "\xC3", "\x01", "\x7F", "\xC2\x85", "\xE2\x80\xAE", "\xE6\x97\xA5"})
    EXPECT_EQ(picture(lacking), replacement) << int(static_cast<unsigned char>(lacking[0]));
}

TEST(Text, LongTextIsElidedToItsRoom) {
  const std::string name(300, 'n');
  const std::string right = Elided(name, Weight::Regular, 100, Elide::Right);
  EXPECT_LE(TextWidth(right, Weight::Regular), 100);
  EXPECT_EQ(right.substr(right.size() - 3), "\u2026");
  const std::string middle = Elided("abcdefghijklmnopqrstuvwxyz.SRF", Weight::Bold, 120, Elide::Middle);
  EXPECT_LE(TextWidth(middle, Weight::Bold), 120);
  EXPECT_EQ(middle.front(), 'a');
  EXPECT_EQ(middle.substr(middle.size() - 4), ".SRF");
  EXPECT_EQ(Elided("fits", Weight::Regular, 100, Elide::Middle), "fits");

  EXPECT_EQ(LabelString(name), std::string(kMaxLabelLength, 'n') + "...");
  EXPECT_EQ(LabelString("a\xFF" "b"), "a\uFFFDb");
}

// Names from a hostile file: every byte value, invalid UTF-8 and 10,000
// characters, as the title, a variant's name and the building's names and
// objects. They draw, and a sheet full of them takes no longer than one
// drawing (the sanitizer build checks every access).
TEST(Text, HostileLabelsDrawWithoutFault) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  std::string invalid = "\xC3\x28\xA0\xA1\xE2\x28\xA1\xF0\x28\x8C\xBC\xF8\xA1\xA1\xA1\xA1\xED\xA0\x80\xC0\x80";
  std::string lengthy;
  for (int i = 0; i < 10000; ++i) lengthy += i % 3 == 0 ? "\xE6\x97\xA5" : i % 3 == 1 ? "W" : "\xF0\x9F\x98\x80";
  for (const std::string& text : {bytes, invalid, lengthy, bytes + lengthy + invalid}) {
    SheetOptions options;
    options.size = {300, 200};
    options.title = text;
    PreviewVariant variant{text, test::Cube(1).positions};
    const Image sheet = DrawSrfSheet(test::Cube(1), &variant, options);
    EXPECT_EQ(SizeOf(sheet), (Size{300, 200}));

    BldgFile bldg;
    bldg.name = text;
    bldg.hasSoul = true;
    bldg.soulClass = text;
    bldg.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    BldgRegion region{1, {}, {}, 0};
    region.sides.push_back({kBldgExterior, {0, 1, 2, 3}, "zminus", "E1", 0});
    region.objects.push_back({text, {0.5, 0.5, 0}, 0});
    region.objects.push_back({text, {1e30, -1e30, 1e30}, 0});
    bldg.regions = {region};
    bldg.objects.push_back({text, {0.2, 0.2, 0}, 0});
    EXPECT_EQ(SizeOf(DrawBldgSheet(bldg, options)), (Size{300, 200}));

    // Straight onto a picture, from far outside it too.
    Image image = MakeImage({50, 50}, kWhite);
    for (const PointF at : {PointF{2, 20}, PointF{-1e30f, 20}, PointF{1e30f, 20}, PointF{10, -1e9f}, PointF{-5e4f, 20}})
      DrawLabel(image, {0, 0, 50, 50}, at, text, kInk, Weight::Bold);
    EXPECT_GT(TextWidth(text, Weight::Regular), 0);
  }
}

}  // namespace
}  // namespace brix::preview
