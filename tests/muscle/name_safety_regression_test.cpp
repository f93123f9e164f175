// Muscle Mode writes one SRF file at the path it is given and no mesh name
// of a scene: a base or variant mesh whose name would steer a path or break
// a line changes nothing of what it writes, or where.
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

std::string Face(const std::string& name, float depth) {
  return SceneBuilder().Mesh(BoxMesh(name, {0, 0, 0}, {10, 20, depth})).Build();
}

// Runs Muscle Mode on a base and one variant in their own folder and gives
// the SRF file; fails the test on anything written beside it.
std::string Convert(const std::string& meshName) {
  TempDir root;
  fs::create_directories(root.File("faces"));
  fs::create_directories(root.File("a/b/out"));
  WriteBytes(root.File("faces/base.3ds"), Face(meshName, 40));
  WriteBytes(root.File("faces/smile.3ds"), Face(meshName, 30));
  RecordingHost host;
  Status status;
  {
    RunContext run(host);
    status = RunMuscleMode(run, root.File("faces/base.3ds"), root.File("a/b/out/face.SRF"));
  }
  EXPECT_EQ(status, S_OK);
  EXPECT_TRUE(host.messages.empty());
  for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
    if (entry.is_directory()) continue;
    const std::string path = entry.path().generic_string();
    EXPECT_TRUE(path == root.File("faces/base.3ds") || path == root.File("faces/smile.3ds") ||
                path == root.File("a/b/out/face.SRF"))
        << "written beside the SRF file: " << path;
  }
  return ReadBytes(root.File("a/b/out/face.SRF"));
}

TEST(MuscleNameSafetyRegressionTest, MeshNamesChangeNothingWritten) {
  const std::string clean = Convert("face");
  ASSERT_FALSE(clean.empty());
  for (const std::string name : {"..", ".", "../escape", "a/b", "a\\b", "a\rb", "a\nb", "\x01"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Convert(name), clean);
  }
}

}  // namespace
}  // namespace brix
