// Hostile scenes that claim more than they hold, or hold a great deal:
// chunks claiming gigabytes, a million nested chunks, counts at their
// maxima, a name without a terminator, hundreds of thousands of meshes or
// keyframer nodes. The reader and every run must get through each with a
// clear outcome and with memory bounded by a small multiple of the file's
// size: each case runs in a child process whose address space may grow by
// no more than 16 times the file's size plus 64 MB. Under AddressSanitizer,
// whose shadow memory rules out such a limit, the cases run in the test
// process itself, so that LeakSanitizer sees every failure path.
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>

#include "common/recording_host.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "tests/support/memory_bound.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;

// Every scene operation on every mesh, as the runs use them.
bool ReadEverything(const std::string& path, OpenResult expected, int expectedMeshes) {
  RecordingHost host;
  RunContext run(host);
  ScenePtr scene;
  if (OpenAsRun(run, path, scene) != expected) return false;
  if (!scene) return expected != OpenResult::Ok;
  if (CountMeshes(*scene) != expectedMeshes) return false;
  for (int i = 0; i < CountMeshes(*scene); ++i) {
    SourceMeshPtr mesh;
    if (Fetch(run, *scene, i, mesh) != FetchResult::Ok) continue;
    PolyMeshPtr poly = ConvertMesh(run, mesh.get());
    if (poly) NormalizeToBox(*poly);
    SourceMaterialPtr material;
    if (!mesh->materialName.empty()) FetchMaterial(*scene, mesh->materialName, material);
  }
  ListObjectNodes(*scene);
  return true;
}

// uniRefused: the general import fails alone (E_FAIL), its template having
// more lines than the UNI reader reads.
bool RunsEnd(const std::string& path, const std::string& outputDir, bool readable, bool uniRefused) {
  RecordingHost host;
  RunContext run(host);
  const Status statuses[] = {
      RunGeneralImport(run, path, std::nullopt, outputDir, true, true, nullptr),
      RunFurniture(run, path, std::nullopt, outputDir, "CChair"),
      RunBuilding(run, path, std::nullopt, outputDir, "CHouse"),
  };
  for (std::size_t i = 0; i < std::size(statuses); ++i) {
    const bool fails = !readable || (uniRefused && i == 0);
    if (fails ? statuses[i] != E_FAIL : Failed(statuses[i])) return false;
  }
  if (uniRefused && host.log.find("lines that are not empty, more than") == std::string::npos) return false;
  return host.waitDepth == 0;
}

std::string InMain(const std::string& children) {
  return ChunkWriter().Begin(chunk::kMain).Raw(children).End().bytes();
}

std::string InMeshData(const std::string& children) {
  return InMain(ChunkWriter().Begin(chunk::kMeshData).Raw(children).End().bytes());
}

std::string NamedMesh(const std::string& name, const std::string& parts) {
  return ChunkWriter().Begin(chunk::kNamedObject).Str(name).Begin(chunk::kTriMesh).Raw(parts).End().End().bytes();
}

struct Case {
  const char* what;
  std::function<std::string()> scene;
  OpenResult open;
  int meshes;               // when it opens
  bool readable;            // the runs succeed; otherwise each fails with E_FAIL
  bool uniRefused = false;  // but the general import's template is too long to be read back
};

