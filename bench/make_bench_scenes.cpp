// Writes the benchmark scenes into a directory, the same bytes on every run:
//   figure.3ds, figure_half.3ds   100 and 50 meshes of 19,881 vertices and
//                                 39,200 faces with texture vertices, the
//                                 parts joined by a keyframer chain
//   parts5000.3ds, parts10000.3ds 5,000 and 10,000 one-triangle parts
//   chair.3ds, chair_double.3ds   a box, a seat and 100 or 200 parts of
//                                 2,000 vertices
//   building.3ds, building_double.3ds
//                                 4,000 sides and 200 objects, and 8,000 and
//                                 400, in 20 and 40 regions
//   muscle64/face.3ds, muscle128/face.3ds
//                                 a base mesh of 20,000 vertices and 64 or
//                                 128 variants of it
//   jobs/scene1.3ds ... scene8.3ds
//                                 eight scenes of 15 figure meshes
//   grid20.{3ds,gltf,glb,obj}, grid40.{3ds,gltf,glb,obj}
//                                 20 and 40 parts of a 250 x 250 grid with
//                                 texture vertices, the same geometry in
//                                 each form (the .gltf with its .bin); the
//                                 .3ds holds each part as two meshes of
//                                 rows 0-124 and 124-249, since a 3DS face
//                                 array counts at most 65,535 faces
//   with --forms also figure.glb and figure.fbx (ASCII FBX 7.4): the
//   figure in the other forms, for comparing the readers
// Usage: make_bench_scenes DIR [--forms]
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/scene_builder.h"

namespace {

using namespace brix;
using namespace brix::test;

// A wavy grid of columns x rows points, two faces per cell.
MeshSpec Grid(const std::string& name, int columns, int rows, int seed, float phase = 0.0f) {
  MeshSpec m;
  m.name = name;
  m.points.reserve(std::size_t(columns) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float z = float((c * 7 + r * 13 + seed) % 17) * 0.1f + phase;
      m.points.push_back({float(c) + float(seed), float(r), z});
      m.texCoords.push_back({float(c) / float(columns - 1), float(r) / float(rows - 1)});
    }
  auto at = [columns](int row, int column) { return std::uint16_t(row * columns + column); };
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      m.faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1)});
      m.faces.push_back({at(r, c), at(r + 1, c + 1), at(r + 1, c)});
    }
  return m;
}

std::string Numbered(const char* stem, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%05d", stem, i);
  return text;
}

// Parts of a figure, each the child of the one before in the keyframer.
SceneBuilder FigureScene(int meshes, int side) {
  SceneBuilder b;
  for (int i = 0; i < meshes; ++i) b.Mesh(Grid(Numbered("part", i), side, side, i));
  for (int i = 0; i < meshes; ++i)
    b.Node({chunk::kObjectNode, Numbered("part", i), std::uint16_t(i == 0 ? 0xFFFF : i - 1), std::uint16_t(i), ""});
  return b;
}

std::string Figure(int meshes, int side) { return FigureScene(meshes, side).Build(); }

std::string SmallParts(int parts) {
  SceneBuilder b;
  b.WithoutKeyframer();
  for (int i = 0; i < parts; ++i) {
    const float x = float(i % 100), y = float(i / 100);
    b.Mesh(TriangleMesh(Numbered("p", i), {x, y, 0}, {x + 1, y, 0}, {x, y + 1, 1}));
  }
  return b.Build();
}

std::string Chair(int parts) {
  SceneBuilder b;
  b.WithoutKeyframer();
  b.Mesh(BoxMesh("BBOX", {0, 0, 0}, {100, 100, 100}));
  b.Mesh(BoxMesh("SIT_F", {10, 10, 40}, {90, 90, 45}));
  for (int i = 0; i < parts; ++i) b.Mesh(Grid(std::to_string(i % 10) + Numbered("part", i), 50, 40, i));
  return b.Build();
}

// Walls of unit quads on a grid of 100 columns, one region per 200 sides,
// and box objects in the regions.
std::string Building(int sides, int objects) {
  SceneBuilder b;
  b.WithoutKeyframer();
  for (int i = 0; i < sides; ++i) {
    const float x = float(i % 100) * 10, z = float(i / 100) * 10;
    const std::string name = Numbered("E", i / 200 + 1) + Numbered("w", i);
    b.Mesh(
        QuadMesh(name, {Vector3{x, 0, z}, Vector3{x + 10, 0, z}, Vector3{x + 10, 0, z + 10}, Vector3{x, 0, z + 10}}));
  }
  for (int i = 0; i < objects; ++i) {
    const float x = float(i % 20) * 50, y = float(i / 20) * 50;
    const std::string name = Numbered("O", i / 10 + 1) + Numbered("_obj", i);
    b.Mesh(BoxMesh(name, {x, y + 5, 0}, {x + 20, y + 25, 30}));
  }
  return b.Build();
}

