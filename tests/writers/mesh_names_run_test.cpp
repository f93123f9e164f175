// The runs over meshes whose names are no file names or are given twice: a
// glTF or OBJ scene converts as the .3ds whose meshes have the names given
// to them, and a .3ds mesh whose file replaces an earlier one is logged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "tests/support/output_checks.h"
#include "common/output_file.h"
#include "tests/writers/run_fixture.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;

// Every file below a folder, by name, with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : DirectoryEntries(dir)) files[name] = ReadBytes(dir + name);
  return files;
}

// An unnamed mesh, a part "cyl/chrome" with a child "arm", a part "body"
// placed twice (one glTF mesh, two nodes) and a mesh that its author named
// "body.1": the names given are those of `names`.
SceneBuilder WildScene(const std::vector<std::string>& names, bool hierarchy) {
  SceneBuilder b;
  b.Mesh(BoxMesh(names[0], {0, 0, 0}, {1, 1, 1}))
      .Mesh(BoxMesh(names[1], {-1, -2, 0}, {1, 2, 6}))
      .Mesh(BoxMesh(names[2], {1, -0.5f, 4}, {4, 0.5f, 5}))
      .Mesh(BoxMesh(names[3], {0, 0, 0}, {2, 3, 4}))
      .Instance(names[4], 3)
      .Mesh(BoxMesh(names[5], {5, 5, 5}, {6, 8, 7}));
  if (hierarchy) b.Node({chunk::kObjectNode, names[1], 0xFFFF, 0, ""}).Node({chunk::kObjectNode, names[2], 0, 1, ""});
  return b;
}

class MeshNamesRunTest : public RunFixture, public ::testing::WithParamInterface<SceneForm> {};

