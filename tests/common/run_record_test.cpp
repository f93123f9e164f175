// The record of what a run reads and writes, and the dry run of the output
// files.
#include "common/run_record.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/output_file.h"
#include "common/recording_host.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Paths = std::vector<std::string>;

TEST(RunRecordTest, CommittedFilesAreRecordedOnceInOrder) {
  TempDir dir;
  RecordingHost host;
  ScopedHost scopedHost(host);
  RunRecorder recorder;
  {
    ScopedRunRecorder scoped(&recorder);
    ASSERT_EQ(WriteWholeFile(dir.File("b"), "1", FileMode::Binary), S_OK);
    ASSERT_EQ(WriteWholeFile(dir.File("a"), "2", FileMode::Text), S_OK);
    ASSERT_EQ(WriteWholeFile(dir.File("b"), "3", FileMode::Binary), S_OK);
    // Neither a file that could not be created nor one dropped uncommitted.
    EXPECT_EQ(WriteWholeFile(dir.File("none/c"), "4", FileMode::Binary), E_ACCESSDENIED);
    OutputFile dropped;
    ASSERT_EQ(dropped.Open(dir.File("d"), FileMode::Binary), S_OK);
    dropped.Discard();
    RecordInput("scene.3ds");
    RecordSceneRead("scene.3ds");
    RecordInput("dir");
  }
  // Nothing is recorded once the guard is gone.
  ASSERT_EQ(WriteWholeFile(dir.File("e"), "5", FileMode::Binary), S_OK);
  EXPECT_EQ(recorder.outputs(), (Paths{dir.File("b"), dir.File("a")}));
  EXPECT_EQ(recorder.inputs(), (Paths{"scene.3ds", "dir"}));
  EXPECT_EQ(recorder.scenesRead(), (Paths{"scene.3ds"}));
  EXPECT_EQ(ReadBytes(dir.File("b")), "3");
}

TEST(RunRecordTest, DryRunCreatesNothingAndRecordsEveryCommit) {
  TempDir dir;
  RecordingHost host;
  ScopedHost scopedHost(host);
  WriteBytes(dir.File("kept"), "earlier");
  RunRecorder recorder(true);
  {
    ScopedRunRecorder scoped(&recorder);
    EXPECT_TRUE(IsDryRun());
    // Also into a directory that does not exist yet.
    for (const std::string& path : {dir.File("kept"), dir.File("later/new.SRF")}) {
      OutputFile file;
      ASSERT_EQ(file.Open(path, FileMode::Text), S_OK);
      EXPECT_TRUE(file.isOpen());
      file.Write("text\n");
      file.WriteZeros(100000);
      file.Flush();
      EXPECT_FALSE(file.failed());
      EXPECT_EQ(file.Commit(), S_OK);
    }
    OutputFile discarded;
    ASSERT_EQ(discarded.Open(dir.File("discarded"), FileMode::Binary), S_OK);
  }
  EXPECT_FALSE(IsDryRun());
  EXPECT_EQ(recorder.outputs(), (Paths{dir.File("kept"), dir.File("later/new.SRF")}));
  EXPECT_EQ(ReadBytes(dir.File("kept")), "earlier");
  EXPECT_FALSE(FileExists(dir.File("later")));
  EXPECT_FALSE(FileExists(dir.File("discarded")));
  EXPECT_TRUE(host.messages.empty());
}

TEST(RunRecordTest, EachThreadHasItsOwnRecorder) {
  RunRecorder mine, theirs;
  ScopedRunRecorder scoped(&mine);
  std::thread other([&] {
    EXPECT_EQ(CurrentRunRecorder(), nullptr);
    ScopedRunRecorder installed(&theirs);
    RecordInput("theirs");
  });
  other.join();
  RecordInput("mine");
  EXPECT_EQ(mine.inputs(), (Paths{"mine"}));
  EXPECT_EQ(theirs.inputs(), (Paths{"theirs"}));
}

}  // namespace
}  // namespace brix
