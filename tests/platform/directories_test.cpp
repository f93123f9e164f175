// ListDirectory: the same listing on every machine.
#include "platform/directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scene_builder.h"
#include "tests/support/platform_skips.h"

namespace brix::platform {
namespace {

using test::TempDir;
using test::WriteBytes;

// In byte order "B" (0x42) comes before "_" (0x5f) and that before "a" (0x61), unlike the sorting
// of many locales. Names with a leading dot are left out, be they files or folders.
TEST(DirectoriesTest, ListsInByteOrderWithoutHiddenEntriesOrLinkedFolders) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  TempDir dir;
  // Each file holds its own name, which gives a.txt the size 5 checked below.
  for (const char* name : {"b.txt", "B.txt", "a.txt", ".hidden", "_under"}) WriteBytes(dir.File(name), name);
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_directory(dir.File(".git"));
  std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("linked_dir"));
  std::filesystem::create_symlink(dir.File("a.txt"), dir.File("linked_file"));
  // A link without a target is listed with the kind Other and does not fail the listing.
  std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));

  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(ListDirectory(dir.path(), false, entries), 0);
  const struct {
    const char* name;
    FileKind kind;
  } expected[] = {{"B.txt", FileKind::Regular},       {"_under", FileKind::Regular}, {"a.txt", FileKind::Regular},
                  {"b.txt", FileKind::Regular},       {"dangling", FileKind::Other}, {"linked_dir", FileKind::Other},
                  {"linked_file", FileKind::Regular}, {"sub", FileKind::Directory}};
  // The loop indexes expected by the position in entries, so the sizes must agree first.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].status.kind, expected[i].kind) << entries[i].name;
  }
  // A link to a file is the file it leads to.
  FileStatus target;
  ASSERT_EQ(StatusOf(dir.File("a.txt"), target), 0);
  // Index 6 is linked_file in the sorted list.
  EXPECT_EQ(entries[6].status.inode, target.inode);
  EXPECT_EQ(entries[6].status.size, 5u);

  // The listed directory itself may be a link only when asked.
  EXPECT_NE(ListDirectory(dir.File("linked_dir"), false, entries), 0);
  // The vector still held the first listing before the call, so a failed call has to empty it.
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(ListDirectory(dir.File("linked_dir"), true, entries), 0);
}

}  // namespace
}  // namespace brix::platform
