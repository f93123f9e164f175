// assimp runs apart from Brix: files on which it crashes, aborts or hangs
// are one scene that cannot be read, with what happened to the reader, and
// the next scene reads as ever.
#include <gtest/gtest.h>

#include <string>

#include "scene/assimp/assimp_scene.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/assimp_crashes.h"

namespace brix {
namespace {

using namespace test;
using namespace test::assimp_crashes;

class AssimpApartTest : public SceneTest {
protected:
  void SetUp() override {
    if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  }
};

TEST_F(AssimpApartTest, TheReadersCrashesAbortsAndHangsAreOneSceneThatCannotBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"deep.dae", DeepColladaNodes(), "the Collada reader stopped on this file: it crashed (signal 11)"},
      {"polygons.dae", BillionColladaPolygons(), "the Collada reader stopped on this file: it aborted"},
      {"skin.dae", SelfSkinnedCollada(), "the Collada reader stopped on this file: it ran longer than 4 s"},
      {"parent.fbx", SelfParentedFbx(), "the FBX reader stopped on this file: it crashed (signal 11)"},
      {"deep.fbx", DeepFbxRecords(), "the FBX reader stopped on this file: it crashed (signal 11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(c.bytes, c.name)), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.reason);
    // The reader of the next scene is unharmed.
    ASSERT_EQ(OpenAsRun(run, Write(Fbx(), "good.fbx"), scene), OpenResult::Ok) << host.log;
    EXPECT_EQ(CountMeshes(*scene), 1);
  }
}

}  // namespace
}  // namespace brix
