#include "examples/example_scenes.h"

#include <filesystem>
#include <fstream>

#include "tests/support/scene_builder.h"

namespace brix::examples {
namespace {

using namespace brix::test;

// A box given in the engine's frame (y up, as the output files are): a
// scene is z up, so it holds the box as (x, -z, y).
MeshSpec Box(const std::string& name, Vector3 lo, Vector3 hi, const std::string& material = "") {
  MeshSpec mesh = BoxMesh(name, {lo.x, -hi.z, lo.y}, {hi.x, -lo.z, hi.y});
  if (!material.empty()) {
    std::vector<std::uint16_t> faces;
    for (std::uint16_t i = 0; i < mesh.faces.size(); ++i) faces.push_back(i);
    mesh.groups = {{material, faces}};
  }
  return mesh;
}

// figure: a body with a head and two arms, the markers of the three joint
// origins, and the hierarchy of the keyframer; JointInfo.txt names two of
// the joints.
SceneBuilder Figure() {
  SceneBuilder scene;
  scene.Mesh(Box("body", {-10, 0, -5}, {10, 40, 5}))
      .Mesh(Box("head", {-6, 40, -6}, {6, 52, 6}))
      .Mesh(Box("arm_l", {10, 26, -3}, {34, 32, 3}))
      .Mesh(Box("arm_r", {-34, 26, -3}, {-10, 32, 3}))
      .Mesh(Box("_head", {-1, 40, -1}, {1, 41, 1}))
      .Mesh(Box("_arm_l", {10, 28, -1}, {11, 30, 1}))
      .Mesh(Box("_arm_r", {-11, 28, -1}, {-10, 30, 1}))
      .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "head", 0, 1, ""})
      .Node({chunk::kObjectNode, "arm_l", 0, 2, ""})
      .Node({chunk::kObjectNode, "arm_r", 0, 3, ""});
  return scene;
}

const char kJointInfo[] =
    "body, head, Neck, +, +, +, -30, 30, -70, 70, -20, 20\r\n"
    "body, arm_l, LeftShoulder, +, -, +, 0, 160, -90, 90, -40, 120\r\n";

// chair: its box, a seat, a back and four legs, painted by their
// materials, and the surface one sits on (from the front).
SceneBuilder Chair() {
  SceneBuilder scene;
  scene.Material({"wood", std::array<std::uint8_t, 3>{150, 100, 50}, std::nullopt, std::nullopt})
      .Material({"cushion", std::array<std::uint8_t, 3>{180, 30, 30}, std::nullopt, std::nullopt})
      .Mesh(Box("BBOX", {0, 0, 0}, {50, 100, 50}))
      .Mesh(Box("1seat", {0, 45, 0}, {50, 50, 50}, "cushion"))
      .Mesh(Box("2back", {0, 50, 45}, {50, 100, 50}, "wood"));
  const float legs[4][2] = {{0, 0}, {45, 0}, {0, 45}, {45, 45}};
  for (int i = 0; i < 4; ++i)
    scene.Mesh(
        Box(std::to_string(3 + i) + "leg", {legs[i][0], 0, legs[i][1]}, {legs[i][0] + 5, 45, legs[i][1] + 5}, "wood"));
  scene.Mesh(Box("SIT_F", {0, 50, 0}, {50, 51, 45}));
  return scene;
}

// A side of a building: four corners in the scene's frame.
MeshSpec Side(const std::string& name, std::array<Vector3, 4> corners) { return QuadMesh(name, corners); }

// house: one room of 10 by 10 with walls 3 high, a door in its front wall,
// a table in the room and a chimney on the building.
SceneBuilder House() {
  SceneBuilder scene;
  scene.Mesh(Side("E1front", {{{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}}}))
      .Mesh(Side("E1right", {{{10, 0, 0}, {10, 10, 0}, {10, 10, 3}, {10, 0, 3}}}))
      .Mesh(Side("E1back", {{{10, 10, 0}, {0, 10, 0}, {0, 10, 3}, {10, 10, 3}}}))
      .Mesh(Side("E1left", {{{0, 10, 0}, {0, 0, 0}, {0, 0, 3}, {0, 10, 3}}}))
      .Mesh(Side("I1floor", {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}}))
      .Mesh(Side("P1door", {{{4, 0, 0}, {6, 0, 0}, {6, 0, 2}, {4, 0, 2}}}))
      .Mesh(BoxMesh("O1_table", {4, 4, 0}, {6, 6, 1}))
      .Mesh(BoxMesh("O_chimney", {8, 8, 3}, {9, 9, 5}));
  return scene;
}

// face: a base mesh and its muscle poses, one beside it and one below it.
// Every pose moves vertices of the base; none adds or removes one.
SceneBuilder Face(float mouth, float brow) {
  MeshSpec mesh = BoxMesh("face", {-10, -10, 0}, {10, 10, 24});
  // Corner points 0 to 3 are the chin, 4 to 7 the brow (BoxMesh's order).
  for (int i = 0; i < 4; ++i) mesh.points[std::size_t(i)].z += mouth;
  for (int i = 4; i < 8; ++i) mesh.points[std::size_t(i)].z += brow;
  SceneBuilder scene;
  scene.Mesh(mesh);
  return scene;
}

}  // namespace

std::vector<ExampleScene> ExampleScenes() {
  return {
      {"figure/figure", Figure()}, {"chair/chair", Chair()},      {"house/house", House()},
      {"face/face", Face(0, 0)},   {"face/smile", Face(1.5f, 0)}, {"face/poses/frown", Face(-1, -1.5f)},
  };
}

std::vector<ExampleFile> ExampleFiles() {
  std::vector<ExampleFile> files;
  for (const ExampleScene& example : ExampleScenes()) {
    files.push_back({example.path + ".3ds", example.scene.Build()});
    if (example.path == "chair/chair") {
      const std::string directory = example.path.substr(0, example.path.find('/') + 1);
      for (const SceneFile& file : example.scene.BuildAs(SceneForm::Gltf, "chair"))
        files.push_back({directory + file.name, file.bytes});
    }
    if (example.path == "figure/figure") files.push_back({"figure/JointInfo.txt", kJointInfo});
  }
  return files;
}

bool WriteExampleFiles(const std::string& directory) {
  for (const ExampleFile& file : ExampleFiles()) {
    const std::filesystem::path path = std::filesystem::path(directory) / file.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    if (!out.flush()) return false;
  }
  return true;
}

}  // namespace brix::examples
