/*
 * Builds small trees of files, links and a FIFO in temporary folders and checks which paths
 * ListFiles returns, in what order, and which files IdentifyFile treats as one. The listing tests
 * create files with Touch and compare them through Paths, which drops the identities but keeps the
 * order. Expected paths repeat the directory part of the pattern as it was written, so a pattern
 * and its expected list must be spelled alike.
 */
#include "muscle/list_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "tests/muscle/muscle_test_support.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::vector<std::string> Paths(const std::vector<ListedFile>& files) {
  std::vector<std::string> paths;
  for (const ListedFile& f : files) paths.push_back(f.path);
  return paths;
}

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  WriteBytes(path, "x");
}

// Byte order puts "B.3DS" (0x42) before "a.3Ds" (0x61), and "sub" with everything below it before
// "sub2". The extension matches in either case, while the directory dir.3ds is walked and not
// listed, though its own name fits the pattern.
TEST(ListFilesTest, DirectoryFirstThenSubdirectoriesDepthFirstInByteOrder) {
  const RunContext run;
  TempDir root, outside;
  const std::string& r = root.path();
  // Written in an order unlike the expected one, so the file system's own
  // order cannot pass for the sorted one.
  for (const char* name : {"b.3ds", "sub2/w.3ds", "sub/deeper/y.3ds", "sub/z.3ds", "a.3Ds", "B.3DS",
                           "dir.3ds/inner.3ds", "notes.txt", "x.3ds.bak", "3ds", "noext"})
    Touch(r + name);
  // Hidden files and directories are skipped.
  Touch(r + ".hidden.3ds");
  Touch(r + ".git/h.3ds");
  Touch(r + "sub/.cache/c.3ds");
  // A link to a file counts as that file; a link to a directory is not
  // followed, also when it leads back up (a loop); a broken link and a FIFO
  // are no regular files.
  Touch(outside.File("real.3ds"));
  Touch(outside.File("away.3ds"));
  fs::create_symlink(outside.File("real.3ds"), r + "filelink.3ds");
  fs::create_directory_symlink(outside.path(), r + "dirlink");
  fs::create_directory_symlink("..", r + "sub/loop");
  // The link's name fits the pattern, but it leads to a directory, so it must be neither listed
  // nor entered.
  fs::create_directory_symlink(r, r + "sub/deeper/root.3ds");
  fs::create_symlink(r + "missing.3ds", r + "broken.3ds");
  // Without this assertion a failed mkfifo would let the test pass with no FIFO in the tree.
  ASSERT_EQ(::mkfifo((r + "pipe.3ds").c_str(), 0644), 0);

  std::vector<ListedFile> files = ListFiles(run, r + "*.3ds");
  std::vector<std::string> expected = {r + "B.3DS",
                                       r + "a.3Ds",
                                       r + "b.3ds",
                                       r + "filelink.3ds",
                                       r + "dir.3ds/inner.3ds",
                                       r + "sub/z.3ds",
                                       r + "sub/deeper/y.3ds",
                                       r + "sub2/w.3ds"};
  EXPECT_EQ(Paths(files), expected);

  ASSERT_EQ(files.size(), expected.size());
  // Index 3 is filelink.3ds, whose identity is that of the file it leads to and not of the link.
  EXPECT_EQ(files[3].identity, IdentifyFile(outside.File("real.3ds")));
  EXPECT_EQ(files[0].identity, IdentifyFile(r + "B.3DS"));
  EXPECT_NE(files[0].identity, files[2].identity);
}

TEST(ListFilesTest, IdentityIgnoresHowThePathIsWritten) {
  TempDir root, links;
  Touch(root.File("base.3ds"));
  Touch(root.File("BASE.3ds"));
  fs::create_directory_symlink(root.path(), links.File("faces"));
  fs::create_hard_link(root.File("base.3ds"), root.File("copy.3ds"));

  std::optional<FileIdentity> base = IdentifyFile(root.File("base.3ds"));
  // Two empty optionals compare equal, so the comparisons below prove something only once base
  // holds a value.
  ASSERT_TRUE(base);
  EXPECT_EQ(IdentifyFile(root.path() + "./base.3ds"), base);
  EXPECT_EQ(IdentifyFile(links.File("faces/base.3ds")), base);
  EXPECT_EQ(IdentifyFile(root.File("copy.3ds")), base);
  EXPECT_NE(IdentifyFile(root.File("BASE.3ds")), base);
  EXPECT_FALSE(IdentifyFile(root.File("missing.3ds")));
}

TEST(ListFilesTest, PatternWithoutDirectoryListsTheCurrentDirectory) {
  const RunContext run;
  TempDir root;
  Touch(root.File("one.3ds"));
  Touch(root.File("sub/two.3ds"));
  // Declared after root and so destroyed before it: the process leaves the folder before root's
  // destructor runs.
  CurrentDirectory cwd(root.path());
  EXPECT_EQ(Paths(ListFiles(run, "*.3ds")), (std::vector<std::string>{"one.3ds", "sub/two.3ds"}));
  EXPECT_EQ(Paths(ListFiles(run, "./*.3ds")), (std::vector<std::string>{"./one.3ds", "./sub/two.3ds"}));
}

TEST(ListFilesTest, MissingDirectoryGivesNothing) {
  const RunContext run;
  TempDir root;
  EXPECT_TRUE(ListFiles(run, root.File("missing/*.3ds")).empty());
  EXPECT_TRUE(ListFiles(run, root.File("*.3ds")).empty());
}

TEST(ListFilesTest, UnreadableSubdirectoryIsLeftOut) {
  const RunContext run;
  TempDir root;
  const std::string& r = root.path();
  Touch(r + "a.3ds");
  Touch(r + "locked/hidden.3ds");
  Touch(r + "open/b.3ds");
  Touch(r + "z.3ds");
  fs::permissions(r + "locked", fs::perms::none);
  ExpectUnprivileged([&] {
    std::vector<std::string> got = Paths(ListFiles(run, r + "*.3ds"));
    std::vector<std::string> expected = {r + "a.3ds", r + "z.3ds", r + "open/b.3ds"};
    // An empty string stands for success. It is spelled as std::string() because both returns of
    // the lambda must deduce the same type.
    if (got == expected) return std::string();
    std::ostringstream out;
    for (const std::string& p : got) out << p << "\n";
    return "listed:\n" + out.str();
  });
}

}  // namespace
}  // namespace brix
