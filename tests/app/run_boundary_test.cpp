// What DispatchRun does around every run: memory running out ends the run
// (its files dropped, its log saying so before the closing line) and not
// the process; and the files a run writes without a placer of its own first
// clear what a killed run left for their targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "app/dispatch.h"
#include "common/output_file.h"
#include "common/recording_host.h"
#include "tests/support/memory_bound.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Entries = std::vector<std::string>;

TEST(RunBoundaryTest, OutOfMemoryFailsTheRunAndALeftTemporaryGoesWithItsTarget) {
  struct Case {
    std::string name;
    bool runsOut;  // the run throws std::bad_alloc with its file open
    std::string log;
    Entries left;
  };
  const Case cases[] = {
      {"out of memory",
       true,
       "Out of memory: the run is stopped\r\n>>Import or creation FAILED!\r\n",
       {".a.SRF.0123456789.tmp", "a.SRF"}},
      {"written", false, ">>Import & creation successful\r\n", {"a.SRF"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir.File("a.SRF"), "old");
    WriteBytes(dir.File(".a.SRF.0123456789.tmp"), "left by a kill");
    ConversionRuns runs = DefaultConversionRuns();
    runs.generalImport = [&](const RunContext& run, const std::string&, const std::optional<std::string>&,
                             const std::string& outputDir, bool, bool, const JointDescList*) {
      OutputFile file;
      if (!file.Open(run, outputDir + "a.SRF", FileMode::Binary)) return E_FAIL;
      file.Write("new");
      if (c.runsOut) throw std::bad_alloc();
      return file.Commit() ? S_OK : E_FAIL;
    };
    ConversionRequest request;
    request.inputPath = "a.3ds";
    request.outputDir = dir.path();
    request.genSrf = true;
    RecordingHost host;
    const Status status = DispatchRun(RunContext(host), request, nullptr, runs);
    EXPECT_EQ(Failed(status), c.runsOut) << c.name;
    EXPECT_EQ(host.log, c.log) << c.name;
    EXPECT_EQ(DirectoryEntries(dir.path()), c.left) << c.name;
    EXPECT_EQ(ReadBytes(dir.File("a.SRF")), c.runsOut ? "old" : "new") << c.name;
  }
}

// Wherever memory runs out, reading the file (32 MB, under 2 MB) or the OBJ
// reader laying out its positions (48 MB, under 36 MB), the run ends with
// the same two lines and writes nothing.
TEST(RunBoundaryTest, MemoryRunningOutAnywhereReadsTheSame) {
#ifdef BRIX_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory rules out an address space limit";
#endif
  TempDir dir;
  WriteBytes(dir.File("big.obj"), ObjOfManyPositions(std::size_t(4) << 20, "Big"));
  const std::string closing = "Out of memory: the run is stopped\r\n>>Import or creation FAILED!\r\n";
  for (std::size_t megabytes : {2, 36}) {
    if (!MemoryLimitBinds(megabytes << 20)) GTEST_SKIP() << "the memory limit does not bind in this process";
    const std::string out = dir.File("out" + std::to_string(megabytes));
    std::filesystem::create_directory(out);
    EXPECT_TRUE(WithinMemory(megabytes << 20,
                             [&] {
                               RecordingHost host;
                               RunContext run(host);
                               run.workers = nullptr;
                               ConversionRequest request;
                               request.inputPath = dir.File("big.obj");
                               request.outputDir = out;
                               request.genSrf = true;
                               const Status status = DispatchRun(run, request, nullptr);
                               return Failed(status) && host.log.starts_with("Reading ") &&
                                      host.log.ends_with(closing) &&
                                      host.log.find("cannot be read") == std::string::npos && host.messages.empty();
                             }))
        << megabytes << " MB";
    EXPECT_EQ(DirectoryEntries(out), Entries{}) << megabytes << " MB";
  }
}

}  // namespace
}  // namespace brix
