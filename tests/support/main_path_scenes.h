// A scene of each run kind that goes the main path and holds what the
// examples lack: texture coordinates, a texture map, a part off the box
// middle, several regions, region objects.
#pragma once

#include "tests/support/scene_builder.h"

namespace brix::test {

// A body and an arm with texture coordinates, the arm's joint origin
// marker, and the arm a child of the body.
inline SceneBuilder TexturedFigureScene() {
  MeshSpec arm = BoxMesh("arm", {2, -1, 3}, {6, 1, 4});
  for (std::size_t i = 0; i < arm.points.size(); ++i)
    arm.texCoords.push_back({0.125f * float(i), 0.9995f - 0.1f * float(i)});
  SceneBuilder scene;
  scene.Mesh(BoxMesh("body", {-2, -1, 0}, {2, 1, 4}))
      .Mesh(arm)
      .Mesh(TriangleMesh("_arm", {2, 0, 3.5f}, {3, 0, 3.5f}, {2, 1, 3.5f}))
      .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "arm", 0, 1, ""});
  return scene;
}

// A table without a box mesh: a top painted with a texture map and a leg.
inline SceneBuilder TableScene() {
  MeshSpec top = BoxMesh("1top", {0, 0, 90}, {200, 50, 100});
  top.groups = {{"oak", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  SceneBuilder scene;
  scene.Material({"oak", std::nullopt, std::nullopt, std::string("maps\\oak.bmp")})
      .Mesh(top)
      .Mesh(BoxMesh("2leg", {45, 20, 0}, {55, 30, 90}));
  return scene;
}

// Sides of the regions 12, 65535 and 0, an object of region 3 and one of
// the building.
inline SceneBuilder RegionsScene() {
  const std::array<Vector3, 4> square{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}};
  const std::array<Vector3, 4> high{{{0, 0, 20}, {10, 0, 20}, {10, 0, 30}, {0, 0, 30}}};
  SceneBuilder scene;
  scene.Mesh(QuadMesh("E12wall", square))
      .Mesh(QuadMesh("I12", high))
      .Mesh(QuadMesh("I-1", square))
      .Mesh(QuadMesh("P", high))
      .Mesh(BoxMesh("O3_chair", {1, 1, 0}, {2, 2, 1}))
      .Mesh(BoxMesh("O_lamp", {0, 4, 1}, {2, 6, 3}));
  return scene;
}

}  // namespace brix::test
