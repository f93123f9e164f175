#include "scene/scene.h"

#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;

class SceneTest : public ::testing::Test {
protected:
  std::string Write(const std::string& bytes, const std::string& name = "scene.3ds") {
    std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  OpenResult Open(const std::string& bytes) { return OpenScene(Write(bytes), scene); }

  TempDir dir;
  RecordingHost host;
  ScopedHost scopedHost{host};
  ScenePtr scene;
};

TEST_F(SceneTest, MeshesComeInFileOrderAndCamerasTakeNoIndex) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Zeta", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}))
      .Camera("Cam01")
      .Mesh(TriangleMesh("Alpha", {0, 0, 0}, {2, 0, 0}, {0, 2, 0}))
      .Light("Sun")
      .Mesh(TriangleMesh("Alpha", {0, 0, 0}, {3, 0, 0}, {0, 3, 0}));
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  ASSERT_EQ(CountMeshes(*scene), 3);
  const char* names[] = {"Zeta", "Alpha", "Alpha"};
  for (int i = 0; i < 3; ++i) {
    SourceMeshPtr mesh;
    ASSERT_EQ(GetMesh(*scene, i, mesh), FetchResult::Ok);
    EXPECT_EQ(mesh->name, names[i]);
    ASSERT_EQ(mesh->vertices.size(), 3u);
    EXPECT_EQ(mesh->vertices[1].x, float(i + 1));
  }
  SourceMeshPtr none;
  EXPECT_EQ(GetMesh(*scene, 3, none), FetchResult::None);
  EXPECT_EQ(GetMesh(*scene, -1, none), FetchResult::None);
}

TEST_F(SceneTest, MeshDataIsTakenAsStored) {
  MeshSpec m = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}});
  m.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {1, 1}};
  m.groups = {{"Red", {0}}, {"Blue", {1}}};
  // A mirroring matrix: lib3ds would flip x; the points must stay as stored.
  m.matrix = std::array<float, 12>{-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  ASSERT_EQ(Open(SceneBuilder().Mesh(m).Build()), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Ok);
  ASSERT_EQ(mesh->vertices.size(), 4u);
  EXPECT_EQ(mesh->vertices[0], (Vector3{1, 2, 3}));
  EXPECT_EQ(mesh->vertices[3], (Vector3{10, 11, 12}));
  ASSERT_EQ(mesh->faces.size(), 2u);
  EXPECT_EQ(mesh->faces[1].indices[0], 2);
  EXPECT_EQ(mesh->faces[1].indices[2], 0);
  ASSERT_EQ(mesh->texCoords.size(), 4u);
  EXPECT_EQ(mesh->texCoords[0].u, 0.25f);
  EXPECT_EQ(mesh->texCoords[0].v, 0.75f);
  EXPECT_EQ(mesh->materialName, "Red");
  // Each fetch gives a new record with the same content.
  SourceMeshPtr again;
  ASSERT_EQ(GetMesh(*scene, 0, again), FetchResult::Ok);
  EXPECT_NE(again.get(), mesh.get());
  EXPECT_EQ(again->vertices[2], mesh->vertices[2]);
}

TEST_F(SceneTest, MeshWithoutPointsOrGroups) {
  MeshSpec m;
  m.name = "Empty";
  m.writePoints = false;
  ASSERT_EQ(Open(SceneBuilder().Mesh(m).Build()), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Ok);
  EXPECT_TRUE(mesh->vertices.empty());
  EXPECT_TRUE(mesh->faces.empty());
  EXPECT_EQ(mesh->materialName, "");
}

