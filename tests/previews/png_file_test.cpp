#include "previews/png_file.h"

#include <gtest/gtest.h>

#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix::preview {
namespace {

using brix::test::DirectoryEntries;
using brix::test::TempDir;

TEST(PngFile, SavesThePictureWholeAndReportsAFailedWrite) {
  TempDir dir;
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  image.setPixel(3, 2, qRgb(255, 0, 0));
  ASSERT_TRUE(SavePng(image, dir.File("sheet.png")));
  EXPECT_EQ(QImage(QString::fromStdString(dir.File("sheet.png"))).convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});

  const Outcome missing = SavePng(image, dir.File("missing/sheet.png"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, dir.File("missing/sheet.png"));
  EXPECT_NE(missing.error().systemCode, 0);
  const Outcome null = SavePng(QImage(), dir.File("null.png"));
  ASSERT_FALSE(null);
  EXPECT_EQ(null.error().kind, ErrorKind::CannotWrite);
  EXPECT_EQ(null.error().reason, "the picture cannot be encoded as PNG");
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});
}

}  // namespace
}  // namespace brix::preview
