// Scenes as real exporters write them, converted by the general import:
// a skinned glTF whose vertices are partly without weights, giving the SRF
// files of the .3ds of the same scene, and a Collada file in UTF-16, giving
// those of the same file in UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "common/recording_host.h"
#include "scene/assimp/assimp_scene.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;
using json = nlohmann::json;

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : DirectoryEntries(dir)) files[name] = ReadBytes(dir + name);
  return files;
}

// The SRF files of the general import of the scene at path, and its log.
std::map<std::string, std::string> SrfFiles(const std::string& path, std::string& log) {
  TempDir out;
  RecordingHost host;
  EXPECT_EQ(RunGeneralImport(RunContext(host), path, std::nullopt, out.path(), true, false, nullptr), S_OK) << host.log;
  log = host.log;
  return Files(out.path());
}

std::map<std::string, std::string> ThreeDsSrfFiles(const SceneBuilder& scene) {
  TempDir dir;
  const std::string path = dir.File("twin.3ds");
  WriteBytes(path, scene.Build());
  std::string log;
  return SrfFiles(path, log);
}

template <typename T>
void Append(std::string& bytes, T value) {
  char b[sizeof value];
  std::memcpy(b, &value, sizeof value);
  bytes.append(b, sizeof value);
}

// The glTF of a box "Crate" placed by its node at (5, 0, 0), skinned to a
// joint that stands there too: its first vertex bound to the joint, the
// others without weights. Written into dir; the scene file's path.
std::string SkinnedCrate(const TempDir& dir) {
  SceneBuilder b;
  b.Mesh(BoxMesh("Crate", {0, 0, 0}, {1, 1, 1}));
  std::vector<SceneFile> files = b.BuildAs(SceneForm::Gltf, "crate");
  json root = json::parse(files.front().bytes);
  const int position = root["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
  const std::size_t count = root["accessors"][position]["count"];
  std::string skin;
  for (std::size_t v = 0; v < 4 * count; ++v) Append(skin, std::uint8_t(0));
  for (std::size_t v = 0; v < 4 * count; ++v) Append(skin, v == 0 ? 1.0f : 0.0f);
  const std::size_t buffer = root["buffers"].size(), views = root["bufferViews"].size();
  root["buffers"].push_back({{"uri", "skin.bin"}, {"byteLength", skin.size()}});
  root["bufferViews"].push_back({{"buffer", buffer}, {"byteOffset", 0}, {"byteLength", 4 * count}});
  root["bufferViews"].push_back({{"buffer", buffer}, {"byteOffset", 4 * count}, {"byteLength", 16 * count}});
  const std::size_t accessors = root["accessors"].size();
  root["accessors"].push_back({{"bufferView", views}, {"componentType", 5121}, {"count", count}, {"type", "VEC4"}});
  root["accessors"].push_back({{"bufferView", views + 1}, {"componentType", 5126}, {"count", count}, {"type", "VEC4"}});
  for (json& primitive : root["meshes"][0]["primitives"]) {
    primitive["attributes"]["JOINTS_0"] = accessors;
    primitive["attributes"]["WEIGHTS_0"] = accessors + 1;
  }
  const std::size_t joint = root["nodes"].size();
  root["nodes"].push_back({{"name", "Bone"}, {"translation", {5, 0, 0}}});
  root["nodes"][0]["translation"] = {5, 0, 0};
  root["nodes"][0]["skin"] = 0;
  root["skins"] = {{{"joints", {joint}}}};
  root["scenes"][0]["nodes"].push_back(joint);
  files.front().bytes = root.dump(1);
  files.push_back({"skin.bin", skin});
  return WriteSceneFiles(dir.path(), files);
}

TEST(WildScenesRunTest, SkinnedVerticesWithoutWeightsConvertWhereTheirNodePlacesThem) {
  TempDir dir;
  const std::string path = SkinnedCrate(dir);
  std::string log;
  const auto files = SrfFiles(path, log);
  EXPECT_EQ(log.substr(0, log.find("Contains")),
            "Reading " + path +
                "\r\nMesh 'Crate' has 7 vertices without skin weights: they stay where its node places them\r\n");
  SceneBuilder twin;
  twin.Mesh(BoxMesh("Crate", {5, 0, 0}, {6, 1, 1}));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files, ThreeDsSrfFiles(twin));
}

TEST(WildScenesRunTest, AUtf16ColladaConvertsAsItsScene) {
  if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  SceneBuilder b;
  b.Mesh(BoxMesh("Crate", {0, 0, 0}, {1, 2, 3})).Mesh(BoxMesh("Lid", {0, 0, 3}, {1, 2, 3.5f}));
  std::string dae = b.BuildAs(SceneForm::Collada, "crate").front().bytes;
  const std::size_t declared = dae.find("encoding=\"utf-8\"");
  ASSERT_NE(declared, std::string::npos);
  dae.replace(declared, 16, "encoding=\"UTF-16\"");
  // assimp numbers the vertices as the triangles use them: the twin is the
  // same document in UTF-8.
  TempDir utf8;
  const std::string utf8Path = utf8.File("crate.dae");
  WriteBytes(utf8Path, dae);
  std::string utf8Log;
  const auto twin = SrfFiles(utf8Path, utf8Log);
  ASSERT_EQ(twin.size(), 2u);
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    TempDir dir;
    const std::string path = dir.File("crate.dae");
    WriteBytes(path, Utf16Text(dae, bigEndian));
    std::string log;
    EXPECT_EQ(SrfFiles(path, log), twin);
  }
}

}  // namespace
}  // namespace brix