TEST_F(SceneTest, Materials) {
  SceneBuilder b;
  b.Material({"WOOD", std::array<std::uint8_t, 3>{255, 128, 0}, std::nullopt, std::nullopt})
      .Material({"Both", std::array<std::uint8_t, 3>{10, 20, 30}, std::array<std::uint8_t, 3>{255, 0, 51},
                 std::string("oak.bmp")})
      .Material({"Plain", std::nullopt, std::nullopt, std::nullopt})
      .Material({"WOOD", std::array<std::uint8_t, 3>{1, 1, 1}, std::nullopt, std::nullopt});
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  SourceMaterialPtr m;
  EXPECT_EQ(GetMaterial(*scene, "wood", m), FetchResult::None);
  ASSERT_EQ(GetMaterial(*scene, "WOOD", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m->diffuse[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(m->diffuse[2], 0.0f);
  EXPECT_EQ(m->textureMap, "");
  ASSERT_EQ(GetMaterial(*scene, "Both", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m->diffuse[2], 0.2f);
  EXPECT_EQ(m->textureMap, "oak.bmp");
  ASSERT_EQ(GetMaterial(*scene, "Plain", m), FetchResult::Ok);
  EXPECT_EQ(m->diffuse[0], 0.0f);
  EXPECT_EQ(m->diffuse[1], 0.0f);
}

TEST_F(SceneTest, MaterialLibraryHoldsMaterialsAtTheTop) {
  std::string entry = SceneBuilder::MaterialChunk({"Lib", std::array<std::uint8_t, 3>{0, 255, 0}, {}, {}});
  ChunkWriter w;
  w.Begin(chunk::kMaterialLibrary).Raw(entry).End();
  ASSERT_EQ(Open(w.bytes()), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 0);
  SourceMaterialPtr m;
  ASSERT_EQ(GetMaterial(*scene, "Lib", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[1], 1.0f);
}

TEST_F(SceneTest, ObjectNodesAndTheirParents) {
  SceneBuilder b;
  b.Node({chunk::kObjectNode, "Body", 0xFFFF, 0, "Left"})
      .Node({chunk::kObjectNode, "Arm", 0, 1, ""})
      .Node({chunk::kCameraNode, "Cam", 0xFFFF, 2, ""})
      .Node({chunk::kObjectNode, "Eye", 2, 3, ""})
      .Node({chunk::kObjectNode, "Loose", 0xFFFF, 4, ""})
      .Node({chunk::kObjectNode, "NoId", 3, std::nullopt, ""})
      .Node({chunk::kObjectNode, "Orphan", 77, 5, ""})
      .Node({chunk::kObjectNode, "Self", 6, 6, ""})
      .Node({chunk::kLightNode, "Lamp", 0xFFFF, 7, ""})
      .Node({chunk::kObjectNode, "Shade", 7, 8, ""});
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  std::vector<ObjectNode> nodes = ListObjectNodes(*scene);
  std::vector<std::pair<std::string, std::string>> got;
  for (const ObjectNode& n : nodes) got.emplace_back(n.name, n.parentName);
  std::vector<std::pair<std::string, std::string>> want = {
      {"Body", ""},   {"Arm", "Body.Left"}, {"Eye", "Cam"},   {"Loose", ""},
      {"NoId", ""},   {"Orphan", ""},       {"Self", "Self"}, {"Shade", "Lamp"}};
  EXPECT_EQ(got, want);
}

TEST_F(SceneTest, OpenOutcomes) {
  EXPECT_EQ(OpenScene(dir.File("missing.3ds"), scene), OpenResult::OpenFailed);
  EXPECT_EQ(OpenScene(dir.path(), scene), OpenResult::OpenFailed);
  EXPECT_EQ(Open(""), OpenResult::ReadFailed);
  EXPECT_EQ(Open("\x4d\x4d\x06"), OpenResult::ReadFailed);
  // Not a scene at all: an empty scene, no failure.
  ASSERT_EQ(Open(std::string("\x12\x34\x06\x00\x00\x00", 6)), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 0);
  EXPECT_TRUE(ListObjectNodes(*scene).empty());
  // A scene without mesh data.
  ChunkWriter w;
  w.Begin(chunk::kMain).Begin(chunk::kVersion).U32(3).End().End();
  ASSERT_EQ(Open(w.bytes()), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 0);
}

TEST_F(SceneTest, MalformedStructureFailsToRead) {
  std::string good = SceneBuilder().Mesh(BoxMesh("Box", {0, 0, 0}, {1, 1, 1})).Build();
  struct Case {
    const char* what;
    std::string bytes;
  };
  ChunkWriter pastParent;
  pastParent.Begin(chunk::kMain).Begin(chunk::kMeshData).Begin(chunk::kNamedObject).Str("X");
  pastParent.Begin(chunk::kTriMesh).ForceLength(1000).End().End().End().End();
  ChunkWriter tooShort;
  tooShort.Begin(chunk::kMain).Begin(chunk::kMeshData).Begin(0x1234).ForceLength(0).End().End().End();
  ChunkWriter unterminated;
  unterminated.Begin(chunk::kMain).Begin(chunk::kMeshData).Begin(chunk::kNamedObject).Raw("ABCDEF");
  unterminated.End().End().End();
  std::string wrapping = good;
  wrapping[2] = wrapping[3] = wrapping[4] = wrapping[5] = '\xff';
  Case cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"length past the parent", pastParent.bytes()},
      {"length below a header", tooShort.bytes()},
      {"name without terminator", unterminated.bytes()},
      {"length that wraps", wrapping},
  };
  for (const Case& c : cases) EXPECT_EQ(Open(c.bytes), OpenResult::ReadFailed) << c.what;
}

TEST_F(SceneTest, MalformedMeshFailsToFetchAndSaysWhich) {
  struct Case {
    const char* what;
    MeshSpec mesh;
    std::function<void(std::string&)> damage;
  };
  MeshSpec badIndex = TriangleMesh("BadFace", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  badIndex.faces[0][2] = 3;
  MeshSpec badGroup = TriangleMesh("BadGroup", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  badGroup.groups = {{"Red", {0, 1}}};
  MeshSpec noPoints = TriangleMesh("NoPoints", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  noPoints.writePoints = false;
  for (const MeshSpec& m : {badIndex, badGroup, noPoints}) {
    host.log.clear();
    ASSERT_EQ(Open(SceneBuilder().Mesh(m).Build()), OpenResult::Ok);
    SourceMeshPtr mesh;
    EXPECT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Failed) << m.name;
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(host.log.find("Mesh '" + m.name + "' is malformed"), std::string::npos) << host.log;
  }
  // Counts larger than the data they count.
  MeshSpec big = BoxMesh("Counts", {0, 0, 0}, {1, 1, 1});
  std::string bytes = SceneBuilder().Mesh(big).Build();
  std::size_t points = bytes.find(std::string("\x10\x41", 2));
  ASSERT_NE(points, std::string::npos);
  bytes[points + 6] = '\xff';
  ASSERT_EQ(Open(bytes), OpenResult::Ok);
  SourceMeshPtr mesh;
  EXPECT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Failed);
}

TEST_F(SceneTest, FailuresLeaveNothingBehind) {
  MeshSpec bad = TriangleMesh("Bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  bad.faces[0][0] = 9;
  std::string badScene = SceneBuilder().Mesh(bad).Build();
  std::string good = SceneBuilder().Mesh(BoxMesh("Box", {0, 0, 0}, {1, 1, 1})).Build();
  std::string badPath = Write(badScene, "bad.3ds");
  std::string truncated = Write(good.substr(0, 40), "short.3ds");
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(OpenScene(truncated, scene), OpenResult::ReadFailed);
    ASSERT_EQ(OpenScene(badPath, scene), OpenResult::Ok);
    SourceMeshPtr mesh;
    ASSERT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Failed);
  }
  ASSERT_EQ(Open(good), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Ok);
  EXPECT_EQ(mesh->vertices.size(), 8u);
}

TEST_F(SceneTest, EveryPrefixAndFlippedByteIsHandled) {
  MeshSpec m = BoxMesh("Box", {0, 0, 0}, {1, 2, 3});
  m.texCoords.assign(8, {0.5f, 0.5f});
  m.groups = {{"Red", {0, 1, 2}}};
  SceneBuilder b;
  b.Material({"Red", std::array<std::uint8_t, 3>{255, 0, 0}, {}, std::string("red.bmp")})
      .Mesh(m)
      .Node({chunk::kObjectNode, "Box", 0xFFFF, 0, "I"})
      .Node({chunk::kObjectNode, "Kid", 0, 1, ""});
  std::string good = b.Build();
  auto exercise = [&](const std::string& bytes) {
    if (Open(bytes) != OpenResult::Ok) return;
    for (int i = 0; i < CountMeshes(*scene); ++i) {
      SourceMeshPtr mesh;
      GetMesh(*scene, i, mesh);
    }
    SourceMaterialPtr material;
    GetMaterial(*scene, "Red", material);
    ListObjectNodes(*scene);
  };
  for (std::size_t n = 0; n < good.size(); ++n) exercise(good.substr(0, n));
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (unsigned char x : {0x01, 0x80, 0xff}) {
      std::string bytes = good;
      bytes[i] = static_cast<char>(bytes[i] ^ x);
      exercise(bytes);
    }
  }
  ASSERT_EQ(Open(good), OpenResult::Ok);
  SourceMeshPtr mesh;
  EXPECT_EQ(GetMesh(*scene, 0, mesh), FetchResult::Ok);
}

}  // namespace
}  // namespace brix
