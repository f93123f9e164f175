// assimp runs apart from Brix: files on which it crashes, aborts or hangs
// are one scene that cannot be read, with what happened to the reader, and
// the next scene reads as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/count_budget.h"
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

// The reader's half alone, handed the files assimp crashes, aborts or
// hangs on (Brix's checks refuse each of them before assimp sees it): each
// is one read failure saying what happened to the reader.
Outcome ReadApart(const RunContext& run, const std::string& bytes, SceneFormat format) {
  FileBytes file;
  file.data = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), file.data.get());
  file.size = bytes.size();
  DecodedScene scene;
  return ReadAssimpSceneApart(run, "scene", std::move(file), format, scene);
}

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
      {"sampler.dae", SelfSampledCollada(), "the Collada reader stopped on this file: it ran longer than 4 s"},
      {"parent.fbx", SelfParentedFbx(), "the FBX reader stopped on this file: it crashed (signal 11)"},
      {"deep.fbx", DeepFbxRecords(), "the FBX reader stopped on this file: it crashed (signal 11)"},
      {"chain.fbx", ModelChainFbx(), "the FBX reader stopped on this file: it crashed (signal 11)"},
      {"count.dae", EmptyCountColladaArray(), "the Collada reader stopped on this file: it crashed (signal 11)"},
      {"offset.dae", FarOffsetColladaAccessor(), "the Collada reader stopped on this file: it crashed (signal 11)"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Where the reader's address space is bounded (not under the sanitizers).
  if (platform::ChildAddressSpaceLimitApplies())
    all.push_back(
        {"cdata.dae", CdataIndexCollada(), "the Collada reader stopped on this file: it needed more than 512 MB"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const SceneFormat format =
        std::string_view(c.name).ends_with(".dae") ? SceneFormat::Collada : SceneFormat::Fbx;
    const Outcome apart = ReadApart(run, c.bytes, format);
    ASSERT_FALSE(apart);
    EXPECT_EQ(apart.error().kind, ErrorKind::Malformed);
    EXPECT_EQ(apart.error().reason, c.reason);
    // Read as a scene, the file is refused before the reader starts.
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(c.bytes, c.name)), why), OpenResult::ReadFailed);
    EXPECT_EQ(why.find("the FBX reader stopped"), std::string::npos) << why;
    EXPECT_EQ(why.find("the Collada reader stopped"), std::string::npos) << why;
    // The reader of the next scene is unharmed.
    ASSERT_EQ(OpenAsRun(run, Write(Fbx(), "good.fbx"), scene), OpenResult::Ok) << host.log;
    EXPECT_EQ(CountMeshes(*scene), 1);
  }
}

// A mesh placed by many nodes (a forest of one tree): the reader's answer
// holds the tree once, so a scene whose placed meshes take many times the
// file reads as it did in process, each mesh made when it is fetched.
TEST_F(AssimpApartTest, AMeshPlacedByManyNodesIsSentOnce) {
  MeshSpec tree;
  tree.name = "Tree";
  const int side = 100;
  for (int y = 0; y <= side; ++y)
    for (int x = 0; x <= side; ++x) tree.points.push_back({float(x), float(y), float((x * y) % 7)});
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const auto a = std::uint16_t(y * (side + 1) + x), c = std::uint16_t(a + side + 1);
      tree.faces.push_back({a, std::uint16_t(a + 1), std::uint16_t(c + 1)});
      tree.faces.push_back({a, std::uint16_t(c + 1), c});
    }
  SceneBuilder forest;
  forest.Mesh(tree);
  for (int i = 1; i < 400; ++i) forest.Instance("Tree" + std::to_string(i), 0);
  for (SceneForm form : {SceneForm::Collada, SceneForm::Fbx}) {
    const std::string bytes = forest.BuildAs(form, "forest").front().bytes;
    // Its meshes' vertices and faces alone are far beyond the reading
    // budget of the file's size.
    ASSERT_GT(400.0L * (tree.points.size() * 12 + tree.faces.size() * 6), ReadingBudget(bytes.size()));
    ASSERT_EQ(OpenAsRun(run, Write(bytes, form == SceneForm::Fbx ? "forest.fbx" : "forest.dae"), scene), OpenResult::Ok)
        << host.log;
    ASSERT_EQ(CountMeshes(*scene), 400);
    for (int i : {0, 399}) {
      SourceMeshPtr mesh;
      ASSERT_EQ(Fetch(run, *scene, i, mesh), FetchResult::Ok) << host.log;
      EXPECT_EQ(mesh->vertices.size(), tree.points.size());
      EXPECT_EQ(mesh->faces.size(), tree.faces.size());
    }
  }
}

// The status lines of each process whose parent is this one.
std::vector<std::string> ChildrenStatus() {
  namespace fs = std::filesystem;
  const std::string self = fs::read_symlink("/proc/self").string();
  std::vector<std::string> children;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    std::ifstream in(entry.path() / "status");
    std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (status.find("\nPPid:\t" + self + "\n") != std::string::npos) children.push_back(status);
  }
  return children;
}

// While the reader works on a file it hangs on, it runs under a seccomp
// filter (it can open no file); once the read failed, no child is left.
TEST_F(AssimpApartTest, TheReaderRunsConfinedAndIsGoneAfterwards) {
  if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
  ASSERT_TRUE(ChildrenStatus().empty());
  std::atomic<bool> done{false};
  Outcome read;
  std::thread reading([&] {
    read = ReadApart(run, SelfSkinnedCollada(), SceneFormat::Collada);
    done = true;
  });
  bool confined = false;
  while (!done && !confined) {
    for (const std::string& status : ChildrenStatus())
      confined = confined || (status.find("Name:\tbrix-assimp-rea") != std::string::npos &&
                              status.find("\nSeccomp:\t2\n") != std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  reading.join();
  EXPECT_TRUE(confined);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().reason, "the Collada reader stopped on this file: it ran longer than 4 s");
  EXPECT_TRUE(ChildrenStatus().empty());
}

}  // namespace
}  // namespace brix
