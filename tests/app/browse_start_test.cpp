// Where a browse edit's chooser opens.
#include "app/dialogs/browse_start.h"

#include <gtest/gtest.h>

#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using gui::BrowseKind;
using gui::BrowseStartingPoint;

TEST(BrowseStartTest, TheStartingFileElseTheTextWhenItNamesWhatTheChooserPicks) {
  test::TempDir dir;
  const std::string existing = dir.File("scene.3ds");
  test::WriteBytes(existing, "x");
  const std::string folder = dir.path();
  const std::string missing = dir.File("gone.3ds");
  const struct {
    BrowseKind kind;
    std::string startingFile, text, start;
  } cases[] = {
      {BrowseKind::File, {}, {}, {}},
      {BrowseKind::File, {}, existing, existing},
      {BrowseKind::File, {}, folder, folder},
      {BrowseKind::File, {}, missing, {}},
      {BrowseKind::File, existing, folder, existing},
      {BrowseKind::File, folder, existing, folder},
      {BrowseKind::File, missing, existing, {}},  // a starting file that is gone is dropped
      // A folder edit opens at its own text, and only at a folder.
      {BrowseKind::Folder, existing, folder, folder},
      {BrowseKind::Folder, {}, existing, {}},
      {BrowseKind::Folder, {}, missing, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startingFile + " | " + c.text);
    EXPECT_EQ(BrowseStartingPoint(c.kind, c.startingFile, c.text), c.start);
  }
}

}  // namespace
}  // namespace brix
