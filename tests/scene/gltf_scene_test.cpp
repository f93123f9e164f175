// The glTF reader: node transforms and hierarchy, primitives, accessors,
// limits, and the files a scene may name.
#include "scene/gltf/gltf_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/recording_host.h"
#include "scene/decoded_backend.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"
#include "tests/support/platform_skips.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>

#include "tests/support/unprivileged.h"
#endif

namespace brix {
namespace {

using namespace test;
using nlohmann::json;

std::string Base64(const std::string& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// A glTF document built piece by piece, its one buffer a data URI.
struct Doc {
  json root = {{"asset", {{"version", "2.0"}}}};
  std::string bin;

  template <typename T>
  int Accessor(const std::vector<T>& values, int componentType, std::size_t count, const char* type,
               bool normalized = false) {
    while (bin.size() % 4) bin += '\0';
    const std::size_t offset = bin.size();
    bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    root["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    json a = {{"bufferView", root["bufferViews"].size() - 1},
              {"componentType", componentType},
              {"count", count},
              {"type", type}};
    if (normalized) a["normalized"] = true;
    root["accessors"].push_back(a);
    return int(root["accessors"].size()) - 1;
  }
  int Positions(const std::vector<float>& xyz) { return Accessor(xyz, 5126, xyz.size() / 3, "VEC3"); }
  int Indexes(const std::vector<std::uint16_t>& i) { return Accessor(i, 5123, i.size(), "SCALAR"); }

  int Mesh(const std::string& name, std::vector<json> primitives) {
    json mesh = {{"primitives", primitives}};
    if (!name.empty()) mesh["name"] = name;
    root["meshes"].push_back(mesh);
    return int(root["meshes"].size()) - 1;
  }
  int Node(json node) {
    root["nodes"].push_back(node);
    return int(root["nodes"].size()) - 1;
  }
  std::string Text(std::vector<int> roots) {
    json r = json::array();
    for (int n : roots) r.push_back(n);
    root["scenes"] = {{{"nodes", r}}};
    if (!bin.empty())
      root["buffers"] = {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
    return root.dump();
  }
};

json Triangles(int positions, int indexes = -1, int material = -1) {
  json p = {{"attributes", {{"POSITION", positions}}}};
  if (indexes >= 0) p["indices"] = indexes;
  if (material >= 0) p["material"] = material;
  return p;
}

const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

class GltfSceneTest : public ::testing::Test {
protected:
  OpenResult Read(const std::string& text, const std::string& name = "scene.gltf") {
    const std::string path = dir.File(name);
    WriteBytes(path, text);
    return WithReason(ReadGltfScene(run, path, text, false, scene), why);
  }
  // Mesh i as a fetch decodes it, with its problem.
  SourceMesh Fetch(std::size_t i, std::string& problem) {
    EXPECT_LT(i, scene.meshes.size());
    if (i >= scene.meshes.size()) return {};
    SourceMesh mesh = scene.meshes[i].mesh;
    problem = ReasonOf(scene.meshes[i].usable);
    if (problem.empty() && scene.decodeMesh) problem = ReasonOf(scene.decodeMesh(i, mesh));
    return mesh;
  }
  SourceMesh Mesh(std::size_t i) {
    std::string problem;
    SourceMesh mesh = Fetch(i, problem);
    EXPECT_EQ(problem, "");
    return mesh;
  }
  std::string Problem(std::size_t i) {
    std::string problem;
    Fetch(i, problem);
    return problem;
  }

  TempDir dir;
  RecordingHost host;
  RunContext run{host};
  DecodedScene scene;
  std::string why;
};

void ExpectNear(const Vector3& got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-5) << "y";
  EXPECT_NEAR(got.z, want.z, 1e-5) << "z";
}

TEST_F(GltfSceneTest, NestedTransformsGiveWorldPositionsInTheFrameOfA3ds) {
  Doc d;
  const int mesh = d.Mesh("tri", {Triangles(d.Positions(kTriangle))});
  // The child moves 1 along x; the parent turns 90 degrees about y (x goes
  // to -z) and scales by 2, then moves 10 up.
  const int child = d.Node({{"name", "Child"}, {"mesh", mesh}, {"translation", {1, 0, 0}}});
  const double s = std::sqrt(0.5);
  const int parent = d.Node({{"name", "Parent"},
                             {"children", {child}},
                             {"translation", {0, 10, 0}},
                             {"rotation", {0, s, 0, s}},
                             {"scale", {2, 2, 2}}});
  ASSERT_EQ(Read(d.Text({parent})), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 1u);
  const SourceMesh& m = Mesh(0);
  EXPECT_EQ(m.name, "Child");
  // glTF (x, y, z) -> world (2x' ...) -> 3DS (x, -z, y).
  ExpectNear(m.vertices[0], {0, 2, 10});  // local (0,0,0) -> (1,0,0) -> (0,10,-2)
  ExpectNear(m.vertices[1], {0, 4, 10});  // (1,0,0) -> (2,0,0) -> (0,10,-4)
  ExpectNear(m.vertices[2], {0, 2, 12});  // (0,1,0) -> (1,1,0) -> (0,12,-2)
  ASSERT_EQ(scene.nodes.size(), 2u);
  EXPECT_EQ(scene.nodes[0].name, "Parent");
  EXPECT_EQ(scene.nodes[1].parentName, "Parent");
}

TEST_F(GltfSceneTest, AMatrixTransformAndAMirroringOneThatKeepsTheFrontFaces) {
  Doc d;
  const int mesh = d.Mesh("tri", {Triangles(d.Positions(kTriangle))});
  const int moved =
      d.Node({{"name", "Moved"}, {"mesh", mesh}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}}});
  const int mirrored = d.Node({{"name", "Mirrored"}, {"mesh", mesh}, {"scale", {-1, 1, 1}}});
  ASSERT_EQ(Read(d.Text({moved, mirrored})), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 2u);
  EXPECT_EQ(Mesh(0).vertices[1], (Vector3{6, -7, 6}));
  EXPECT_EQ(Mesh(0).faces[0].indices[1], 1);
  EXPECT_EQ(Mesh(1).vertices[1], (Vector3{-1, 0, 0}));
  EXPECT_EQ(Mesh(1).faces[0].indices[0], 0);
  EXPECT_EQ(Mesh(1).faces[0].indices[1], 2);
  EXPECT_EQ(Mesh(1).faces[0].indices[2], 1);
}

TEST_F(GltfSceneTest, AMeshUsedByTwoNodesAndNamesFromMeshOrNode) {
  Doc d;
  const int shared = d.Mesh("Shared", {Triangles(d.Positions(kTriangle))});
  const int nameless = d.Mesh("", {Triangles(d.Positions(kTriangle))});
  const int a = d.Node({{"name", "Left"}, {"mesh", shared}, {"translation", {-5, 0, 0}}});
  const int b = d.Node({{"name", "Right"}, {"mesh", shared}, {"translation", {5, 0, 0}}});
  const int c = d.Node({{"mesh", shared}});
  const int e = d.Node({{"mesh", nameless}});
  // An unnamed group between a named parent and its child.
  const int grandchild = d.Node({{"name", "Deep"}, {"mesh", shared}});
  const int group = d.Node({{"children", {grandchild}}});
  const int top = d.Node({{"name", "Top"}, {"children", {group}}});
  ASSERT_EQ(Read(d.Text({a, b, c, e, top})), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 5u);
  EXPECT_EQ(Mesh(0).name, "Left");
  EXPECT_EQ(Mesh(0).vertices[1].x, -4);
  EXPECT_EQ(Mesh(1).name, "Right");
  EXPECT_EQ(Mesh(1).vertices[1].x, 6);
  EXPECT_EQ(Mesh(2).name, "Shared");
  EXPECT_EQ(Mesh(3).name, "scene");  // unnamed: the scene file's base name
  EXPECT_EQ(Mesh(4).name, "Deep");
  std::vector<std::pair<std::string, std::string>> nodes;
  for (const ObjectNode& n : scene.nodes) nodes.emplace_back(n.name, n.parentName);
  EXPECT_EQ(nodes, (std::vector<std::pair<std::string, std::string>>{
                       {"Left", ""}, {"Right", ""}, {"Shared", ""}, {"scene", ""}, {"Top", ""}, {"Deep", "Top"}}));
}

TEST_F(GltfSceneTest, PrimitivesMergeAndPointsAndLinesAreLeftOut) {
  Doc d;
  d.root["materials"] = {{{"name", "Red"}}, {{"name", "Blue"}}};
  const int first = d.Positions(kTriangle);
  const int second = d.Positions({0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1});
  json lines = Triangles(first, -1, 0);
  lines["mode"] = 1;
  const int mesh =
      d.Mesh("Parts", {lines, Triangles(second, d.Indexes({0, 1, 2, 2, 1, 3}), 1), Triangles(first, -1, 0)});
  ASSERT_EQ(Read(d.Text({d.Node({{"mesh", mesh}})})), OpenResult::Ok) << why;
  EXPECT_EQ(NotesLog(scene.notes), "Mesh 'Parts': primitive 0 holds no triangle list and is left out\r\n");
  const SourceMesh& m = Mesh(0);
  EXPECT_EQ(m.materialName, "Blue");
  ASSERT_EQ(m.vertices.size(), 7u);
  EXPECT_EQ(m.vertices[3], (Vector3{1, -1, 1}));
  ASSERT_EQ(m.faces.size(), 3u);
  EXPECT_EQ(m.faces[1].indices[2], 3);
  EXPECT_EQ(m.faces[2].indices[0], 4);
  EXPECT_EQ(m.faces[2].indices[2], 6);
  EXPECT_TRUE(m.texCoords.empty());
}

TEST_F(GltfSceneTest, StripsAndFansBecomeTrianglesAsGltfDefinesThem) {
  using Faces = std::vector<std::array<int, 3>>;
  struct Case {
    const char* name;
    int mode;
    std::vector<std::uint16_t> indexes;  // none: the vertices in order
    bool mirrored;
    Faces faces;
  };
  const std::vector<Case> cases = {
      {"Strip", 5, {}, false, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
      {"IndexedStrip", 5, {4, 3, 2, 1, 0}, false, {{4, 3, 2}, {3, 1, 2}, {2, 1, 0}}},
      // Two equal indexes join two strips: their triangles stay, as a
      // list's triangles with equal corners do.
      {"JoinedStrip", 5, {0, 1, 2, 2, 3, 4}, false, {{0, 1, 2}, {1, 2, 2}, {2, 2, 3}, {2, 4, 3}}},
      {"MirroredStrip", 5, {0, 1, 2, 3}, true, {{0, 2, 1}, {1, 2, 3}}},
      {"Fan", 6, {}, false, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
      {"IndexedFan", 6, {2, 0, 1, 3}, false, {{0, 1, 2}, {1, 3, 2}}},
      {"ShortStrip", 5, {0, 1}, false, {}},
  };
  Doc d;
  const int positions = d.Positions({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0});
  std::vector<int> roots;
  for (const Case& c : cases) {
    json primitive = Triangles(positions, c.indexes.empty() ? -1 : d.Indexes(c.indexes));
    primitive["mode"] = c.mode;
    json node = {{"mesh", d.Mesh(c.name, {primitive})}};
    if (c.mirrored) node["scale"] = {-1, 1, 1};
    roots.push_back(d.Node(node));
  }
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  EXPECT_EQ(NotesLog(scene.notes), "");
  ASSERT_EQ(scene.meshes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SourceMesh m = Mesh(i);
    Faces faces;
    for (const SourceFace& f : m.faces) faces.push_back({f.indices[0], f.indices[1], f.indices[2]});
    EXPECT_EQ(faces, cases[i].faces) << cases[i].name;
  }
}

// A primitive of three vertices bound to joints: JOINTS_0 and WEIGHTS_0,
// and a second set when joints1 is given.
json Skinned(Doc& d, int positions, const std::vector<std::uint8_t>& joints0, const std::vector<float>& weights0,
             const std::vector<std::uint8_t>& joints1 = {}, const std::vector<float>& weights1 = {}) {
  json p = Triangles(positions);
  p["attributes"]["JOINTS_0"] = d.Accessor(joints0, 5121, joints0.size() / 4, "VEC4");
  p["attributes"]["WEIGHTS_0"] = d.Accessor(weights0, 5126, weights0.size() / 4, "VEC4");
  if (!joints1.empty()) {
    p["attributes"]["JOINTS_1"] = d.Accessor(joints1, 5121, joints1.size() / 4, "VEC4");
    p["attributes"]["WEIGHTS_1"] = d.Accessor(weights1, 5126, weights1.size() / 4, "VEC4");
  }
  return p;
}

TEST_F(GltfSceneTest, ASkinnedMeshIsPlacedInItsBindPoseNotByItsNode) {
  Doc d;
  // Joint 0 stands at (10, 0, 0), joint 1 below it at (10, 5, 0); joint
  // 1's inverse bind matrix scales by 2, joint 0 has the identity.
  const int joint1 = d.Node({{"name", "Joint1"}, {"translation", {0, 5, 0}}});
  const int joint0 = d.Node({{"name", "Joint0"}, {"translation", {10, 0, 0}}, {"children", {joint1}}});
  const int bind = d.Accessor(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                                 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1},
                              5126, 2, "MAT4");
  const int mirror = d.Accessor(std::vector<float>{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 5126, 1, "MAT4");
  d.root["skins"] = {{{"joints", {joint0, joint1}}, {"inverseBindMatrices", bind}},
                     {{"joints", {joint0}}, {"inverseBindMatrices", mirror}}};
  // Vertex 0 follows joint 0, vertex 1 joint 1, vertex 2 both alike over
  // two sets, its weights summing to 0.5. A primitive without joints
  // keeps to the node.
  const int tri = d.Positions(kTriangle);
  const json body = Skinned(d, tri, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 0.25f, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0});
  const int mesh = d.Mesh("Body", {body, Triangles(tri)});
  const int skinned = d.Node(
      {{"name", "Skinned"}, {"mesh", mesh}, {"skin", 0}, {"translation", {100, 0, 0}}, {"rotation", {0, 1, 0, 0}}});
  const int parent = d.Node({{"name", "Rig"}, {"scale", {0.34, 0.34, 0.34}}, {"children", {skinned}}});
  // A skin that mirrors: the triangle keeps its front.
  const std::vector<std::uint8_t> first(12, 0);
  const json turn = Skinned(d, tri, first, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  const int mirrored = d.Node({{"name", "Mirrored"}, {"mesh", d.Mesh("", {turn})}, {"skin", 1}});
  ASSERT_EQ(Read(d.Text({parent, joint0, mirrored})), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 2u);
  const SourceMesh m = Mesh(0);
  ASSERT_EQ(m.vertices.size(), 6u);
  // glTF (x, y, z) -> 3DS (x, -z, y).
  EXPECT_EQ(m.vertices[0], (Vector3{10, 0, 0}));  // (0,0,0) + (10,0,0)
  EXPECT_EQ(m.vertices[1], (Vector3{12, 0, 5}));  // 2 (1,0,0) + (10,5,0)
  EXPECT_EQ(m.vertices[2], (Vector3{10, 0, 4}));  // halfway between (10,1,0) and 2 (0,1,0) + (10,5,0)
  ExpectNear(m.vertices[4], {33.66f, 0, 0});      // 0.34 (100 - 1, 0, 0): the node's own place
  ASSERT_EQ(m.faces.size(), 2u);
  EXPECT_EQ(m.faces[0].indices[1], 1);
  const SourceMesh turned = Mesh(1);
  EXPECT_EQ(turned.vertices[1], (Vector3{9, 0, 0}));
  EXPECT_EQ(turned.faces[0].indices[1], 2);
  EXPECT_EQ(turned.faces[0].indices[2], 1);
}

TEST_F(GltfSceneTest, SkinnedVerticesWithoutWeightsStayWhereTheirNodePlacesThem) {
  Doc d;
  const int joint = d.Node({{"name", "Joint"}, {"translation", {10, 0, 0}}});
  d.root["skins"] = {{{"joints", {joint}}}};
  const int tri = d.Positions(kTriangle);
  // Vertex 0 follows the joint, vertex 1 too by its second set alone;
  // vertex 2 and the second primitive have no weight.
  const json body = Skinned(d, tri, std::vector<std::uint8_t>(12, 0), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                            std::vector<std::uint8_t>(12, 0), {0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0});
  const json whole = Skinned(d, tri, std::vector<std::uint8_t>(12, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const int mesh = d.Mesh("Body", {body, whole});
  const int placed = d.Node({{"name", "Body"}, {"mesh", mesh}, {"skin", 0}, {"translation", {100, 0, 0}}});
  // The same mesh placed again, and once without a skin: its joints play
  // no part there.
  const int again = d.Node({{"name", "Again"}, {"mesh", mesh}, {"skin", 0}, {"scale", {2, 2, 2}}});
  const int plain = d.Node({{"name", "Plain"}, {"mesh", mesh}});
  ASSERT_EQ(Read(d.Text({joint, placed, again, plain})), OpenResult::Ok) << why;
  EXPECT_EQ(NotesLog(scene.notes),
            "Mesh 'Body' has 4 vertices without skin weights: they stay where its node places them\r\n"
            "Mesh 'Again' has 4 vertices without skin weights: they stay where its node places them\r\n");
  ASSERT_EQ(scene.meshes.size(), 3u);
  struct Case {
    std::size_t mesh;
    std::vector<Vector3> vertices;
  };
  const std::vector<Case> cases = {
      {0, {{10, 0, 0}, {11, 0, 0}, {100, 0, 1}, {100, 0, 0}, {101, 0, 0}, {100, 0, 1}}},
      {1, {{10, 0, 0}, {11, 0, 0}, {0, 0, 2}, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}}},
      {2, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
  };
  for (const Case& c : cases) {
    const SourceMesh m = Mesh(c.mesh);
    EXPECT_EQ(m.vertices, c.vertices) << c.mesh;
    EXPECT_EQ(m.faces.size(), 2u) << c.mesh;
  }
}

TEST_F(GltfSceneTest, SkinsThatCannotPlaceTheirVerticesMakeTheMeshMalformed) {
  Doc d;
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const int joint = d.Node({{"name", "Joint"}});
  const int oneMatrix = d.Accessor(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 5126, 1, "MAT4");
  d.root["skins"] = {{{"joints", {joint}}},
                     {{"joints", {joint, 99}}},
                     {{"joints", {joint, joint}}, {"inverseBindMatrices", oneMatrix}}};
  const int tri = d.Positions(kTriangle);
  const std::vector<float> whole = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  json floatJoints = Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, whole);
  floatJoints["attributes"]["JOINTS_0"] = d.Accessor(std::vector<float>(12, 0.0f), 5126, 3, "VEC4");
  struct Case {
    json primitive;
    int skin;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {Skinned(d, tri, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, whole), 0, "vertex 1 uses joint 1 of 1"},
      {Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0}), 0,
       "vertex 1 has a joint weight that is negative or no number"},
      {Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, kInfinity, 0, 0}), 0,
       "vertex 2 has a joint weight that is negative or no number"},
      {Skinned(d, tri, {0, 0, 0, 0}, {1, 0, 0, 0}), 0, "primitive joints are not one per vertex"},
      {floatJoints, 0,
       "accessor " + std::to_string(int(floatJoints["attributes"]["JOINTS_0"])) + " holds no joint indexes"},
      {Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, whole), 1, "skin 1 names node 99, which does not exist"},
      {Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, whole), 2,
       "skin 2 has fewer inverse bind matrices than joints"},
      {Skinned(d, tri, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, whole), 7, "skin 7 does not exist"},
  };
  std::vector<int> roots = {joint};
  for (const Case& c : cases) roots.push_back(d.Node({{"mesh", d.Mesh("", {c.primitive})}, {"skin", c.skin}}));
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Problem(i), cases[i].problem) << i;
}

