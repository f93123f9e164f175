// Scenes of a few megabytes that hold a great many objects: glTF arrays of
// empty materials, nodes or cameras, a material library of a hundred
// thousand materials, an OBJ face of millions of corners on one line, glTF
// meshes whose counts would decode to far more than the files hold, each
// placed by several nodes; FBX and Collada files of millions of properties
// or elements, or of a few kilobytes that assimp would expand to gigabytes.
// Each is read, every mesh fetched, in a child process whose address space
// may grow by no more than 16 times the scene's bytes and 64 MB; the bombs
// are refused with a line naming what they hold, and scenes below the
// limits are still read.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/scene.h"
#include "tests/support/assimp_bombs.h"
#include "tests/support/fbx_binary.h"
#include "tests/support/memory_bound.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"

namespace brix {
namespace {

using namespace test;

std::string Repeat(const std::string& part, int times, const std::string& between = "") {
  std::string text;
  text.reserve((part.size() + between.size()) * std::size_t(times));
  for (int i = 0; i < times; ++i) text += (i ? between : "") + part;
  return text;
}

std::string GltfWith(const std::string& collection, const std::string& element, int count) {
  return R"({"asset":{"version":"2.0"},")" + collection + R"(":[)" + Repeat(element, count, ",") + "]}";
}

std::string Materials(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "newmtl m" + std::to_string(i) + "\nKd 1 0 0\n";
  return text;
}

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// A glTF scene whose one mesh four nodes place, its buffer a file of
// bufferBytes bytes that begins with data (the rest zeros).
std::vector<SceneFile> GltfPlacedFourTimes(nlohmann::json root, std::string data, std::size_t bufferBytes,
                                           const nlohmann::json& node) {
  data.resize(bufferBytes, '\0');
  root["asset"] = {{"version", "2.0"}};
  root["buffers"] = {{{"uri", "bomb.bin"}, {"byteLength", data.size()}}};
  for (int i = 0; i < 4; ++i) {
    nlohmann::json placing = node;
    placing["translation"] = {i, 0, 0};
    root["nodes"].push_back(placing);
  }
  root["scenes"] = {{{"nodes", {0, 1, 2, 3}}}};
  return {{"bomb.gltf", root.dump()}, {"bomb.bin", std::move(data)}};
}

std::string FloatBytes(const std::vector<float>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
}

// A skinned triangle whose skin's inverse bind matrices are an accessor of
// 8 million matrices without a buffer view, in a scene of 8 MB.
std::vector<SceneFile> InverseBindBomb() {
  using nlohmann::json;
  const std::string data = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0}) + std::string(12, '\0') +  // positions, joints
                           FloatBytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});                    // weights
  json root = {
      {"bufferViews",
       {{{"buffer", 0}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 12}},
        {{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 48}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
        {{"componentType", 5126}, {"count", 8000000}, {"type", "MAT4"}}}},
      {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}}}}}}}}},
      {"skins", {{{"joints", {4}}, {"inverseBindMatrices", 3}}}},
      {"nodes", json::array()}};
  std::vector<SceneFile> files = GltfPlacedFourTimes(root, data, 8000100, {{"mesh", 0}, {"skin", 0}});
  json scene = json::parse(files[0].bytes);
  scene["nodes"].push_back({{"name", "Joint"}});
  scene["scenes"][0]["nodes"].push_back(4);
  files[0].bytes = scene.dump();
  return files;
}

// A mesh of 10000 vertices with 838 morph targets that hold nothing: as
// many targets as the files hold bytes for each vertex.
std::vector<SceneFile> MorphTargetBomb() {
  using nlohmann::json;
  std::vector<float> positions;
  for (int i = 0; i < 10000; ++i) positions.insert(positions.end(), {float(i % 100), float(i / 100), 0});
  json root = {{"bufferViews", {{{"buffer", 0}, {"byteLength", 120000}}}},
               {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 10000}, {"type", "VEC3"}}}},
               {"meshes",
                {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"targets", json::array()}}}}}}},
               {"nodes", json::array()}};
  for (int t = 0; t < 838; ++t) root["meshes"][0]["primitives"][0]["targets"].push_back(json::object());
  return GltfPlacedFourTimes(root, FloatBytes(positions), 8400000, {{"mesh", 0}});
}
const std::string kCamera = R"({"type":"perspective","perspective":{"yfov":0.8,"znear":0.01}})";

