#include "previews/png_file.h"

#include <gtest/gtest.h>

#include "platform/sha256.h"
#include "previews/srf_sheet.h"
#include "tests/previews/preview_meshes.h"
#include "tests/support/output_checks.h"
#include "tests/support/png_read.h"
#include "tests/support/scene_builder.h"

namespace brix::preview {
namespace {

using brix::test::DecodePng;
using brix::test::DirectoryEntries;
using brix::test::ReadBytes;
using brix::test::TempDir;

std::string Sha256Of(const std::string& bytes) {
  platform::Sha256 digest;
  EXPECT_TRUE(digest.Add(bytes.data(), bytes.size()));
  return digest.Finish();
}

TEST(PngFile, SavesThePictureWholeAndReportsAFailedWrite) {
  TempDir dir;
  Image image = MakeImage({7, 5}, {10, 200, 30});
  PixelAt(image, 3, 2) = Colour{255, 0, 0}.rgb();
  ASSERT_TRUE(SavePng(image, dir.File("sheet.png")));
  EXPECT_EQ(DecodePng(ReadBytes(dir.File("sheet.png"))), image);
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});

  const Outcome missing = SavePng(image, dir.File("missing/sheet.png"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, dir.File("missing/sheet.png"));
  EXPECT_NE(missing.error().systemCode, 0);
  Image broken = image;
  broken.pixels.pop_back();
  for (const Image& unfit : {Image{}, broken}) {
    const Outcome refused = SavePng(unfit, dir.File("null.png"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::CannotWrite);
    EXPECT_EQ(refused.error().reason, "the picture cannot be encoded as PNG");
  }
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});
}

// The bytes of one small sheet with every kind of label (the title with a
// character beyond ASCII, the subtitle, the captions, the axes), pinned: a
// change of the rasteriser, the fonts built in, the text or the encoder
// shows here, and so would a platform or machine that drew other pixels.
TEST(PngFile, ASmallSheetHasTheSameBytesEverywhere) {
  TempDir dir;
  SheetOptions options;
  options.size = {320, 260};
  options.title = "W\xC3\xBCrfel.SRF";
  PreviewVariant variant{"wide", test::Cube(50).positions};
  for (Vector3& p : variant.positions) p.x *= 1.3f;
  ASSERT_TRUE(SavePng(DrawSrfSheet(test::Cube(50), &variant, options), dir.File("cube.png")));
  EXPECT_EQ(Sha256Of(ReadBytes(dir.File("cube.png"))), "0d2675667a2d9ffe9ba6f343e24b8fd8e87aa725cb532bb770a4ac3d9b9a32e7");
}

}  // namespace
}  // namespace brix::preview