TEST_F(GltfSceneTest, SparseAccessorsAndNormalisedTextureCoordinates) {
  Doc d;
  const int positions = d.Positions(kTriangle);
  // Vertex 2 moved to (0, 5, 0) by a sparse substitution.
  const int sparseIndexes = d.Accessor(std::vector<std::uint8_t>{2, 0, 0, 0}, 5121, 1, "SCALAR");
  const int sparseValues = d.Positions({0, 5, 0});
  d.root["accessors"][positions]["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", d.root["accessors"][sparseIndexes]["bufferView"]}, {"componentType", 5121}}},
      {"values", {{"bufferView", d.root["accessors"][sparseValues]["bufferView"]}}}};
  const int uvs = d.Accessor(std::vector<std::uint16_t>{0, 65535, 65535, 0, 16384, 49152}, 5123, 3, "VEC2", true);
  json primitive = Triangles(positions);
  primitive["attributes"]["TEXCOORD_0"] = uvs;
  // A sparse accessor without a buffer view: zeros but for its substitutions.
  const int zeros = int(d.root["accessors"].size());
  d.root["accessors"].push_back(
      {{"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"sparse", d.root["accessors"][positions]["sparse"]}});
  const int mesh = d.Mesh("Sparse", {primitive, Triangles(zeros)});
  ASSERT_EQ(Read(d.Text({d.Node({{"mesh", mesh}})})), OpenResult::Ok) << why;
  const SourceMesh& m = Mesh(0);
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.vertices[2], (Vector3{0, 0, 5}));
  EXPECT_EQ(m.vertices[4], (Vector3{0, 0, 0}));
  EXPECT_EQ(m.vertices[5], (Vector3{0, 0, 5}));
  ASSERT_EQ(m.texCoords.size(), 6u);
  EXPECT_EQ(m.texCoords[0].u, 0.0f);
  EXPECT_EQ(m.texCoords[0].v, 0.0f);  // 1 - 1
  EXPECT_EQ(m.texCoords[1].u, 1.0f);
  EXPECT_EQ(m.texCoords[1].v, 1.0f);
  EXPECT_NEAR(m.texCoords[2].u, 0.25f, 1e-4);
  EXPECT_NEAR(m.texCoords[2].v, 0.25f, 1e-4);
  // The second primitive has no texture coordinates: (0, 0) as glTF counts.
  EXPECT_EQ(m.texCoords[3].v, 1.0f);
}

TEST_F(GltfSceneTest, MaterialsTakeTheBaseColourAndTheTexturesImageName) {
  Doc d;
  d.root["images"] = {{{"uri", "maps/oak%20light.png"}}, {{"uri", "data:image/png;base64,AAAA"}}};
  d.root["textures"] = {{{"source", 0}}, {{"source", 1}}};
  d.root["materials"] = {
      {{"name", "Oak"},
       {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 2.0, -1, 1}}, {"baseColorTexture", {{"index", 0}}}}}},
      {{"name", "White"}},
      {{"name", "Embedded"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 1}}}}}}};
  ASSERT_EQ(Read(d.Text({})), OpenResult::Ok) << why;
  ASSERT_EQ(scene.materials.size(), 3u);
  EXPECT_EQ(scene.materials[0].diffuse[0], 0.5f);
  EXPECT_EQ(scene.materials[0].diffuse[1], 1.0f);
  EXPECT_EQ(scene.materials[0].diffuse[2], 0.0f);
  EXPECT_EQ(scene.materials[0].textureMap, "maps/oak light.png");
  EXPECT_EQ(scene.materials[1].diffuse[2], 1.0f);  // glTF's default factor
  EXPECT_EQ(scene.materials[1].textureMap, "");
  EXPECT_EQ(scene.materials[2].textureMap, "");  // an embedded image has no file name
}

