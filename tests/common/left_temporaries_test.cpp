#include "common/left_temporaries.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "common/run_context.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;

TEST(LeftTemporariesTest, RemovesOnlyTheTargetsOwnTemporaryNames) {
  TempDir dir;
  const std::string longName(255, 'n');
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {".part.SRF.0a1b2c3d4e.tmp", true},
      {".part.SRF.zzzzzzzzzz.tmp", true},
      {"." + longName.substr(0, 200) + ".0123456789.tmp", true},  // the name cut as temporaries cut it
      {".part.SRF.0a1b2c3d4.tmp", false},                         // a letter short
      {".part.SRF.0a1b2c3d4e5.tmp", false},                       // a letter more
      {".part.SRF.0A1B2C3D4E.tmp", false},                        // not Brix's letters
      {".part.SRF.0a1b2-3d4e.tmp", false},
      {".part.SRF.0a1b2c3d4e.tmp~", false},
      {".part.SRF.0a1b2c3d4e.TMP", false},
      {"part.SRF.0a1b2c3d4e.tmp", false},  // not hidden
      {".Part.SRF.0a1b2c3d4e.tmp", false},
      {".other.SRF.0a1b2c3d4e.tmp", false},                        // another target
      {"." + longName.substr(0, 199) + ".0123456789.tmp", false},  // cut elsewhere
  };
  for (const Case& c : cases) WriteBytes(dir.File(c.name), "x");
  ASSERT_EQ(::mkdir(dir.File(".part.SRF.dddddddddd.tmp").c_str(), 0755), 0);  // not a file: stays

  LeftTemporaries left;
  left.RemoveFor(dir.File("part.SRF"));
  left.RemoveFor(dir.File(longName));
  for (const Case& c : cases) EXPECT_EQ(FileExists(dir.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(".part.SRF.dddddddddd.tmp")));

  // The folder was listed at the first call: what appears later is not seen,
  // and what was seen goes when its own target is written.
  WriteBytes(dir.File(".part.SRF.0a1b2c3d4e.tmp"), "x");
  left.RemoveFor(dir.File("part.SRF"));
  EXPECT_TRUE(FileExists(dir.File(".part.SRF.0a1b2c3d4e.tmp")));
  left.RemoveFor(dir.File("other.SRF"));
  EXPECT_FALSE(FileExists(dir.File(".other.SRF.0a1b2c3d4e.tmp")));
  // A folder that cannot be listed has nothing to remove.
  left.RemoveFor(dir.File("missing/part.SRF"));
}

// Where the file system gives no unnamed files, every output is written
// under its temporary name from the start: the listing made at the first
// file placed sees the others' and each one's own, and must leave them.
TEST(LeftTemporariesTest, KeepsTheTemporariesThisProcessIsWriting) {
  TempDir dir;
  const std::string own = dir.File(".a.SRF.0a1b2c3d4e.tmp"), other = dir.File(".b.SRF.0a1b2c3d4e.tmp");
  const std::string left = dir.File(".b.SRF.zzzzzzzzzz.tmp");
  for (const std::string& path : {own, other, left}) WriteBytes(path, "x");
  HoldTemporary(own);
  HoldTemporary(other);

  LeftTemporaries sweep;
  sweep.RemoveFor(dir.File("a.SRF"));
  sweep.RemoveFor(dir.File("b.SRF"));
  EXPECT_TRUE(FileExists(own));
  EXPECT_TRUE(FileExists(other));
  EXPECT_FALSE(FileExists(left));
  ReleaseTemporary(own);
  ReleaseTemporary(other);
}

// Every way a file is put in place removes what a killed process left for
// its target before it: through a run's placer, and without one (the
// depfile, the report, the settings, brix-inspect's files).
TEST(LeftTemporariesTest, EveryPlacementRemovesWhatWasLeftForItsTarget) {
  struct Case {
    const char* what;
    bool placer;
    bool targetExists;
  };
  const Case cases[] = {
      {"a run's placer, a new target", true, false},
      {"a run's placer, a replaced target", true, true},
      {"no placer, a replaced target", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string left = dir.File(".part.SRF.0a1b2c3d4e.tmp"), other = dir.File(".other.SRF.0a1b2c3d4e.tmp");
    for (const std::string& path : {left, other}) WriteBytes(path, "left");
    if (c.targetExists) WriteBytes(dir.File("part.SRF"), "earlier");
    RunContext run;
    SweepingPlacer placer;
    if (c.placer) run.placer = &placer;
    ASSERT_TRUE(WriteWholeFile(run, dir.File("part.SRF"), "new", FileMode::Binary));
    EXPECT_EQ(ReadBytes(dir.File("part.SRF")), "new");
    EXPECT_FALSE(FileExists(left));
    EXPECT_EQ(ReadBytes(other), "left");
  }
}

}  // namespace
}  // namespace brix
