// File::ReadSome, which reads a file to its end piece by piece, and the
// SHA-256 digests of the system's cryptography.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/sha256.h"
#include "tests/support/scene_builder.h"

namespace brix::platform {
namespace {

TEST(ReadAndDigestTest, ReadSomeReadsToTheEndThenGivesNothing) {
  test::TempDir dir;
  const std::string bytes = "a\r\nb\x1a" + std::string(70000, 'c');  // no text mode: CR, ^Z and all
  test::WriteBytes(dir.File("f.bin"), bytes);
  File file;
  FileStatus status;
  ASSERT_EQ(file.OpenForReading(dir.File("f.bin"), status), 0);
  EXPECT_EQ(status.size, bytes.size());
  std::string read;
  char buffer[4096];
  for (std::size_t got = 1; got != 0;) {
    ASSERT_EQ(file.ReadSome(buffer, sizeof buffer, got), 0);
    read.append(buffer, got);
  }
  EXPECT_EQ(read, bytes);
}

TEST(ReadAndDigestTest, Sha256OfKnownTexts) {
  const struct {
    std::string text;
    std::string digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& c : cases) {
    Sha256 sha256;
    EXPECT_TRUE(sha256.Add(c.text.data(), c.text.size()));
    EXPECT_EQ(sha256.Finish(), c.digest) << c.text;
  }
  // Piece by piece as at once.
  Sha256 pieces;
  EXPECT_TRUE(pieces.Add("a", 1));
  EXPECT_TRUE(pieces.Add("bc", 2));
  EXPECT_EQ(pieces.Finish(), cases[1].digest);
}

}  // namespace
}  // namespace brix::platform