TEST_F(GltfSceneTest, MeshesBeyondWhatA3dsHoldsAreMalformed) {
  Doc d;
  const int tri = d.Positions(kTriangle);
  const int badIndex = d.Mesh("BadIndex", {Triangles(tri, d.Indexes({0, 1, 3}))});
  std::vector<float> many(3 * 65536, 0.0f);
  const int tooMany = d.Mesh("Many", {Triangles(d.Positions(many), d.Indexes({0, 1, 2}))});
  const int longName = d.Mesh(std::string(64, 'n'), {Triangles(tri)});
  const int sound = d.Mesh(std::string(63, 's'), {Triangles(tri)});
  const int noPositions = d.Mesh("NoPositions", {json{{"attributes", json::object()}}});
  const int pastBuffer = int(d.root["accessors"].size());
  d.root["accessors"].push_back(
      {{"bufferView", 0}, {"byteOffset", 4}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}});
  const int past = d.Mesh("Past", {Triangles(pastBuffer)});
  std::vector<int> roots;
  for (int m : {badIndex, tooMany, longName, sound, noPositions, past}) roots.push_back(d.Node({{"mesh", m}}));
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 6u);
  EXPECT_EQ(Problem(0), "face 0 uses vertex 3 of 3");
  EXPECT_EQ(Problem(1), "it has 65536 vertices, more than 65535");
  EXPECT_EQ(Problem(2), "");  // its name cut (mesh_names_test.cpp)
  std::string problem;
  EXPECT_EQ(Fetch(2, problem).name, std::string(63, 'n'));
  EXPECT_EQ(Problem(3), "");
  EXPECT_EQ(Problem(4), "primitive 0 has no positions");
  EXPECT_EQ(Problem(5), "accessor " + std::to_string(pastBuffer) + " reaches past its buffer");
}

