// The names glTF and OBJ meshes are given, and how they reach the
// hierarchy.
#include "scene/mesh_names.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/recording_host.h"
#include "scene/gltf/gltf_scene.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using Names = std::vector<std::string>;

TEST(UniqueMeshNamesTest, FileSafeAndNoneTwice) {
  const std::string n63(63, 'n'), n64(64, 'n'), n61(61, 'n');
  const std::string accented = std::string(60, 'a') + "\xC3\xA9" + "b";  // 63 bytes, "é" at 60
  struct Case {
    Names names;
    std::string scene;
    Names given;
  };
  const std::vector<Case> cases = {
      {{"a/b", "c\\d", "x\ty\n", "z\x7F", ".", "..", "/lead"}, "s", {"a_b", "c_d", "x_y_", "z_", "_", "__", "_lead"}},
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
      // Too long to be fetched anyway; markers name their part.
      {{n64, n64}, "s", {n64, n64}},
      {{"_m", "_m", "_a/b"}, "s", {"_m", "_m", "_a_b"}},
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
  EXPECT_EQ(host.log, "Mesh 'a/b' is named 'a_b'\r\nMesh 'a/b' is named 'a_b.1'\r\nMesh 'leg' is named 'leg.1'\r\n");
}

}  // namespace
}  // namespace brix
