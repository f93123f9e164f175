#include "common/output_file.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "common/run_context.h"
#include "platform/system.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "tests/support/system_texts.h"

namespace brix {
namespace {

using namespace test;
using Entries = std::vector<std::string>;

// The names in a folder but those of output still being written, which has
// no name on Linux and a hidden one (".brix-...") on Windows.
Entries FinishedEntries(const std::string& path) {
  Entries names = DirectoryEntries(path);
  std::erase_if(names, [](const std::string& name) { return name.starts_with(".brix-"); });
  return names;
}

class OutputFileTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingHost host;
  RunContext run{host};
};

TEST_F(OutputFileTest, TextModeStoresEachLineFeedAsCrLf) {
  const std::string path = dir.File("a.txt");
  ASSERT_TRUE(WriteWholeFile(run, path, "A\nB\r\nC\n\nD", FileMode::Text));
  EXPECT_EQ(ReadBytes(path), "A\r\nB\r\r\nC\r\n\r\nD");

  ASSERT_TRUE(WriteWholeFile(run, path, "A\nB\r\n", FileMode::Binary));
  EXPECT_EQ(ReadBytes(path), "A\nB\r\n");

  // Line feeds on both sides of the internal buffer's size, written piecewise.
  OutputFile file;
  ASSERT_TRUE(file.Open(run, path, FileMode::Text));
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    file.Write(i % 3 == 0 ? "x\n" : "\n");
    expected += i % 3 == 0 ? "x\r\n" : "\r\n";
  }
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_TRUE(host.messages.empty());
}

// On Windows a name the system forbids is no file: "a:b.SRF" would be a
// stream of the file "a" and "nul.SRF" the device, a success that wrote
// nothing where it says. Elsewhere such names are files like any other.
TEST_F(OutputFileTest, ANameWindowsForbidsIsNoFileThere) {
  for (const char* name : {"a:b.SRF", "nul.SRF", "COM1.SRF"}) {
    SCOPED_TRACE(name);
    OutputFile file;
    const Outcome opened = file.Open(run, dir.File(name), FileMode::Binary);
    if (!platform::kNamesAsOnWindows) {
      if (std::string_view(name).find(':') == std::string_view::npos) {
        ASSERT_TRUE(opened);
        file.Write("x");
        ASSERT_TRUE(file.Commit());
      }
      continue;
    }
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().systemCode, platform::ErrorCode(platform::SystemError::InvalidName));
    EXPECT_EQ(FinishedEntries(dir.path()), Entries{});
  }
}

TEST_F(OutputFileTest, BinaryValuesAreLittleEndian) {
  const std::string path = dir.File("b.bin");
  OutputFile file;
  ASSERT_TRUE(file.Open(run, path, FileMode::Binary));
  file.WriteI32(-2);
  file.WriteU32(0x01020304u);
  file.WriteF32(1.0f);
  file.WriteF32(-0.5f);
  file.WriteU8(7);
  file.WriteZeros(3);
  file.Write(std::string_view("\n", 1));
  ASSERT_TRUE(file.Commit());
  const std::string expected(
      "\xFE\xFF\xFF\xFF"
      "\x04\x03\x02\x01"
      "\x00\x00\x80\x3F"
      "\x00\x00\x00\xBF"
      "\x07\x00\x00\x00\n",
      21);
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(OutputFileTest, TargetIsReplacedOnlyByCommitAndKeepsItsMode) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: POSIX permission bits";
#else
  const std::string path = dir.File("t.txt");
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  OutputFile file;
  ASSERT_TRUE(file.Open(run, path, FileMode::Text));
  file.Write("new\n");
  file.Flush();
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"t.txt"});  // the temporary file has no name yet
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"t.txt"});
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
#endif
}

