// ResolveLinks: where the links at the end of a path lead; OpenBeneath:
// links that stay inside a folder followed, links out of it refused;
// ReadExactlyAt: a piece of a file read from where it is asked.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/system.h"
#include "tests/support/scene_builder.h"
#include "tests/support/platform_skips.h"

namespace brix::platform {
namespace {

using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

TEST(FilesTest, ResolveLinksFollowsTheLastComponentLinkByLink) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  WriteBytes(dir.File("sub/file"), "x");
  fs::create_symlink("file", dir.File("sub/relative"));   // beside the link
  // A link's text counts from the folder that holds the link: "sub/relative" from the temporary
  // folder, then "file" from sub. Taking the second from the first folder would end at a "file"
  // beside chain, which does not exist.
  fs::create_symlink("sub/relative", dir.File("chain"));  // a link to a link
  fs::create_symlink(dir.File("sub/file"), dir.File("absolute"));
  fs::create_symlink("sub/new", dir.File("dangling"));  // a file still to be made
  fs::create_symlink("loop2", dir.File("loop1"));
  fs::create_symlink("loop1", dir.File("loop2"));
  // A path whose end does not exist is no error: missing comes back as given, and dangling as the
  // place its link names, sub/new. For loop1 the resolved path is not looked at, as the loop below
  // compares it only when error is 0.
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
      // Compared in normal form, so that a "." or ".." left from joining a link's text to its
      // folder makes no difference.
      EXPECT_EQ(fs::path(resolved).lexically_normal(), fs::path(c.resolved)) << c.path;
    }
  }
}

TEST(FilesTest, OpenBeneathFollowsLinksInsideTheFolderAndRefusesLinksOutOfIt) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  TempDir dir;
  WriteBytes(dir.File("outside.bin"), "secret");
  fs::create_directory(dir.File("outdir"));
  WriteBytes(dir.File("outdir/f.bin"), "secret");
  // Ends in a slash, since the names below are appended to it directly.
  const std::string folder = dir.File("scene") + "/";
  fs::create_directories(folder + "sub");
  WriteBytes(folder + "file.bin", "in");
  WriteBytes(folder + "sub/deep.bin", "deep");
  fs::create_symlink("file.bin", folder + "inside");
  fs::create_symlink("../file.bin", folder + "sub/up");
  fs::create_symlink("sub/up", folder + "nested");  // a link to a link, both inside
  fs::create_symlink("sub", folder + "subdir");     // a directory link inside
  // The links leading out have targets that exist, so their error must come from the refusal and
  // not from a missing name.
  fs::create_symlink("../outside.bin", folder + "out");
  fs::create_symlink("../outdir", folder + "outdir");  // a directory outside
  fs::create_symlink("../../outside.bin", folder + "sub/escape");
  fs::create_symlink("sub/escape", folder + "nestedout");  // a link to a link leading out
  fs::create_symlink(folder + "file.bin", folder + "absolute");
  fs::create_symlink("loop2", folder + "loop1");
  fs::create_symlink("loop1", folder + "loop2");
  const int outside = ErrorCode(SystemError::LeadsOutside);
  // "sub/../file.bin" passes because ".." only undoes sub, while "sub/../../outside.bin" climbs
  // one level above the folder. An absolute path is refused even when it names a file inside, as
  // folder + "file.bin" does.
  const struct {
    std::string relative;
    int error;
    std::string bytes;  // what is read, for a regular file
  } cases[] = {
      {"file.bin", 0, "in"},
      {"sub/deep.bin", 0, "deep"},
      {"sub/../file.bin", 0, "in"},
      {"inside", 0, "in"},
      {"nested", 0, "in"},
      {"subdir/deep.bin", 0, "deep"},
      {"out", outside, ""},
      {"outdir/f.bin", outside, ""},
      {"nestedout", outside, ""},
      {"absolute", outside, ""},  // an absolute link is outside wherever it leads
      {"../outside.bin", outside, ""},
      {"sub/../../outside.bin", outside, ""},
      {folder + "file.bin", outside, ""},
      {"missing", ENOENT, ""},
      {"file.bin/x", ENOTDIR, ""},
      {"loop1", ELOOP, ""},
  };
  std::cout << "OpenBeneath uses " << (KernelResolvesBeneath() ? "openat2" : "the component walk") << "\n";
  // The first pass takes the way printed above and the second forces the walk, so both are held to
  // one table, error codes included, even where the kernel does the resolving.
  for (const bool walk : {false, true}) {
    for (const auto& c : cases) {
      File file;
      FileStatus status;
      const int error =
          walk ? file.OpenBeneathByWalk(folder, c.relative, status) : file.OpenBeneath(folder, c.relative, status);
      EXPECT_EQ(error, c.error) << c.relative << (walk ? " (walk)" : "");
      if (error != 0 || c.error != 0) continue;
      ASSERT_EQ(status.kind, FileKind::Regular) << c.relative;
      // The buffer takes its length from the status, so a wrong size shows as a failed read or as
      // differing bytes: "deep" needs a size of 4.
      std::string bytes(std::size_t(status.size), '\0');
      EXPECT_EQ(file.ReadExactly(bytes.data(), bytes.size()), 0);
      EXPECT_EQ(bytes, c.bytes) << c.relative << (walk ? " (walk)" : "");
    }
    // With a slash at its end the path names the folder behind the link: the open succeeds, and
    // the kind tells it from a file.
    File file;
    FileStatus status;
    ASSERT_EQ(walk ? file.OpenBeneathByWalk(folder, "subdir/", status) : file.OpenBeneath(folder, "subdir/", status),
              0);
    EXPECT_EQ(status.kind, FileKind::Directory);
  }
}

