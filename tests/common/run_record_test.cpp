// The record of what a run reads and writes, and the dry run of the output
// files.
#include "common/run_record.h"

#include <gtest/gtest.h>

#include "common/output_file.h"
#include "common/recording_host.h"
#include "common/run_context.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Paths = std::vector<std::string>;

TEST(RunRecordTest, CommittedFilesAreRecordedOnceInOrder) {
  TempDir dir;
  RecordingHost host;
  RunRecorder recorder;
  RunContext run(host);
  run.recorder = &recorder;
  ASSERT_TRUE(WriteWholeFile(run, dir.File("b"), "1", FileMode::Binary));
  ASSERT_TRUE(WriteWholeFile(run, dir.File("a"), "2", FileMode::Text));
  ASSERT_TRUE(WriteWholeFile(run, dir.File("b"), "3", FileMode::Binary));
  // Neither a file that could not be created nor one dropped uncommitted.
  const Outcome notCreated = WriteWholeFile(run, dir.File("none/c"), "4", FileMode::Binary);
  ASSERT_FALSE(notCreated);
  EXPECT_EQ(notCreated.error().kind, ErrorKind::CannotOpen);
  EXPECT_EQ(notCreated.error().file, dir.File("none/c"));
  EXPECT_EQ(StatusOf(notCreated.error()), E_ACCESSDENIED);
  OutputFile dropped;
  ASSERT_TRUE(dropped.Open(run, dir.File("d"), FileMode::Binary));
  dropped.Discard();
  RecordInput(run, "scene.3ds");
  RecordSceneRead(run, "scene.3ds");
  RecordInput(run, "dir");
  // Nothing is recorded by a context without the recorder.
  ASSERT_TRUE(WriteWholeFile(RunContext(host), dir.File("e"), "5", FileMode::Binary));
  EXPECT_EQ(recorder.outputs(), (Paths{dir.File("b"), dir.File("a")}));
  EXPECT_EQ(recorder.inputs(), (Paths{"scene.3ds", "dir"}));
  EXPECT_EQ(recorder.scenesRead(), (Paths{"scene.3ds"}));
  EXPECT_EQ(ReadBytes(dir.File("b")), "3");
  // The output file reports its errors; nothing reaches the user on its own.
  EXPECT_TRUE(host.messages.empty());
}

TEST(RunRecordTest, DryRunCreatesNothingAndRecordsEveryCommit) {
  TempDir dir;
  RecordingHost host;
  WriteBytes(dir.File("kept"), "earlier");
  RunRecorder recorder;
  RunContext run(host);
  run.recorder = &recorder;
  run.dryRun = true;
  // Also into a directory that does not exist yet.
  for (const std::string& path : {dir.File("kept"), dir.File("later/new.SRF")}) {
    OutputFile file;
    ASSERT_TRUE(file.Open(run, path, FileMode::Text));
    EXPECT_TRUE(file.isOpen());
    file.Write("text\n");
    file.WriteZeros(100000);
    file.Flush();
    EXPECT_FALSE(file.failed());
    EXPECT_TRUE(file.Commit());
  }
  OutputFile discarded;
  ASSERT_TRUE(discarded.Open(run, dir.File("discarded"), FileMode::Binary));
  discarded.Discard();
  EXPECT_EQ(recorder.outputs(), (Paths{dir.File("kept"), dir.File("later/new.SRF")}));
  EXPECT_EQ(ReadBytes(dir.File("kept")), "earlier");
  EXPECT_FALSE(FileExists(dir.File("later")));
  EXPECT_FALSE(FileExists(dir.File("discarded")));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace brix
