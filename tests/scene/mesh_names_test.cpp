// The names glTF and OBJ meshes are given, and how they reach the
// hierarchy.
#include "scene/mesh_names.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/recording_host.h"
#include "scene/gltf/gltf_scene.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"

namespace brix {
namespace {

using Names = std::vector<std::string>;

TEST(UniqueMeshNamesTest, FileSafeAndNoneTwice) {
  const std::string n63(63, 'n'), n64(64, 'n'), n61(61, 'n');
  const std::string accented = std::string(60, 'a') + "\xC3\xA9" + "b";  // 63 bytes, "é" at 60
  // As Blender's OBJ exporter names groups: object, mesh and material.
  const std::string blender =
      "Top_Cube.002_None_Top_Cube.002_None_bottom_Cube.002_None_Top_Cube.002_None_bottom_Cube.002_None_"
      "Top_Cube.003_None_Mat.001";
  const std::string blenderTwin = blender.substr(0, 63) + "_Other";
  const std::string blender63 = blender.substr(0, 63), blender61 = blender.substr(0, 61);
  const std::string straddling = std::string(62, 'a') + "\xC3\xA9" + "bc";  // "é" at bytes 62 and 63
  struct Case {
    Names names;
    std::string scene;
    Names given;
  };
  const std::vector<Case> cases = {
      {{"a/b", "c\\d", "x\ty\n", "z\x7F", ".", "..", "/lead"}, "s", {"a_b", "c_d", "x_y_", "z_", "_", "__", "_lead"}},
      // What Windows forbids is made "_" on every system, so that a scene
      // gives the same files everywhere; a device name keeps its stem.
      {{"a:b", "<>\"|?*", "CON", "nul.1", "Com1", "lpt\xC2\xB2", "console"},
       "s",
       {"a_b", "______", "CON_", "nul_.1", "Com1_", "lpt\xC2\xB2_", "console"}},
      {{"con", "con_"}, "s", {"con_", "con_.1"}},
      {{"", "", ""}, "bunny", {"bunny", "bunny.1", "bunny.2"}},
      {{""}, "a\nb", {"a_b"}},
      {{""}, "", {"mesh"}},
      // Case-insensitive, and a suffix the author gave a later mesh is left to it.
      {{"Body", "body", "BODY.1"}, "s", {"Body", "body.2", "BODY.1"}},
      {{"body", "body", "body.1", "body.1", "body"}, "s", {"body", "body.2", "body.1", "body.1.1", "body.3"}},
      {{"a/b", "a_b"}, "s", {"a_b", "a_b.1"}},
      // The suffix within 63 characters, the cut never inside a UTF-8 character.
      {{n63, n63, n63}, "s", {n63, n61 + ".1", n61 + ".2"}},
      {{accented, accented}, "s", {accented, std::string(60, 'a') + ".1"}},
      // Markers name their part.
      {{"_m", "_m", "_a/b"}, "s", {"_m", "_m", "_a_b"}},
      // Longer than 63 bytes: cut, then made unique; a cut name leaves an
      // authored one to its author.
      {{blender, blenderTwin, blender}, "s", {blender63, blender61 + ".1", blender61 + ".2"}},
      {{n64, n63}, "s", {n61 + ".1", n63}},
      {{straddling, std::string(62, 'a') + "/" + "\xC3\xA9"}, "s", {std::string(62, 'a'), std::string(62, 'a') + "_"}},
      {{std::string(61, 'a') + "\xF0\x9F\x99\x82" + "z"}, "s", {std::string(61, 'a')}},
      {{std::string(70, '\x80')}, "s", {std::string(63, '\x80')}},
      {{"_" + n64, "_" + n64}, "s", {"_" + n61 + "n", "_" + n61 + "n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.front());
    EXPECT_EQ(UniqueMeshNames(c.names, c.scene), c.given);
  }
}

TEST(NameDecodedMeshesTest, TheHierarchyTakesTheGivenNames) {
  // Two placements of a part "a/b" with a child "leg" each; a group "body"
  // placing no mesh, with a child "arm"; a mesh "body".
  using nlohmann::json;
  json doc = {{"asset", {{"version", "2.0"}}}};
  std::string bin;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) bin.append(reinterpret_cast<const char*>(&f), 4);
  doc["buffers"] = {{{"byteLength", bin.size()}, {"uri", "scene.bin"}}};
  doc["bufferViews"] = {{{"buffer", 0}, {"byteLength", bin.size()}}};
  doc["accessors"] = {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}};
  doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}};
  doc["nodes"] = {{{"name", "a/b"}, {"mesh", 0}, {"children", {1}}},
                  {{"name", "leg"}, {"mesh", 0}},
                  {{"name", "a/b"}, {"mesh", 0}, {"children", {3}}},
                  {{"name", "leg"}, {"mesh", 0}},
                  {{"name", "body"}, {"children", {5}}},
                  {{"name", "arm"}, {"mesh", 0}},
                  {{"name", "body"}, {"mesh", 0}}};
  doc["scenes"] = {{{"nodes", {0, 2, 4, 6}}}};
  test::TempDir dir;
  test::WriteBytes(dir.File("scene.bin"), bin);
  RecordingHost host;
  RunContext run(host);
  DecodedScene scene;
  const std::string text = doc.dump();
  ASSERT_TRUE(ReadGltfScene(run, dir.File("scene.gltf"), text, false, scene));
  Names meshes;
  for (const DecodedMesh& m : scene.meshes) meshes.push_back(m.mesh.name);
  EXPECT_EQ(meshes, (Names{"a_b", "leg", "a_b.1", "leg.1", "arm", "body"}));
  std::vector<std::pair<std::string, std::string>> nodes;
  for (const ObjectNode& n : scene.nodes) nodes.emplace_back(n.name, n.parentName);
  EXPECT_EQ(nodes, (std::vector<std::pair<std::string, std::string>>{{"a_b", ""},
                                                                     {"leg", "a_b"},
                                                                     {"a_b.1", ""},
                                                                     {"leg.1", "a_b.1"},
                                                                     {"body.1", ""},
                                                                     {"arm", "body.1"},
                                                                     {"body", ""}}));
  EXPECT_EQ(test::NotesLog(scene.notes),
            "Mesh 'a/b' is named 'a_b'\r\nMesh 'a/b' is named 'a_b.1'\r\nMesh 'leg' is named 'leg.1'\r\n");
}

}  // namespace
}  // namespace brix
