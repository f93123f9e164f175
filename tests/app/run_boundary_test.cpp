// What DispatchRun does around every run: memory running out ends the run
// (its files dropped, its log saying so before the closing line) and not
// the process; and the files a run writes without a placer of its own first
// clear what a killed run left for their targets.
#include <gtest/gtest.h>

#include <new>

#include "app/dispatch.h"
#include "common/output_file.h"
#include "common/recording_host.h"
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

}  // namespace
}  // namespace brix
