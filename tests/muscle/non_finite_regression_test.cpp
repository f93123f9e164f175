// A Muscle Mode variant far outside the base's box gave an infinite SRF
// position. The box transform is done in double precision where the offset
// overflows single precision; a variant whose moved positions are still
// beyond the float range is skipped as corrupt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/recording_host.h"
#include "muscle/muscle_run.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

TEST(MuscleNonFiniteRegressionTest, VariantBeyondTheFloatRangeIsSkippedAndOneFarAwayIsMovedInDouble) {
  TempDir dir;
  // The base lies around 3e38 with an extent of 2e37.
  WriteBytes(dir.File("base.3ds"), SceneBuilder().Mesh(BoxMesh("face", {2.9e38f, 0, 0}, {3.1e38f, 1, 1})).Build());
  // 3e38 - (-3e38) overflows single precision, but times the factor 5e-36 it
  // is about 3000.
  WriteBytes(dir.File("far.3ds"), SceneBuilder().Mesh(BoxMesh("face", {-3e38f, 0, 0}, {3.1e38f, 1, 1})).Build());
  // A variant of a base 1 wide, 3e38 away: 1e40 after the box transform.
  fs::create_directory(dir.File("small"));
  WriteBytes(dir.File("small/base.3ds"), SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {1, 1, 1})).Build());
  WriteBytes(dir.File("small/huge.3ds"), SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {3e38f, 1, 1})).Build());

  RecordingHost host;
  RunContext run(host);
  ASSERT_EQ(RunMuscleMode(run, dir.File("small/base.3ds"), dir.File("small.SRF")), S_OK);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "'" + dir.File("small/huge.3ds") + "' corrupt - skipping");
  EXPECT_EQ(ReadBytes(dir.File("small.SRF")).find("huge"), std::string::npos);

  host.messages.clear();
  fs::remove_all(dir.File("small"));
  ASSERT_EQ(RunMuscleMode(run, dir.File("base.3ds"), dir.File("base.SRF")), S_OK);
  EXPECT_TRUE(host.messages.empty());
  const std::string srf = ReadBytes(dir.File("base.SRF"));
  const std::size_t name = srf.find("far");
  ASSERT_NE(name, std::string::npos);
  EXPECT_EQ(srf.find("\x00\x00\x80\x7f", 0, 4), std::string::npos);  // no +inf anywhere
}

}  // namespace
}  // namespace brix