void Muscle(const std::string& dir, int variants) {
  std::filesystem::create_directories(dir);
  WriteBytes(dir + "/face.3ds", SceneBuilder().WithoutKeyframer().Mesh(Grid("face", 200, 100, 0)).Build());
  for (int i = 0; i < variants; ++i)
    WriteBytes(dir + "/" + Numbered("pose", i) + ".3ds",
               SceneBuilder().WithoutKeyframer().Mesh(Grid("face", 200, 100, 0, float(i + 1) * 0.01f)).Build());
}

// Rows first to last of Grid(name, columns, rows, seed): the same points,
// texture vertices and faces.
MeshSpec GridRows(const std::string& name, int columns, int rows, int first, int last, int seed) {
  const MeshSpec whole = Grid(name, columns, rows, seed);
  MeshSpec m;
  m.name = name;
  const std::size_t from = std::size_t(first) * columns, to = std::size_t(last + 1) * columns;
  m.points.assign(whole.points.begin() + long(from), whole.points.begin() + long(to));
  m.texCoords.assign(whole.texCoords.begin() + long(from), whole.texCoords.begin() + long(to));
  const std::size_t cells = std::size_t(columns - 1) * 2;
  for (std::size_t f = std::size_t(first) * cells; f < std::size_t(last) * cells; ++f) {
    auto face = whole.faces[f];
    for (auto& k : face) k = std::uint16_t(k - from);
    m.faces.push_back(face);
  }
  return m;
}

// Parts of a 250 x 250 grid, written in every scene form.
void Grids(const std::string& dir, const std::string& baseName, int parts) {
  SceneBuilder b, halves;
  b.WithoutKeyframer();
  halves.WithoutKeyframer();
  for (int i = 0; i < parts; ++i) {
    b.Mesh(Grid(Numbered("grid", i), 250, 250, i));
    halves.Mesh(GridRows(Numbered("grid", i) + "a", 250, 250, 0, 124, i));
    halves.Mesh(GridRows(Numbered("grid", i) + "b", 250, 250, 124, 249, i));
  }
  WriteSceneFiles(dir + "/", halves.BuildAs(SceneForm::ThreeDs, baseName));
  for (SceneForm form : {SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj})
    WriteSceneFiles(dir + "/", b.BuildAs(form, baseName));
}

}  // namespace

int main(int argc, char** argv) {
  const bool forms = argc == 3 && std::string(argv[2]) == "--forms";
  if (argc != 2 && !forms) {
    std::fprintf(stderr, "usage: %s DIR [--forms]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir + "/jobs");
  WriteBytes(dir + "/figure.3ds", Figure(100, 141));
  if (forms) {
    const SceneBuilder figure = FigureScene(100, 141);
    WriteBytes(dir + "/figure.glb", figure.BuildAs(SceneForm::Glb, "figure").front().bytes);
    WriteBytes(dir + "/figure.fbx", figure.BuildAs(SceneForm::Fbx, "figure").front().bytes);
  }
  WriteBytes(dir + "/figure_half.3ds", Figure(50, 141));
  WriteBytes(dir + "/parts5000.3ds", SmallParts(5000));
  WriteBytes(dir + "/parts10000.3ds", SmallParts(10000));
  WriteBytes(dir + "/chair.3ds", Chair(100));
  WriteBytes(dir + "/chair_double.3ds", Chair(200));
  WriteBytes(dir + "/building.3ds", Building(4000, 200));
  WriteBytes(dir + "/building_double.3ds", Building(8000, 400));
  Muscle(dir + "/muscle64", 64);
  Muscle(dir + "/muscle128", 128);
  const std::string jobScene = Figure(15, 141);
  for (int i = 1; i <= 8; ++i) WriteBytes(dir + "/jobs/scene" + std::to_string(i) + ".3ds", jobScene);
  Grids(dir, "grid20", 20);
  Grids(dir, "grid40", 40);
  return 0;
}
