// ResolveLinks: where the links at the end of a path lead.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/scene_builder.h"

namespace brix::platform {
namespace {

using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

TEST(FilesTest, ResolveLinksFollowsTheLastComponentLinkByLink) {
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  WriteBytes(dir.File("sub/file"), "x");
  fs::create_symlink("file", dir.File("sub/relative"));       // beside the link
  fs::create_symlink("sub/relative", dir.File("chain"));      // a link to a link
  fs::create_symlink(dir.File("sub/file"), dir.File("absolute"));
  fs::create_symlink("sub/new", dir.File("dangling"));        // a file still to be made
  fs::create_symlink("loop2", dir.File("loop1"));
  fs::create_symlink("loop1", dir.File("loop2"));
  const struct {
    std::string path;
    int error;
    std::string resolved;
  } cases[] = {
      {dir.File("sub/file"), 0, dir.File("sub/file")},
      {dir.File("missing"), 0, dir.File("missing")},
      {dir.File("sub/relative"), 0, dir.File("sub/file")},
      {dir.File("chain"), 0, dir.File("sub/file")},
      {dir.File("absolute"), 0, dir.File("sub/file")},
      {dir.File("dangling"), 0, dir.File("sub/new")},
      {dir.File("loop1"), ELOOP, ""},
  };
  for (const auto& c : cases) {
    std::string resolved;
    EXPECT_EQ(ResolveLinks(c.path, resolved), c.error) << c.path;
    if (c.error == 0) {
      EXPECT_EQ(fs::path(resolved).lexically_normal(), fs::path(c.resolved)) << c.path;
    }
  }
}

}  // namespace
}  // namespace brix::platform
