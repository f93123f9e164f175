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
  std::string error;
  ASSERT_EQ(SavePng(image, dir.File("sheet.png"), error), S_OK);
  EXPECT_EQ(QImage(QString::fromStdString(dir.File("sheet.png"))).convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});

  EXPECT_TRUE(Failed(SavePng(image, dir.File("missing/sheet.png"), error)));
  EXPECT_EQ(error.rfind("cannot write " + dir.File("missing/sheet.png") + ": ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_TRUE(Failed(SavePng(QImage(), dir.File("null.png"), error)));
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"sheet.png"});
}

}  // namespace
}  // namespace brix::preview