TEST(FilesTest, ReadExactlyAtReadsFromItsOffsetAndFailsPastTheEnd) {
  TempDir dir;
  WriteBytes(dir.File("file.bin"), "0123456789");
  File file;
  FileStatus status;
  ASSERT_EQ(file.OpenForReading(dir.File("file.bin"), status), 0);
  // The file has 10 bytes. 6 + 4 = 10 ends exactly at its end and succeeds; 6 + 5 = 11 is one byte
  // too many and fails, although four could be read. Asking for nothing at offset 10 is still a
  // success.
  const struct {
    std::size_t size;
    std::uint64_t offset;
    bool read;
    std::string bytes;
  } cases[] = {{4, 6, true, "6789"}, {3, 0, true, "012"}, {0, 10, true, ""}, {5, 6, false, ""}, {1, 99, false, ""}};
  // One open file serves all rows, and offset 0 comes after offset 6, so a read that went on from
  // the last position would fail here.
  for (const auto& c : cases) {
    std::string bytes(c.size, '\0');
    const int error = file.ReadExactlyAt(bytes.data(), bytes.size(), c.offset);
    EXPECT_EQ(error == 0, c.read) << c.offset;
    if (c.read) {
      EXPECT_EQ(bytes, c.bytes) << c.offset;
    }
  }
}

TEST(FilesTest, OpenWithinChecksTheRealPathOfWhatItOpened) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  TempDir dir;
  WriteBytes(dir.File("outside.bin"), "secret");
  fs::create_directory(dir.File("real"));
  fs::create_directory(dir.File("farm"));
  WriteBytes(dir.File("real/file.bin"), "in");
  fs::create_symlink(dir.File("real/file.bin"), dir.File("farm/file.bin"));
  fs::create_symlink(dir.File("outside.bin"), dir.File("farm/out.bin"));
  fs::create_symlink("../outside.bin", dir.File("real/out.bin"));
  const int outside = ErrorCode(SystemError::LeadsOutside);
  // The place a link leads to decides, not the name: farm/file.bin passes though its name lies
  // outside real/, and real/out.bin is refused though its name lies inside. Unlike in OpenBeneath,
  // an absolute link is accepted.
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("farm/file.bin"), 0},      {dir.File("real/file.bin"), 0},     {dir.File("farm/out.bin"), outside},
      {dir.File("real/out.bin"), outside}, {dir.File("real/missing"), ENOENT},
  };
  for (const auto& c : cases) {
    File file;
    FileStatus status;
    EXPECT_EQ(file.OpenWithin(c.path, dir.File("real/"), status), c.error) << c.path;
    // A refused file must not stay open for the caller to read.
    EXPECT_EQ(file.isOpen(), c.error == 0) << c.path;
  }
}

}  // namespace
}  // namespace brix::platform