TEST_F(GltfSceneTest, MeshAndMaterialNamesLongerThan63BytesAreCutAndMadeUnique) {
  Doc d;
  const int tri = d.Positions(kTriangle);
  const std::string wood = "Wood_" + std::string(58, 'w') + "_Varnished", pine = wood.substr(0, 63) + "_Pine";
  const std::string taken = wood.substr(0, 61) + ".1";  // the first suffix, an author's name already
  d.root["materials"] = {{{"name", wood}}, {{"name", pine}}, {{"name", taken}}};
  const std::string body = "Body_" + std::string(70, 'b'), left = body.substr(0, 63) + "_Left";
  const std::string accented = std::string(62, 'a') + "\xC3\xA9" + "_Node";  // "é" at bytes 62 and 63
  std::vector<int> roots;
  roots.push_back(d.Node({{"mesh", d.Mesh(body, {Triangles(tri, -1, 0)})}}));
  roots.push_back(d.Node({{"mesh", d.Mesh(left, {Triangles(tri, -1, 1)})}}));
  roots.push_back(d.Node({{"name", accented}, {"mesh", d.Mesh("Short", {Triangles(tri, -1, 2)})}}));
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  const std::string body63 = body.substr(0, 63), body61 = body.substr(0, 61);
  EXPECT_EQ(NotesLog(scene.notes), "Mesh '" + body + "' is named '" + body63 + "'\r\nMesh '" + left + "' is named '" +
                                       body61 + ".1'\r\nMesh '" + accented + "' is named '" + std::string(62, 'a') +
                                       "'\r\nMaterial '" + wood + "' is named '" + wood.substr(0, 63) +
                                       "'\r\nMaterial '" + pine + "' is named '" + wood.substr(0, 61) + ".2'\r\n");
  ASSERT_EQ(scene.materials.size(), 3u);
  EXPECT_EQ(scene.materials[1].name, wood.substr(0, 61) + ".2");
  EXPECT_EQ(scene.materials[2].name, taken);

  // Each mesh, fetched, names its own material by the name it is given.
  const ScenePtr view = SceneOfDecoded(dir.File("scene.gltf"), scene);
  const std::string given[] = {wood.substr(0, 63), wood.substr(0, 61) + ".2", taken};
  for (int i = 0; i < 3; ++i) {
    SourceMeshPtr mesh;
    ASSERT_TRUE(GetMesh(*view, i, mesh));
    EXPECT_EQ(mesh->materialName, given[i]);
    SourceMaterialPtr material;
    EXPECT_EQ(FetchMaterial(*view, mesh->materialName, material), FetchResult::Ok);
  }
}