struct Case {
  const char* what;
  std::function<std::vector<SceneFile>()> files;  // the scene file first
  const char* refusal;                            // the run's line, empty when the scene is read
};

std::vector<Case> Cases() {
  return {
      {"200000 empty glTF materials",
       [] {
         return std::vector<SceneFile>{{"bomb.gltf", GltfWith("materials", "{}", 200000)}};
       },
       "The scene cannot be read: it holds 200000 materials, more than the "},
      {"200000 empty glTF nodes",
       [] {
         return std::vector<SceneFile>{{"bomb.gltf", GltfWith("nodes", "{}", 200000)}};
       },
       "The scene cannot be read: it holds 200000 nodes, more than the "},
      {"200000 glTF cameras",
       [] {
         return std::vector<SceneFile>{{"bomb.gltf", GltfWith("cameras", kCamera, 200000)}};
       },
       "The scene cannot be read: it holds 200000 cameras, more than the "},
      {"100000 materials in an OBJ's library",
       [] {
         return std::vector<SceneFile>{{"bomb.obj", "mtllib bomb.mtl\n" + kTriangle + "usemtl m0\nf 1 2 3\n"},
                                       {"bomb.mtl", Materials(100000)}};
       },
       "The scene cannot be read: it holds 100000 materials in its material libraries, more than the "},
      {"an OBJ face of 20000000 corners",
       [] {
         return std::vector<SceneFile>{{"bomb.obj", kTriangle + "f" + Repeat(" 1", 20000000) + "\n"}};
       },
       "The scene cannot be read: it holds 20000000 corners of faces, lines and points in one group, more than the "},
      {"200000 OBJ groups of one face each",
       [] {
         std::string text = kTriangle;
         for (int i = 0; i < 200000; ++i) text += "g g" + std::to_string(i) + "\nf 1 2 3\n";
         return std::vector<SceneFile>{{"bomb.obj", text}};
       },
       "The scene cannot be read: it holds 200000 groups, more than the "},
      {"8000000 inverse bind matrices without a buffer view, placed by four nodes", InverseBindBomb,
       "is malformed: accessor 3 decodes to more bytes than the scene's files allow"},
      // Read without its targets, which would cost more than the files allow.
      {"838 empty morph targets of 10000 vertices, placed by four nodes", MorphTargetBomb, ""},
      {"5000000 one-byte properties of a binary FBX",
       [] {
         const std::string properties = Repeat(std::string("C\x01", 2), 5000000);
         return std::vector<SceneFile>{{"bomb.fbx", BinaryFbx({{"Extra", properties, 5000000, {}}})}};
       },
       "The scene cannot be read: it holds 5000001 properties, more than the "},
      // Only the count is read before the file is refused: the deflated
      // bytes are those of an empty stream.
      {"a deflated FBX index array of 12000000 polygon corners",
       [] {
         const FbxNode indexes{
             "PolygonVertexIndex", FbxArray('i', 12000000, 1, "x\x9c\x03\x00\x00\x00\x00\x01"), 1, {}};
         const FbxNode geometry{"Geometry", FbxLong(1000) + FbxString("Tri") + FbxString("Mesh"), 3, {indexes}};
         return std::vector<SceneFile>{{"bomb.fbx", BinaryFbx({{"Objects", "", 0, {geometry}}})}};
       },
       "The scene cannot be read: it holds 12000000 polygon corners, more than the "},
      {"an ASCII FBX array count of 200000000 before a line end",
       [] {
         return std::vector<SceneFile>{
             {"bomb.fbx", Replaced(FbxTriangle(), "Vertices: *9 {", "Vertices: *200000000\n{")}};
       },
       "The scene cannot be read: an array counts 200000000 elements, more than the file holds"},
      {"30 levels of FBX models each below both above",
       [] {
         return std::vector<SceneFile>{{"bomb.fbx", FbxModelsBelowBothAbove(30)}};
       },
       "The scene cannot be read: its models' connections place more than the "},
      {"100000 FBX materials of one model",
       [] {
         std::vector<std::uint64_t> ids;
         std::vector<std::pair<std::uint64_t, std::uint64_t>> links;
         for (std::uint64_t i = 0; i < 100000; ++i) {
           ids.push_back(3000000 + i);
           links.push_back({3000000 + i, 2000000});
         }
         return std::vector<SceneFile>{{"bomb.fbx", FbxWithModels(ids, links, "Material")}};
       },
       "The scene cannot be read: it holds 100001 connected objects"},
      {"a Collada index list whose CDATA holds a letter",
       [] {
         return std::vector<SceneFile>{
             {"bomb.dae", Replaced(ColladaTriangle(), "<p>0 1 2</p>", "<p><![CDATA[0 1 x]]></p>")}};
       },
       "The scene cannot be read: its <p> list at byte "},
      {"Collada node instances behind duplicate ids",
       [] {
         return std::vector<SceneFile>{{"bomb.dae", InstancesBehindDuplicateIds(24)}};
       },
       "The scene cannot be read: its node instances expand to more than the "},
      {"1000000 Collada effects",
       [] {
         std::string effects;
         for (int i = 0; i < 1000000; ++i) effects += "<effect id=\"e" + std::to_string(i) + "\"/>";
         return std::vector<SceneFile>{
             {"bomb.dae", Replaced(ColladaTriangle(), "<library_effects>\n", "<library_effects>\n" + effects)}};
       },
       "The scene cannot be read: it holds 1000000 <effect> elements, more than the "},
      {"5000000 empty elements in a Collada <extra>",
       [] {
         return std::vector<SceneFile>{{"bomb.dae", Replaced(ColladaTriangle(), "</mesh>",
                                                             "</mesh><extra>" + Repeat("<a/>", 5000000) + "</extra>")}};
       },
       "The scene cannot be read: it holds 5000"},
      {"2000000 nodes in a Collada <library_nodes>",
       [] {
         return std::vector<SceneFile>{{"bomb.dae", ColladaWithNodes(Repeat("<node/>", 2000000), "")}};
       },
       "The scene cannot be read: it holds 2000002 <node> elements, more than the "},
      // Below the limits: read as before.
      {"10000 glTF materials and nodes",
       [] {
         return std::vector<SceneFile>{{"many.gltf", R"({"asset":{"version":"2.0"},"materials":[)" +
                                                         Repeat("{}", 10000, ",") + R"(],"nodes":[)" +
                                                         Repeat("{}", 10000, ",") + "]}"}};
       },
       ""},
      {"10000 materials in an OBJ's library",
       [] {
         return std::vector<SceneFile>{{"many.obj", "mtllib many.mtl\n" + kTriangle + "usemtl m0\nf 1 2 3\n"},
                                       {"many.mtl", Materials(10000)}};
       },
       ""},
  };
}

std::size_t Bytes(const std::vector<SceneFile>& files) {
  std::size_t bytes = 0;
  for (const SceneFile& file : files) bytes += file.bytes.size();
  return bytes;
}

TEST(CountBombsRegressionTest, RefusedOrReadWithinMemory) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::vector<SceneFile> files = c.files();
    const std::string& first = files.front().name;
    const bool viaAssimp = first.ends_with(".fbx") || first.ends_with(".dae");
    if (viaAssimp && !AssimpScenesRead()) continue;  // refused as a format the build does not read
    const std::string path = WriteSceneFiles(dir.path(), files);
    const std::string refusal = c.refusal;
    EXPECT_TRUE(WithinMemory(MemoryBoundFor(Bytes(files)), [&] {
      RecordingHost host;
      RunContext run(host);
      const bool read = OpenAndFetchEveryMesh(run, path);
      return refusal.empty() ? read : !read && host.log.find(refusal) != std::string::npos;
    }));
  }
}

}  // namespace
}  // namespace brix