TEST_F(OutputFileTest, LongestFileName) {
  const std::string name(255, 'n');
  ASSERT_TRUE(WriteWholeFile(run, dir.File(name), "x", FileMode::Binary));
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{name});
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(OutputFileTest, UncommittedFileLeavesNothingBehind) {
  const std::string path = dir.File("t.txt");
  WriteBytes(path, "old");
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(run, path, FileMode::Binary));
    file.Write("new");
  }
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(run, dir.File("fresh.txt"), FileMode::Binary));
    file.Write("new");
    file.Discard();
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"t.txt"});
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(OutputFileTest, ProcessKilledWhileWritingLeavesNothingBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: it forks; KilledRunTest kills brix-convert.exe there";
#else
  const std::string path = dir.File("t.bin");
  WriteBytes(path, "old");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    OutputFile file;
    if (!file.Open(run, path, FileMode::Binary)) ::_exit(1);
    file.Write(std::string(200000, 'n'));
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"t.bin"});
#endif
}

TEST_F(OutputFileTest, FilesSyncedTogetherAreCommittedInPlace) {
  WriteBytes(dir.File("b.bin"), "old");
  std::vector<OutputFile> files(3);
  std::vector<OutputFile*> all;
  const std::string names[] = {"a.bin", "b.bin", "c.bin"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(files[i].Open(run, dir.File(names[i]), FileMode::Binary));
    files[i].Write(names[i]);
    all.push_back(&files[i]);
  }
  SyncTogether(all);
  EXPECT_EQ(FinishedEntries(dir.path()), Entries{"b.bin"});
  for (OutputFile& file : files) EXPECT_TRUE(file.Commit());
  for (const std::string& name : names) EXPECT_EQ(ReadBytes(dir.File(name)), name);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(OutputFileTest, FileThatCannotBeCreated) {
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("folder")));
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.File("missing/t.txt"), PathNotFoundText()},
      {dir.File("folder"), IsDirectoryText()},
      {dir.File("folder/"), IsDirectoryText()},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    OutputFile file;
    const Outcome opened = file.Open(run, c.path, FileMode::Text);
    ASSERT_FALSE(opened) << c.path;
    EXPECT_EQ(opened.error().kind, ErrorKind::CannotOpen);
    // Nothing reaches the user until the caller shows the error.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ShowFileFailure(run, opened), E_ACCESSDENIED);
    ASSERT_EQ(host.messages.size(), 1u) << c.path;
    EXPECT_EQ(host.messages[0].caption, "File Error");
    EXPECT_EQ(host.messages[0].text, "File: " + c.path + "\nError: " + c.error);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    // Writes and the commit after a failed open do nothing and show nothing.
    file.Write("x\n");
    const Outcome committed = file.Commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(ShowFileFailure(run, committed), E_FAIL);
    EXPECT_EQ(host.messages.size(), 1u);
  }
  EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"folder"});
  EXPECT_TRUE(DirectoryEntries(dir.File("folder")).empty());
}

TEST_F(OutputFileTest, FailingWriteLeavesTheEarlierFileUntouched) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: it needs a file size limit (RLIMIT_FSIZE)";
#else
  const std::string path = dir.File("t.bin");
  const std::string earlier(300, 'e');
  WriteBytes(path, earlier);

  // Small: the failure shows at the commit. Large: already while writing,
  // and the remaining writes are skipped.
  for (std::size_t size : {std::size_t(500), std::size_t(200000)}) {
    std::string outcome = RunWithFileSizeLimit(100, [&] {
      RecordingHost childHost;
      RunContext innerRun(childHost);
      OutputFile file;
      if (!file.Open(innerRun, path, FileMode::Binary)) return std::string("open failed");
      file.Write(std::string(size, 'n'));
      std::string failedEarly = file.failed() ? "failed early" : "not yet";
      file.Write("more");
      Status status = ShowFileFailure(innerRun, file.Commit());
      std::string text = status == E_FAIL ? "E_FAIL" : "status " + std::to_string(status);
      text += "|" + failedEarly;
      for (const RecordedMessage& m : childHost.messages) text += "|" + m.caption + "|" + m.text;
      return text;
    });
    const std::string failedEarly = size > 65536 ? "failed early" : "not yet";
    EXPECT_EQ(outcome, "E_FAIL|" + failedEarly + "|File Error|File: " + path + "\nError: File too large");
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(DirectoryEntries(dir.path()), Entries{"t.bin"});
  }
#endif
}

}  // namespace
}  // namespace brix
