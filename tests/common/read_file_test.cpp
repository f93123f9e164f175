// ReadFileBytes: the one reader of input files, over regular files only.
#include "common/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/worker_pool.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(ReadFileTest, ReadsWholeRegularFilesWithinTheBound) {
  TempDir dir;
  // A bound equal to the size must pass, as with 0 bytes under 0 and 3 under 3. The long case ends
  // in "end", so a lost tail would show.
  const struct {
    std::string bytes;
    std::size_t bound;
  } cases[] = {{"", 0}, {"abc", 3}, {std::string(100000, 'x') + "end", 200000}};
  for (const auto& c : cases) {
    WriteBytes(dir.File("file.bin"), c.bytes);
    Result<FileBytes> read = ReadFileBytes(dir.File("file.bin"), c.bound);
    ASSERT_TRUE(read) << c.bytes.size();
    EXPECT_EQ(read->view(), c.bytes);
  }
}

TEST(ReadFileTest, ALargeFileReadInPiecesOnTheWorkersIsTheFileByteForByte) {
  TempDir dir;
  // Pieces of 8 MB and a last one cut short; every byte tells its place.
  std::string bytes(std::size_t(41) << 20 | 123, '\0');
  // The shift binds before the bitwise or, so the size is 41 MB plus 123 bytes: five full pieces
  // and a last one of 1 MB and 123 bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
  WriteBytes(dir.File("large.bin"), bytes);
  Result<FileBytes> read = ReadFileBytes(dir.File("large.bin"), bytes.size(), &SharedWorkers());
  ASSERT_TRUE(read);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both contents.
  EXPECT_TRUE(read->view() == bytes);
  std::vector<unsigned char> into;
  // This reader takes the folder and the name apart and fills the caller's vector, which is then
  // viewed as text without a copy.
  ASSERT_TRUE(ReadFileBytesBeneath(dir.path(), "large.bin", bytes.size(), {}, into, &SharedWorkers()));
  EXPECT_TRUE(std::string_view(reinterpret_cast<const char*>(into.data()), into.size()) == bytes);
}

TEST(ReadFileTest, ErrorsSayWhatWentWrong) {
  TempDir dir;
  WriteBytes(dir.File("four.bin"), "abcd");
  std::filesystem::create_directory(dir.File("folder"));
  // A FIFO without a writer is refused at once, not waited on.
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // The cases are read with a bound of 3, one byte less than four.bin holds. Where systemCode is
  // 0, the refusal comes with no errno value, only a reason.
  const struct {
    std::string name;
    ErrorKind kind;
    int systemCode;
    std::string reason;
  } cases[] = {
      {"four.bin", ErrorKind::TooLarge, 0, "it holds more than 3 bytes"},
      {"missing.bin", ErrorKind::CannotOpen, ENOENT, ""},
      {"folder", ErrorKind::CannotOpen, EISDIR, "it is a folder"},
      {"pipe", ErrorKind::CannotOpen, 0, "it is not a regular file"},
  };
  for (const auto& c : cases) {
    Result<FileBytes> read = ReadFileBytes(dir.File(c.name), 3);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().kind, c.kind) << c.name;
    EXPECT_EQ(read.error().systemCode, c.systemCode) << c.name;
    EXPECT_EQ(read.error().reason, c.reason) << c.name;
    // The error carries the whole path passed to the reader, not just the name within the folder.
    EXPECT_EQ(read.error().file, dir.File(c.name));
  }
}

}  // namespace
}  // namespace brix