TEST_F(GltfSceneTest, AMeshPlacedByManyNodesIsDecodedOnlyWhenFetched) {
  // Decoding every placement at opening would take 20000 x 60000 vertices.
  Doc d;
  std::vector<float> grid;
  for (int i = 0; i < 60000; ++i) grid.insert(grid.end(), {float(i % 300), float(i / 300), 0});
  const int mesh = d.Mesh("Grid", {Triangles(d.Positions(grid), d.Indexes({0, 1, 300}))});
  std::vector<int> roots;
  for (int i = 0; i < 20000; ++i) roots.push_back(d.Node({{"mesh", mesh}, {"translation", {i, 0, 0}}}));
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 20000u);
  const SourceMesh last = Mesh(19999);
  ASSERT_EQ(last.vertices.size(), 60000u);
  EXPECT_EQ(last.vertices[1], (Vector3{20000, 0, 0}));
}

// Whether a mesh is read depends on what it costs alone, not on how many
// nodes place it or how many threads fetch them at once: a mesh whose skin
// decodes to more than a share of the scene's budget and less than all of
// it is read by every placement, fetched all at once; one that needs more
// than all of it is refused.
TEST_F(GltfSceneTest, AMeshIsReadOrRefusedWhateverPlacesAndFetchesIt) {
  Doc d;
  const int joint = d.Node({{"name", "Joint"}});
  // Inverse bind matrices without a buffer view (zeros): 150000 cost 19 MB
  // as doubles, 450000 cost 58 MB; the scene's files hold 0.5 MB.
  d.root["accessors"] = json::array();
  d.root["accessors"].push_back({{"componentType", 5126}, {"count", 150000}, {"type", "MAT4"}});
  d.root["accessors"].push_back({{"componentType", 5126}, {"count", 450000}, {"type", "MAT4"}});
  d.root["skins"] = {{{"joints", {joint}}, {"inverseBindMatrices", 0}}, {{"joints", {joint}}, {"inverseBindMatrices", 1}}};
  const int tri = d.Positions(kTriangle);
  const json body = Skinned(d, tri, std::vector<std::uint8_t>(12, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  const int mesh = d.Mesh("Body", {body});
  std::vector<int> roots{joint};
  for (int i = 0; i < 8; ++i) roots.push_back(d.Node({{"mesh", mesh}, {"skin", 0}}));
  roots.push_back(d.Node({{"name", "Costly"}, {"mesh", mesh}, {"skin", 1}}));
  d.bin.resize(d.bin.size() + 200000, '\0');
  ASSERT_EQ(Read(d.Text(roots)), OpenResult::Ok) << why;
  ASSERT_EQ(scene.meshes.size(), 9u);
  std::vector<SourceMesh> meshes(9);
  std::vector<std::string> problems(9);
  std::vector<std::thread> fetches;
  for (std::size_t i = 0; i < 9; ++i)
    fetches.emplace_back([&, i] {
      meshes[i] = scene.meshes[i].mesh;
      problems[i] = ReasonOf(scene.decodeMesh(i, meshes[i]));
    });
  for (std::thread& fetch : fetches) fetch.join();
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(problems[i], "") << i;
    EXPECT_EQ(meshes[i].vertices.size(), 3u) << i;
  }
  EXPECT_EQ(problems[8], "accessor 1 decodes to more bytes than the scene's files allow");
}

TEST_F(GltfSceneTest, MoreTrianglesThanFourPerVertexAreMalformedBeforeTheyAreRead) {
  Doc d;
  const int tri = d.Positions(kTriangle);
  const int many = int(d.root["accessors"].size());
  // Far more indexes than the buffer holds: refused by their count alone.
  d.root["accessors"].push_back(
      {{"bufferView", 0}, {"componentType", 5123}, {"count", 3 * 262141}, {"type", "SCALAR"}});
  const int mesh = d.Mesh("Dense", {Triangles(tri, many)});
  // A strip makes a triangle of every index but its first two.
  const int strip = int(d.root["accessors"].size());
  d.root["accessors"].push_back({{"bufferView", 0}, {"componentType", 5123}, {"count", 262143}, {"type", "SCALAR"}});
  json stripped = Triangles(tri, strip);
  stripped["mode"] = 5;
  const int denseStrip = d.Mesh("DenseStrip", {stripped});
  ASSERT_EQ(Read(d.Text({d.Node({{"mesh", mesh}}), d.Node({{"mesh", denseStrip}})})), OpenResult::Ok) << why;
  EXPECT_EQ(Problem(0), "it has 262141 triangles, more than 262140");
  EXPECT_EQ(Problem(1), "it has 262141 triangles, more than 262140");
}

// Buffers are read in their order, and the first that fails is named,
// whether Brix or tinygltf would read it.
TEST_F(GltfSceneTest, TheFirstBufferThatFailsIsNamed) {
  const std::string triangle(reinterpret_cast<const char*>(kTriangle.data()), 36);
  WriteBytes(dir.File("tri.bin"), triangle);
  WriteBytes(dir.File("short.bin"), triangle.substr(0, 20));
  const std::string bad = "data:application/octet-stream;base64,!!";
  auto document = [](const std::string& first, const std::string& second) {
    return json{{"asset", {{"version", "2.0"}}},
                {"buffers", {{{"uri", first}, {"byteLength", 36}}, {{"uri", second}, {"byteLength", 36}}}},
                {"bufferViews", {{{"buffer", 1}, {"byteLength", 36}}}},
                {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
                {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
                {"nodes", {{{"mesh", 0}}}},
                {"scenes", {{{"nodes", {0}}}}}}
        .dump();
  };
  struct Case {
    std::string first, second, why;
  } cases[] = {
      {"tri.bin", "tri.bin", ""},
      {"tri.bin", "short.bin", "buffer 1 'short.bin' does not hold the bytes its byteLength says"},
      {"short.bin", "missing.bin", "buffer 0 'short.bin' does not hold the bytes its byteLength says"},
      {bad, "missing.bin", "buffer 0's data URI cannot be decoded"},
      {"tri.bin", bad, "buffer 1's data URI cannot be decoded"},
      {"missing.bin", bad, "buffer 0 'missing.bin' is missing or cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.second);
    EXPECT_EQ(Read(document(c.first, c.second)), c.why.empty() ? OpenResult::Ok : OpenResult::ReadFailed);
    EXPECT_EQ(why, c.why);
  }
  ASSERT_EQ(Read(document("tri.bin", "tri.bin")), OpenResult::Ok) << why;
  EXPECT_EQ(Mesh(0).vertices.size(), 3u);
}

#ifndef _WIN32
// A buffer file that the system will not open is named with the system's
// reason: no file handle left, no permission.
TEST_F(GltfSceneTest, ABufferThatCannotBeOpenedGivesTheSystemsReason) {
  const std::string triangle(reinterpret_cast<const char*>(kTriangle.data()), 36);
  WriteBytes(dir.File("tri.bin"), triangle);
  const std::string text = json{{"asset", {{"version", "2.0"}}},
                                {"buffers", {{{"uri", "tri.bin"}, {"byteLength", 36}}}},
                                {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
                                {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
                                {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
                                {"nodes", {{{"mesh", 0}}}},
                                {"scenes", {{{"nodes", {0}}}}}}
                               .dump();
  const struct {
    const char* what;
    std::function<bool()> deny;  // in the child, before the scene is read
    std::string why;
  } cases[] = {
      {"no file handle left",
       [] {
         // Every handle the limit allows taken.
         rlimit few{64, 64};
         if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return false;
         while (::open("/dev/null", O_RDONLY) >= 0) {
         }
         return errno == EMFILE;
       },
       "buffer 0 'tri.bin' cannot be read: " + std::string(std::strerror(EMFILE))},
      {"no permission", [this] { return ::chmod(dir.File("tri.bin").c_str(), 0) == 0; },
       "buffer 0 'tri.bin' cannot be read: " + std::string(std::strerror(EACCES))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef BRIX_UNDER_ASAN
    // The sanitizers' checks need file handles of their own.
    if (std::string_view(c.what) == "no file handle left") continue;
#endif
    ExpectUnprivileged([&]() -> std::string {
      if (!c.deny()) return "cannot deny the file";
      DecodedScene read;
      std::string got;
      WithReason(ReadGltfScene(run, dir.File("scene.gltf"), text, false, read), got);
      return got == c.why ? std::string() : "the reason is '" + got + "'";
    });
  }
}
#endif

TEST_F(GltfSceneTest, BuffersOnlyFromTheScenesFolderAndImagesNamedOnly) {
  TempDir outside;
  WriteBytes(dir.File("tri.bin"), std::string(reinterpret_cast<const char*>(kTriangle.data()), 36));
  auto document = [](const std::string& bufferUri, const std::string& imageUri) {
    json root = {{"asset", {{"version", "2.0"}}},
                 {"buffers", {{{"uri", bufferUri}, {"byteLength", 36}}}},
                 {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
                 {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
                 {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
                 {"nodes", {{{"mesh", 0}}}},
                 {"scenes", {{{"nodes", {0}}}}}};
    if (!imageUri.empty()) {
      root["images"] = {{{"uri", imageUri}}};
      root["textures"] = {{{"source", 0}}};
      root["materials"] = {{{"name", "M"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    }
    return root.dump();
  };
  ASSERT_EQ(Read(document("tri.bin", "tex.png")), OpenResult::Ok) << why;
  EXPECT_EQ(scene.meshes.size(), 1u);
  // The same buffer one folder down.
  std::filesystem::create_directory(dir.File("sub"));
  WriteBytes(dir.File("sub/tri.bin"), ReadBytes(dir.File("tri.bin")));
  EXPECT_EQ(Read(document("sub/tri.bin", "sub/./tex.png")), OpenResult::Ok) << why;
  WriteBytes(outside.File("tri.bin"), ReadBytes(dir.File("tri.bin")));

  struct Case {
    std::string buffer, image, why;
  } cases[] = {
      {"missing.bin", "", "buffer 0 'missing.bin' is missing or cannot be read"},
      {"sub", "", "buffer 0 'sub' is missing or cannot be read"},
      {"../" + std::filesystem::path(outside.path()).parent_path().filename().string() + "/tri.bin", "",
       "'../" + std::filesystem::path(outside.path()).parent_path().filename().string() +
           "/tri.bin' is not in the scene's folder"},
      {"%2E%2E/tri.bin", "", "'../tri.bin' is not in the scene's folder"},
      {outside.File("tri.bin"), "", "'" + outside.File("tri.bin") + "' is not in the scene's folder"},
      {"file:///etc/passwd", "", "'file:///etc/passwd' is not in the scene's folder"},
      {"sub\\..\\..\\tri.bin", "", "'sub\\..\\..\\tri.bin' is not in the scene's folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer + " " + c.image);
    EXPECT_EQ(Read(document(c.buffer, c.image)), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.why);
  }

  // An image named outside the folder is never read: its texture map is its
  // file name alone.
  const std::pair<std::string, std::string> images[] = {
      {"sub/./tex.png", "sub/./tex.png"},
      {"../textures/tex.png", "tex.png"},
      {"http://example.com/maps/tex%20a.png?v=2#top", "tex a.png"},
      {"/tmp/tex.png", "tex.png"},
      {"a/%2e%2e/%2e%2e/tex.png", "tex.png"},
      {"..\\tex.png", "tex.png"},
      {"C:tex.png", "tex.png"},
  };
  for (const auto& [uri, map] : images) {
    SCOPED_TRACE(uri);
    ASSERT_EQ(Read(document("tri.bin", uri)), OpenResult::Ok) << why;
    ASSERT_EQ(scene.materials.size(), 1u);
    EXPECT_EQ(scene.materials[0].textureMap, map);
  }
}

TEST_F(GltfSceneTest, BufferLinksMayNotLeadOutOfTheScenesFolder) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  namespace fs = std::filesystem;
  TempDir outside;
  const std::string triangle(reinterpret_cast<const char*>(kTriangle.data()), 36);
  WriteBytes(dir.File("tri.bin"), triangle);
  WriteBytes(outside.File("tri.bin"), triangle);
  fs::create_directory(dir.File("sub"));
  const std::string outsideName = fs::path(outside.path()).parent_path().filename().string();
  fs::create_symlink("tri.bin", dir.File("inside.bin"));
  fs::create_symlink("../tri.bin", dir.File("sub/up.bin"));
  fs::create_symlink("sub/up.bin", dir.File("nested.bin"));
  fs::create_symlink(outside.File("tri.bin"), dir.File("link.bin"));
  fs::create_symlink("../" + outsideName + "/tri.bin", dir.File("relative.bin"));
  fs::create_symlink(outside.path(), dir.File("outdir"));
  fs::create_symlink("../link.bin", dir.File("sub/escape.bin"));
  fs::create_symlink("sub/escape.bin", dir.File("nestedout.bin"));
  auto document = [](const std::string& uri) {
    return json{{"asset", {{"version", "2.0"}}},
                {"buffers", {{{"uri", uri}, {"byteLength", 36}}}},
                {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
                {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
                {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
                {"nodes", {{{"mesh", 0}}}},
                {"scenes", {{{"nodes", {0}}}}}}
        .dump();
  };
  const struct {
    std::string uri, why;  // why empty: read
  } cases[] = {
      {"inside.bin", ""},
      {"nested.bin", ""},
      {"link.bin", "buffer 0 'link.bin' leads outside the scene's folder"},
      {"relative.bin", "buffer 0 'relative.bin' leads outside the scene's folder"},
      {"outdir/tri.bin", "buffer 0 'outdir/tri.bin' leads outside the scene's folder"},
      {"nestedout.bin", "buffer 0 'nestedout.bin' leads outside the scene's folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(Read(document(c.uri)), c.why.empty() ? OpenResult::Ok : OpenResult::ReadFailed);
    EXPECT_EQ(why, c.why);
  }

  // A scene named through a link (as a build sandbox links its inputs): a
  // buffer may also lie in the folder the scene's link leads to.
  TempDir farm;
  fs::create_symlink(dir.File("scene.gltf"), farm.File("scene.gltf"));
  fs::create_symlink(dir.File("tri.bin"), farm.File("tri.bin"));
  fs::create_symlink(outside.File("tri.bin"), farm.File("link.bin"));
  const struct {
    std::string uri, why;
  } linked[] = {
      {"tri.bin", ""},
      {"link.bin", "buffer 0 'link.bin' leads outside the scene's folder"},
  };
  for (const auto& c : linked) {
    SCOPED_TRACE(c.uri);
    const std::string text = document(c.uri);
    WriteBytes(dir.File("scene.gltf"), text);
    EXPECT_EQ(WithReason(ReadGltfScene(run, farm.File("scene.gltf"), text, false, scene), why),
              c.why.empty() ? OpenResult::Ok : OpenResult::ReadFailed);
    EXPECT_EQ(why, c.why);
  }
}

TEST_F(GltfSceneTest, FilesThatAreNoSoundGltf) {
  struct Case {
    std::string text;
    std::string why;
  } cases[] = {
      {"", "it is empty"},
      {" \r\n", "it is empty"},
      {"{", "its JSON is malformed at byte 2"},
      {"{\"asset\":{\"version\":\"2.0\"},\"extras\":1e3082}", "its JSON holds a number too large for a double"},
      {"[1, 2]", "it is no glTF JSON (it does not start with \"{\")"},
      {"{\"asset\": {}}", "asset.version is missing"},
      {"{\"asset\":{\"version\":2}}", "asset.version is no text"},
      {"{\"asset\":{\"version\":\"two\"}}", "asset.version 'two' is no glTF version"},
      {"{\"asset\":{\"version\":\"3.0\"}}", "it is glTF 3.0, which Brix does not read: save it as glTF 2.0"},
      {"{\"meshes\":{\"box\":{}}}", "it is glTF 1.0, which Brix does not read: save it as glTF 2.0"},
      {"{\"asset\":{\"version\":1},\"meshes\":{\"box\":{}}}",
       "it is glTF 1.0, which Brix does not read: save it as glTF 2.0"},
      {"{\"asset\":{\"version\":\"2.0\"},\"extensionsRequired\":[\"KHR_materials_unlit\",\"KHR_texture_basisu\"]}",
       "it needs the glTF extension 'KHR_texture_basisu', which Brix does not read"},
      {"{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"children\":1}]}", "nodes[0].children is no array"},
      {"{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"translation\":[1,2]}]}",
       "nodes[0].translation is no list of 3 numbers"},
      {"{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{}]}", "meshes[0].primitives is missing"},
      {"{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":-1}}]}]}",
       "meshes[0].primitives[0].attributes.POSITION is no index"},
      {"{\"asset\":{\"version\":\"2.0\"},\"accessors\":[{\"bufferView\":0,\"count\":1}]}",
       "accessors[0].bufferView: buffer view 0 does not exist"},
      {"{\"asset\":{\"version\":\"2.0\"},\"textures\":[{\"source\":0}]}", "textures[0].source: image 0 does not exist"},
      {"{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":4,\"uri\":\"data:application/"
       "octet-stream;base64,!!\"}]}",
       "buffer 0's data URI cannot be decoded"},
      {"{\"asset\":{\"version\":\"2.0\"},\"cameras\":[1]}", "cameras[0] is no object"},
      {"{\"asset\":{\"version\":\"2.0\"},\"extras\":" + std::string(65, '[') + std::string(65, ']') + "}",
       "its JSON is nested deeper than 64 levels"},
      {"{\"asset\":{\"version\":\"2.0\"},\"scene\":3,\"scenes\":[{}]}", "scene: scene 3 does not exist"},
      {"{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"children\":[0]}]}",
       "node 0 is reached twice"},
      {"{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[7]}]}", "scenes[0].nodes[0]: node 7 does not exist"},
      {"{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":2}]}",
       "nodes[0].mesh: mesh 2 does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_EQ(Read(c.text), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(scene.meshes.empty());
  }
  // Deep, but within the bound, inside a string or as a deep string.
  EXPECT_EQ(Read("{\"asset\":{\"version\":\"2.0\"},\"extras\":{\"a\":\"" + std::string(100, '[') + "\"}}"),
            OpenResult::Ok)
      << why;
}

TEST_F(GltfSceneTest, EveryPrefixOfABinaryGltfFailsOrReads) {
  SceneBuilder b;
  b.Mesh(BoxMesh("Box", {0, 0, 0}, {1, 2, 3}));
  const std::string glb = b.BuildAs(SceneForm::Glb, "box").front().bytes;
  const std::string path = dir.File("box.glb");
  for (std::size_t size = 0; size < glb.size(); ++size) {
    const std::string prefix = glb.substr(0, size);
    EXPECT_EQ(WithReason(ReadGltfScene(run, path, prefix, true, scene), why), OpenResult::ReadFailed) << size;
  }
  ASSERT_EQ(WithReason(ReadGltfScene(run, path, glb, true, scene), why), OpenResult::Ok) << why;
  EXPECT_EQ(Mesh(0).vertices.size(), 8u);
}

}  // namespace
}  // namespace brix