std::vector<Case> Cases() {
  return {
      {"a top chunk claiming 4 GB",
       [] { return ChunkWriter().Begin(chunk::kMain).ForceLength(0xFFFFFFFF).U32(3).End().bytes(); },
       OpenResult::ReadFailed, 0, false},
      {"mesh data claiming 2 GB",
       [] {
         return InMain(ChunkWriter().Begin(chunk::kMeshData).ForceLength(0x7FFFFFFF).U32(3).End().bytes() +
                       std::string(1000, '\0'));
       },
       OpenResult::ReadFailed, 0, false},
      {"a mesh chunk claiming 1 GB",
       [] {
         ChunkWriter w;
         w.Begin(chunk::kNamedObject).Str("Wall").Begin(chunk::kTriMesh).ForceLength(0x40000000).End().End();
         return InMeshData(w.bytes());
       },
       OpenResult::ReadFailed, 0, false},
      {"a million nested chunks",
       [] {
         ChunkWriter w;
         for (int i = 0; i < 1000000; ++i) w.Begin(chunk::kMeshData);
         for (int i = 0; i < 1000000; ++i) w.End();
         return InMain(w.bytes());
       },
       OpenResult::Ok, 0, true},
      {"a name of 10 MB without a terminator",
       [] {
         return InMeshData(ChunkWriter().Begin(chunk::kNamedObject).Raw(std::string(10000000, 'A')).End().bytes());
       },
       OpenResult::ReadFailed, 0, false},
      {"counts at their maxima over no data",
       [] {
         std::string counts = ChunkWriter().Begin(chunk::kPoints).U16(0xFFFF).End().bytes();
         std::string faces = ChunkWriter().Begin(chunk::kFaces).U16(0xFFFF).End().bytes();
         std::string texels = ChunkWriter().Begin(chunk::kTexVerts).U16(0xFFFF).End().bytes();
         std::string group = ChunkWriter()
                                 .Begin(chunk::kPoints)
                                 .U16(3)
                                 .Raw(std::string(36, '\0'))
                                 .End()
                                 .Begin(chunk::kFaces)
                                 .U16(1)
                                 .U16(0)
                                 .U16(1)
                                 .U16(2)
                                 .U16(0)
                                 .Begin(chunk::kMaterialGroup)
                                 .Str("Red")
                                 .U16(0xFFFF)
                                 .End()
                                 .End()
                                 .bytes();
         return InMeshData(NamedMesh("1a", counts) + NamedMesh("1b", faces) + NamedMesh("1c", texels) +
                           NamedMesh("1d", group));
       },
       OpenResult::Ok, 4, false},
      {"meshes at their maxima",
       [] {
         SceneBuilder b;
         for (int m = 0; m < 6; ++m) {
           MeshSpec s;
           s.name = "1m" + std::to_string(m);
           for (int i = 0; i < 0xFFFF; ++i) s.points.push_back({float(i), float(i % 7), float(i % 13)});
           for (int i = 0; i < 0xFFFF; ++i)
             s.faces.push_back({std::uint16_t(i), std::uint16_t((i + 1) % 0xFFFF), std::uint16_t((i + 2) % 0xFFFF)});
           s.texCoords.assign(0xFFFF, {0.5f, 0.5f});
           s.groups = {{"Red", std::vector<std::uint16_t>(0xFFFF, 7)}};
           b.Mesh(s);
         }
         return b.Material({"Red", std::array<std::uint8_t, 3>{255, 0, 0}, {}, {}}).Build();
       },
       OpenResult::Ok, 6, true},
      {"300000 empty meshes",
       [] {
         ChunkWriter w;
         w.Begin(chunk::kMain).Begin(chunk::kMeshData);
         for (int i = 0; i < 300000; ++i) w.Begin(chunk::kNamedObject).Str("").Begin(chunk::kTriMesh).End().End();
         return w.End().End().bytes();
       },
       OpenResult::Ok, 300000, true},
      {"300000 keyframer nodes",
       [] {
         SceneBuilder b;
         b.Mesh(BoxMesh("N", {0, 0, 0}, {1, 1, 1}));
         for (int i = 0; i < 300000; ++i)
           b.Node({chunk::kObjectNode, "N", std::uint16_t(i % 0xFFFF), std::uint16_t((i + 1) % 0xFFFF), ""});
         return b.Build();
       },
       OpenResult::Ok, 1, true, true},
  };
}

TEST(ResourceBoundsRegressionTest, HostileScenesEndClearlyWithinMemory) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("hostile.3ds");
    const std::string bytes = c.scene();
    WriteBytes(path, bytes);
    const std::size_t limit = MemoryBoundFor(bytes.size());
    EXPECT_TRUE(WithinMemory(limit, [&] { return ReadEverything(path, c.open, c.meshes); }));
    EXPECT_TRUE(WithinMemory(limit, [&] { return RunsEnd(path, dir.path(), c.readable, c.uniRefused); }));
  }
}

}  // namespace
}  // namespace brix