TEST_P(MeshNamesRunTest, AGltfOrObjConvertsAsTheThreeDsOfTheGivenNames) {
  const bool hierarchy = GetParam() != SceneForm::Obj;  // OBJ has none
  const SceneBuilder wild = WildScene({"", "cyl/chrome", "arm", "body", "body", "body.1"}, hierarchy);
  const std::string path = WriteSceneFiles(dir.path(), wild.BuildAs(GetParam(), "scene"));
  ASSERT_EQ(RunGeneralImport(run, path, std::nullopt, out.path(), true, true, nullptr), S_OK) << host.log;
  EXPECT_EQ(host.log.substr(0, host.log.find("Contains")),
            "Reading " + path +
                "\r\nMesh '' is named 'scene'\r\nMesh 'cyl/chrome' is named 'cyl_chrome'\r\n"
                "Mesh 'body' is named 'body.2'\r\n");

  TempDir twinDir, twinOut;
  const std::string twin = twinDir.File("scene.3ds");
  WriteBytes(twin, WildScene({"scene", "cyl_chrome", "arm", "body", "body.2", "body.1"}, hierarchy).Build());
  RecordingHost twinHost;
  ASSERT_EQ(RunGeneralImport(RunContext(twinHost), twin, std::nullopt, twinOut.path(), true, true, nullptr), S_OK);
  const auto files = Files(out.path());
  EXPECT_EQ(files, Files(twinOut.path()));
  ASSERT_EQ(files.size(), 7u);
  if (hierarchy) {
    EXPECT_NE(files.at("scene.UNI").find("\tFROM cyl_chrome "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, MeshNamesRunTest, ::testing::Values(SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj),
                         [](const ::testing::TestParamInfo<SceneForm>& form) {
                           return ExtensionOf(form.param).substr(1);
                         });

using ThreeDsDuplicatesTest = RunFixture;

TEST_F(ThreeDsDuplicatesTest, TheLaterFileReplacesTheEarlierAndTheLogSaysSo) {
  SceneBuilder twice;
  twice.Mesh(BoxMesh("body", {0, 0, 0}, {1, 1, 1})).Mesh(BoxMesh("body", {0, 0, 0}, {2, 3, 4}));
  ASSERT_EQ(RunGeneralImport(run, WriteInput(twice, "figure.3ds"), std::nullopt, out.path(), true, true, nullptr),
            S_OK);
  // Once, right after the second file's line.
  const std::string line = "Mesh 'body' is named like an earlier mesh: its file replaces the earlier one\r\n";
  EXPECT_NE(host.log.find("Writing SRF '" + out.File("body.SRF") + "'\r\n" + line), std::string::npos) << host.log;
  EXPECT_EQ(host.log.find(line), host.log.rfind(line));
  SceneBuilder later;
  later.Mesh(BoxMesh("body", {0, 0, 0}, {2, 3, 4}));
  TempDir laterDir, laterOut;
  WriteBytes(laterDir.File("figure.3ds"), later.Build());
  ASSERT_EQ(
      RunGeneralImport(RunContext{}, laterDir.File("figure.3ds"), std::nullopt, laterOut.path(), true, false, nullptr),
      S_OK);
  EXPECT_EQ(ReadBytes(out.File("body.SRF")), ReadBytes(laterOut.File("body.SRF")));

  // The template alone writes no SRF file: nothing is replaced.
  host.log.clear();
  ASSERT_EQ(RunGeneralImport(run, input, std::nullopt, out.path(), false, true, nullptr), S_OK);
  EXPECT_EQ(host.log.find("earlier"), std::string::npos);
}

// Puts every file in place at once and counts them by name; the first one
// waits a while, so that the meshes after it are all worked on meanwhile.
class CountingPlacer final : public FilePlacer {
public:
  int Place(const std::string& path, const std::function<int()>& put) override {
    if (placed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ++placed[std::filesystem::path(path).filename().string()];
    return put();
  }
  std::map<std::string, int> placed;
};

TEST_F(ThreeDsDuplicatesTest, ManyMeshesOfOneNameReplaceOneAnotherBeforeTheirFileIsPut) {
  // 1000 meshes of one name, one of another, 999 more of the first: each of
  // the first name's with a third corner of its own, so that only the last
  // one's file holds its bytes. In every run that writes SRF files.
  constexpr int kMany = 1999;
  using RunFn = std::function<Status(const RunContext&, const std::string&, const std::string&)>;
  const struct {
    const char* what;
    std::string name, other;  // the meshes' names
    std::string file;         // the file of `name`
    std::string replacedLine;
    RunFn run;
  } cases[] = {
      {"general import", "body", "arm", "body.SRF",
       "Mesh 'body' is named like an earlier mesh: its file replaces the earlier one\r\n",
       [](const RunContext& r, const std::string& in, const std::string& o) {
         return RunGeneralImport(r, in, std::nullopt, o, true, false, nullptr);
       }},
      {"furniture", "1leg", "BBOX", "1leg.SRF",
       "Mesh '1leg' is named like an earlier mesh: its file replaces the earlier one\r\n",
       [](const RunContext& r, const std::string& in, const std::string& o) {
         return RunFurniture(r, in, std::nullopt, o, "SoulFurniture");
       }},
      {"building", "O_table", "O_chair", "table.SRF",
       "Object mesh 'O_table' names the object 'table' like an earlier one: its file replaces the earlier one\r\n",
       [](const RunContext& r, const std::string& in, const std::string& o) {
         return RunBuilding(r, in, std::nullopt, o, "SoulBuilding");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneBuilder many, last;
    for (int i = 0; i < kMany; ++i) {
      if (i == 1000) many.Mesh(BoxMesh(c.other, {0, 0, 0}, {10, 10, 10}));
      many.Mesh(TriangleMesh(c.name, {0, 0, 0}, {1, 0, 0}, {0, 1, float(i)}));
    }
    last.Mesh(BoxMesh(c.other, {0, 0, 0}, {10, 10, 10}))
        .Mesh(TriangleMesh(c.name, {0, 0, 0}, {1, 0, 0}, {0, 1, float(kMany - 1)}));
    TempDir caseDir, lastOut;
    WriteBytes(caseDir.File("many.3ds"), many.Build());
    WriteBytes(caseDir.File("last.3ds"), last.Build());
    ASSERT_FALSE(Failed(c.run(RunContext{}, caseDir.File("last.3ds"), lastOut.path())));

    // On one thread, then in parallel into the same folder emptied: the
    // same log, status and files; in parallel the meshes of one name
    // replace one another before their file is put in place.
    std::string logs[2];
    std::map<std::string, std::string> files[2];
    std::map<std::string, int> placed;
    for (bool oneThread : {true, false}) {
      std::filesystem::remove_all(out.path());
      std::filesystem::create_directory(out.path());
      RecordingHost runHost;
      RunContext context(runHost);
      CountingPlacer placer;
      context.placer = &placer;
      if (oneThread) context.workers = nullptr;
      EXPECT_FALSE(Failed(c.run(context, caseDir.File("many.3ds"), out.path())));
      logs[oneThread ? 0 : 1] = runHost.log;
      files[oneThread ? 0 : 1] = Files(out.path());
      if (!oneThread) placed = placer.placed;
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_EQ(files[1], files[0]);
    std::size_t replaced = 0;
    for (std::size_t at = 0; (at = logs[1].find(c.replacedLine, at)) != std::string::npos; at += c.replacedLine.size())
      ++replaced;
    EXPECT_EQ(replaced, std::size_t(kMany - 1));
    EXPECT_EQ(files[1][c.file], ReadBytes(lastOut.path() + c.file));
    // One for each group of meshes taken together, not one for each mesh.
    EXPECT_LT(placed[c.file], kMany / 20);
  }
}

TEST_F(ThreeDsDuplicatesTest, FurniturePartsAndBuildingObjects) {
  SceneBuilder chair;
  chair.Mesh(BoxMesh("BBOX", {0, 0, 0}, {10, 10, 10}))
      .Mesh(BoxMesh("1leg", {0, 0, 0}, {1, 1, 5}))
      .Mesh(BoxMesh("1leg", {9, 9, 0}, {10, 10, 5}));
  ASSERT_EQ(RunFurniture(run, WriteInput(chair, "chair.3ds"), std::nullopt, out.path(), "SoulFurniture"), S_OK);
  EXPECT_NE(host.log.find("Mesh '1leg' is named like an earlier mesh: its file replaces the earlier one\r\n"),
            std::string::npos)
      << host.log;

  host.log.clear();
  SceneBuilder house;
  house.Mesh(BoxMesh("O1_table", {0, 0, 0}, {1, 1, 1})).Mesh(BoxMesh("O2_table", {5, 5, 0}, {6, 6, 1}));
  ASSERT_EQ(RunBuilding(run, WriteInput(house, "house.3ds"), std::nullopt, out.path(), ""), S_OK);
  EXPECT_NE(host.log.find("Writing SRF '" + out.File("table.SRF") +
                          "'\r\nObject mesh 'O2_table' names the object 'table' like an earlier "
                          "one: its file replaces the earlier one\r\n"),
            std::string::npos)
      << host.log;
}

}  // namespace
}  // namespace brix
