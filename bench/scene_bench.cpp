// The speed of scene input, in bytes of the input file per second: a scene of
// 100 grid meshes of 20,000 vertices and 39,402 faces each, with texture
// vertices and a material group, read by OpenScene, GetMesh and ConvertMesh
// for every mesh (what every run does), in steps, and by lib3ds_file_load
// alone for comparison where lib3ds is installed; and a scene of many
// materials and keyframer nodes, opened (which reads the nodes) with every
// material fetched by name.
#include <benchmark/benchmark.h>
#ifdef BRIX_BENCH_LIB3DS
#include <lib3ds/file.h>
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"

namespace brix {
namespace {

using namespace test;

constexpr int kMeshes = 100, kColumns = 200, kRows = 100;  // 20,000 vertices a mesh

// A wavy grid, so that the normals take some work.
MeshSpec GridMesh(int index) {
  MeshSpec m;
  m.name = "Grid" + std::to_string(index);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      m.points.push_back({float(c), float(r), float((c * 7 + r * 13 + index) % 17) * 0.1f});
      m.texCoords.push_back({float(c) / (kColumns - 1), float(r) / (kRows - 1)});
    }
  std::vector<std::uint16_t> all;
  for (int r = 0; r + 1 < kRows; ++r)
    for (int c = 0; c + 1 < kColumns; ++c) {
      auto at = [](int row, int column) { return std::uint16_t(row * kColumns + column); };
      all.push_back(std::uint16_t(m.faces.size()));
      m.faces.push_back({at(r, c), at(r, c + 1), at(r + 1, c + 1)});
      all.push_back(std::uint16_t(m.faces.size()));
      m.faces.push_back({at(r, c), at(r + 1, c + 1), at(r + 1, c)});
    }
  m.groups = {{"Stone", all}};
  return m;
}

// The scene file, written once for all benchmarks.
struct SceneFile {
  SceneFile() {
    SceneBuilder builder;
    builder.Material({"Stone", std::array<std::uint8_t, 3>{128, 128, 128}, {}, std::string("stone.bmp")});
    for (int i = 0; i < kMeshes; ++i) builder.Mesh(GridMesh(i));
    const std::string bytes = builder.Build();
    size = std::int64_t(bytes.size());
    path = dir.File("bench.3ds");
    WriteBytes(path, bytes);
  }
  TempDir dir;
  std::string path;
  std::int64_t size = 0;
};

const SceneFile& File() {
  static const SceneFile file;
  return file;
}

constexpr int kMaterials = 20000, kNodes = 20000;

std::string Numbered(const char* stem, int i) { return stem + std::to_string(i); }

// Materials with both diffuse colours and a texture map, and a chain of
// object nodes with instance names, as a large scene's library and
// hierarchy hold them.
struct CatalogueFile {
  CatalogueFile() {
    SceneBuilder builder;
    for (int i = 0; i < kMaterials; ++i) {
      const auto level = std::uint8_t(i % 256);
      builder.Material({Numbered("Material", i), std::array<std::uint8_t, 3>{level, 0, 255},
                        std::array<std::uint8_t, 3>{0, level, 128}, Numbered("map", i) + ".bmp"});
    }
    for (int i = 0; i < kNodes; ++i)
      builder.Node({chunk::kObjectNode, Numbered("part", i), std::uint16_t(i == 0 ? 0xFFFF : i - 1), std::uint16_t(i),
                    i % 2 ? "" : Numbered("copy", i)});
    const std::string bytes = builder.Build();
    size = std::int64_t(bytes.size());
    path = dir.File("catalogue.3ds");
    WriteBytes(path, bytes);
    for (int i = 0; i < kMaterials; ++i) names.push_back(Numbered("Material", i));
  }
  TempDir dir;
  std::string path;
  std::int64_t size = 0;
  std::vector<std::string> names;
};

const CatalogueFile& Catalogue() {
  static const CatalogueFile file;
  return file;
}

void BM_OpenScene(benchmark::State& state) {
  const RunContext run;
  const SceneFile& file = File();
  for (auto _ : state) {
    ScenePtr scene;
    if (OpenAsRun(run, file.path, scene) != OpenResult::Ok) state.SkipWithError("OpenScene failed");
    benchmark::DoNotOptimize(scene.get());
  }
  state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_OpenScene)->Unit(benchmark::kMillisecond);

void BM_OpenSceneAndGetMesh(benchmark::State& state) {
  const RunContext run;
  const SceneFile& file = File();
  for (auto _ : state) {
    ScenePtr scene;
    if (OpenAsRun(run, file.path, scene) != OpenResult::Ok) state.SkipWithError("OpenScene failed");
    for (int i = 0; scene && i < CountMeshes(*scene); ++i) {
      SourceMeshPtr mesh;
      if (Fetch(run, *scene, i, mesh) != FetchResult::Ok) state.SkipWithError("GetMesh failed");
      benchmark::DoNotOptimize(mesh.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_OpenSceneAndGetMesh)->Unit(benchmark::kMillisecond);

// What a run does with every mesh of a scene.
void BM_OpenSceneGetMeshConvertMesh(benchmark::State& state) {
  const RunContext run;
  const SceneFile& file = File();
  for (auto _ : state) {
    ScenePtr scene;
    if (OpenAsRun(run, file.path, scene) != OpenResult::Ok) state.SkipWithError("OpenScene failed");
    for (int i = 0; scene && i < CountMeshes(*scene); ++i) {
      SourceMeshPtr mesh;
      if (Fetch(run, *scene, i, mesh) != FetchResult::Ok) state.SkipWithError("GetMesh failed");
      PolyMeshPtr poly = ConvertMesh(run, mesh.get());
      if (!poly) state.SkipWithError("ConvertMesh failed");
      benchmark::DoNotOptimize(poly.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * file.size);
  state.counters["meshes"] = kMeshes;
  state.counters["input_MB"] = double(file.size) / 1e6;
}
BENCHMARK(BM_OpenSceneGetMeshConvertMesh)->Unit(benchmark::kMillisecond);

void BM_OpenSceneNodesAndMaterials(benchmark::State& state) {
  const CatalogueFile& file = Catalogue();
  const RunContext run;
  for (auto _ : state) {
    ScenePtr scene;
    if (OpenAsRun(run, file.path, scene) != OpenResult::Ok) state.SkipWithError("OpenScene failed");
    if (scene && ListObjectNodes(*scene).size() != std::size_t(kNodes)) state.SkipWithError("nodes missing");
    for (const std::string& name : file.names) {
      SourceMaterialPtr material;
      if (!scene || FetchMaterial(*scene, name, material) != FetchResult::Ok) state.SkipWithError("GetMaterial failed");
      benchmark::DoNotOptimize(material.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * file.size);
  state.counters["materials"] = kMaterials;
  state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_OpenSceneNodesAndMaterials)->Unit(benchmark::kMillisecond);

#ifdef BRIX_BENCH_LIB3DS
// lib3ds reading the same file by itself, for comparison. It checks nothing
// and keeps its lists sorted by name, which is why the reader does not use it
// this way.
void BM_Lib3dsFileLoad(benchmark::State& state) {
  const SceneFile& file = File();
  struct Free {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
  };
  for (auto _ : state) {
    std::unique_ptr<Lib3dsFile, Free> loaded(lib3ds_file_load(file.path.c_str()));
    if (!loaded) state.SkipWithError("lib3ds_file_load failed");
    benchmark::DoNotOptimize(loaded.get());
  }
  state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_Lib3dsFileLoad)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace brix

BENCHMARK_MAIN();
