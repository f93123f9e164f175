// Malformed and hostile scenes: every one gives one of the outcomes open
// failed, read failed, GetMesh fails or GetMaterial fails (or not found),
// quickly and without a trace in later operations.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/scene/scene_fixture.h"

namespace brix {
namespace {

using namespace test;

std::string Leaf(std::uint16_t id, const std::string& payload) { return ChunkWriter().Leaf(id, payload).bytes(); }

// A chunk whose stored length is the given one, whatever its payload.
std::string LeafWithLength(std::uint16_t id, const std::string& payload, std::uint32_t length) {
  ChunkWriter w;
  w.Begin(id).Raw(payload).ForceLength(length).End();
  return w.bytes();
}

std::string Payload(std::uint16_t count, std::size_t bytes) {
  ChunkWriter w;
  w.U16(count).Raw(std::string(bytes, '\0'));
  return w.bytes();
}

// 0x4000 name { 0x4100 { children } }
std::string NamedMesh(const std::string& name, const std::string& children) {
  ChunkWriter w;
  w.Begin(chunk::kNamedObject).Str(name).Begin(chunk::kTriMesh).Raw(children).End().End();
  return w.bytes();
}

std::string InMain(std::uint16_t id, const std::string& children) {
  ChunkWriter w;
  w.Begin(chunk::kMain).Begin(id).Raw(children).End().End();
  return w.bytes();
}

// depth chunks of the given id, each the only child of the one before.
std::string Nested(std::uint16_t id, int depth) {
  ChunkWriter w;
  for (int i = 0; i < depth; ++i) w.Begin(id);
  for (int i = 0; i < depth; ++i) w.End();
  return w.bytes();
}

std::string NodeHeader(const std::string& name, std::uint16_t parent) {
  ChunkWriter w;
  w.Begin(chunk::kNodeHeader).Str(name).U16(0).U16(0).U16(parent).End();
  return w.bytes();
}

std::string Node(const std::string& children) { return Leaf(chunk::kObjectNode, children); }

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
  const std::string header = NodeHeader("Arm", 0xFFFF);
  const std::string longName(64, 'n');
  Case cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"length past the parent", pastParent.bytes()},
      {"length below a header", tooShort.bytes()},
      {"name without terminator", unterminated.bytes()},
      {"length that wraps", wrapping},
      {"mesh data claiming 2 GB",
       Leaf(chunk::kMain, Leaf(chunk::kVersion, "1234") + LeafWithLength(chunk::kMeshData, "", 0x80000000u))},
      {"named object claiming 4 GB",
       InMain(chunk::kMeshData, LeafWithLength(chunk::kNamedObject, std::string("Box\0", 4), 0xFFFFFFF0u))},
      {"chunk of length 5 in a named object",
       InMain(chunk::kMeshData, NamedMesh("Box", "") + Leaf(chunk::kNamedObject, std::string("B\0\1\0\5\0\0\0", 8)))},
      {"keyframer claiming 4 GB",
       Leaf(chunk::kMain, Leaf(chunk::kMeshData, "") + LeafWithLength(chunk::kKeyframer, "", 0xFFFFFFFFu))},
      {"node child past the node", InMain(chunk::kKeyframer, Node(header + LeafWithLength(chunk::kPosTrack, "", 500)))},
      {"node name without terminator", InMain(chunk::kKeyframer, Node(Leaf(chunk::kNodeHeader, "Arm")))},
      {"node header without parent id",
       InMain(chunk::kKeyframer, Node(Leaf(chunk::kNodeHeader, std::string("Arm\0\0\0\0\0", 8))))},
      {"node id without its value", InMain(chunk::kKeyframer, Node(Leaf(chunk::kNodeId, "\1") + header))},
      {"instance name without terminator",
       InMain(chunk::kKeyframer, Node(header + Leaf(chunk::kInstanceName, "Left")))},
      {"node name longer than lib3ds holds", InMain(chunk::kKeyframer, Node(NodeHeader(longName, 0xFFFF)))},
      {"instance name longer than lib3ds holds",
       InMain(chunk::kKeyframer, Node(header + Leaf(chunk::kInstanceName, longName + '\0')))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.bytes), OpenResult::ReadFailed) << c.what;
    EXPECT_EQ(scene, nullptr) << c.what;
  }
}

TEST_F(SceneTest, MalformedMeshFailsToFetchAndSaysWhich) {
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
    EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Failed) << m.name;
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(host.log.find("Mesh '" + m.name + "' is malformed"), std::string::npos) << host.log;
  }
  // A group's name in the line cannot break it.
  MeshSpec brokenName = badGroup;
  brokenName.groups = {{"a\nb", {0, 7}}};
  host.log.clear();
  ASSERT_EQ(Open(SceneBuilder().Mesh(brokenName).Build()), OpenResult::Ok);
  SourceMeshPtr broken;
  EXPECT_EQ(Fetch(run, *scene, 0, broken), FetchResult::Failed);
  EXPECT_EQ(host.log, "Mesh 'BadGroup' is malformed: material group 'a\\x0Ab' uses face 7 of 1\r\n");

  // Counts far larger than the bytes they count (lib3ds would allocate the
  // full count), lengths past their parent, names lib3ds cannot hold.
  const std::string point = Leaf(chunk::kPoints, Payload(1, 12));
  const std::string face = Payload(1, 8);
  struct Case {
    const char* what;
    std::string children;  // of the triangle mesh chunk
  };
  const Case cases[] = {
      {"65535 points in 12 bytes", Leaf(chunk::kPoints, Payload(0xFFFF, 12))},
      {"65535 faces in 8 bytes", point + Leaf(chunk::kFaces, Payload(0xFFFF, 8))},
      {"65535 texture vertices in 8 bytes", point + Leaf(chunk::kTexVerts, Payload(0xFFFF, 8))},
      {"65535 group entries in 2 bytes",
       point + Leaf(chunk::kFaces, face + Leaf(chunk::kMaterialGroup, std::string("Red\0", 4) + Payload(0xFFFF, 2)))},
      {"group name without terminator", point + Leaf(chunk::kFaces, face + Leaf(chunk::kMaterialGroup, "Red"))},
      {"group name longer than lib3ds holds",
       point + Leaf(chunk::kFaces, face + Leaf(chunk::kMaterialGroup, std::string(64, 'r') + '\0' + Payload(0, 0)))},
      {"point array claiming 4 GB", LeafWithLength(chunk::kPoints, Payload(1, 12), 0xFFFFFF00u)},
      {"group past its face array",
       point + Leaf(chunk::kFaces, face + LeafWithLength(chunk::kMaterialGroup, std::string("Red\0", 4), 100))},
      {"chunk of length 0 in the mesh", point + LeafWithLength(chunk::kSmoothGroup, "", 0)},
  };
  for (const Case& c : cases) {
    host.log.clear();
    ASSERT_EQ(Open(SceneBuilder().RawObject(NamedMesh("Broken", c.children)).Build()), OpenResult::Ok) << c.what;
    SourceMeshPtr mesh;
    EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Failed) << c.what;
    EXPECT_EQ(mesh, nullptr) << c.what;
    EXPECT_NE(host.log.find("Mesh 'Broken' is malformed"), std::string::npos) << c.what << ": " << host.log;
  }

  host.log.clear();
  ASSERT_EQ(Open(SceneBuilder().Mesh(TriangleMesh(std::string(64, 'm'), {0, 0, 0}, {1, 0, 0}, {0, 1, 0})).Build()),
            OpenResult::Ok);
  SourceMeshPtr mesh;
  EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Failed);
  EXPECT_NE(host.log.find("Mesh '" + std::string(63, 'm') + "...' is malformed"), std::string::npos) << host.log;
}

// What the scene operations give back: the file, the mesh and why, for the
// run to show; nothing is logged by the scene itself.
TEST_F(SceneTest, FailuresAreErrorsThatNameTheFileTheMeshAndWhy) {
  MeshSpec badIndex = TriangleMesh("BadFace", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  badIndex.faces[0][2] = 3;
  const std::string path = Write(SceneBuilder().Mesh(badIndex).Build());
  Result<ScenePtr> opened = OpenScene(run, path);
  ASSERT_TRUE(opened);
  scene = std::move(opened).value();
  SourceMeshPtr mesh;
  const Outcome fetched = GetMesh(*scene, 0, mesh);
  ASSERT_FALSE(fetched);
  EXPECT_EQ(mesh, nullptr);
  const Error& error = fetched.error();
  EXPECT_EQ(error.kind, ErrorKind::Malformed);
  EXPECT_EQ(error.file, path);
  EXPECT_EQ(error.place, ErrorPlace::Mesh);
  EXPECT_EQ(error.name, "BadFace");
  EXPECT_EQ(error.reason, "face 0 uses vertex 3 of 3");
  EXPECT_EQ(host.log, "");

  const Result<ScenePtr> missing = OpenScene(run, dir.File("missing.3ds"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::CannotOpen);
  EXPECT_EQ(missing.error().file, dir.File("missing.3ds"));
  EXPECT_NE(missing.error().systemCode, 0);
  EXPECT_EQ(host.log, "");
}

TEST_F(SceneTest, LongestNamesLib3dsHoldsAreKept) {
  const std::string name(63, 'n');
  MeshSpec m = TriangleMesh(name, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  m.groups = {{name, {0}}};
  SceneBuilder b;
  b.Mesh(m)
      .Material({name, std::array<std::uint8_t, 3>{1, 2, 3}, {}, name})
      .Node({chunk::kObjectNode, name, 0xFFFF, 0, name})
      .Node({chunk::kObjectNode, "Kid", 0, 1, ""});
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
  EXPECT_EQ(mesh->name, name);
  EXPECT_EQ(mesh->materialName, name);
  SourceMaterialPtr material;
  ASSERT_EQ(FetchMaterial(*scene, name, material), FetchResult::Ok);
  EXPECT_EQ(material->name, name);
  EXPECT_EQ(material->textureMap, name);
  std::vector<ObjectNode> nodes = ListObjectNodes(*scene);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].name, name);
  EXPECT_EQ(nodes[1].parentName, name + "." + name);
}

TEST_F(SceneTest, MalformedMaterialFailsOrIsNotFound) {
  auto material = [](const std::string& name, const std::string& children) {
    return Leaf(chunk::kMaterial, Leaf(chunk::kMatName, name + '\0') + children);
  };
  struct Case {
    const char* what;
    std::string entry;
    FetchResult outcome;  // of FetchMaterial(scene, "Bad")
  };
  const Case cases[] = {
      {"colour of two bytes", material("Bad", Leaf(chunk::kDiffuse, Leaf(chunk::kColor24, "\1\2"))),
       FetchResult::Failed},
      {"colour past the diffuse chunk",
       material("Bad", Leaf(chunk::kDiffuse, LeafWithLength(chunk::kColor24, "\1\2\3", 4000))), FetchResult::Failed},
      {"map name without terminator", material("Bad", Leaf(chunk::kTexMap, Leaf(chunk::kMapName, "oak.bmp"))),
       FetchResult::Failed},
      {"map name longer than lib3ds holds",
       material("Bad", Leaf(chunk::kTexMap, Leaf(chunk::kMapName, std::string(64, 'x') + '\0'))), FetchResult::Failed},
      {"map name claiming 4 GB",
       material("Bad", Leaf(chunk::kTexMap, LeafWithLength(chunk::kMapName, "", 0xFFFFFFF0u))), FetchResult::Failed},
      // An entry whose own chunks cannot be walked has no name to match.
      {"entry with a chunk past its end", material("Bad", LeafWithLength(chunk::kDiffuse, "", 300)), FetchResult::None},
      {"name without terminator", Leaf(chunk::kMaterial, Leaf(chunk::kMatName, "Bad")), FetchResult::None},
  };
  const std::string good = SceneBuilder::MaterialChunk({"Good", std::array<std::uint8_t, 3>{0, 0, 255}, {}, {}});
  for (const Case& c : cases) {
    ASSERT_EQ(Open(SceneBuilder().RawObject(c.entry).RawObject(good).Build()), OpenResult::Ok) << c.what;
    SourceMaterialPtr m;
    EXPECT_EQ(FetchMaterial(*scene, "Bad", m), c.outcome) << c.what;
    EXPECT_EQ(m, nullptr) << c.what;
    ASSERT_EQ(FetchMaterial(*scene, "Good", m), FetchResult::Ok) << c.what;
    EXPECT_FLOAT_EQ(m->diffuse[2], 1.0f);
  }
}

TEST_F(SceneTest, DeepNestingAndMillionsOfTinyChunksAreNotFollowed) {
  constexpr int kDepth = 200000;
  const std::string nested = Nested(0x7777, kDepth);
  std::string tiny;
  for (int i = 0; i < 200000; ++i) tiny += Leaf(0x7778, "");
  const MeshSpec box = BoxMesh("Box", {0, 0, 0}, {1, 1, 1});
  const std::string boxMesh = SceneBuilder::MeshChunk(box);
  const std::string boxMaterial = SceneBuilder::MaterialChunk({"Red", std::array<std::uint8_t, 3>{255, 0, 0}, {}, {}});
  const std::string boxNode = SceneBuilder::NodeChunk({chunk::kObjectNode, "Box", 0xFFFF, 0, ""});
  for (const std::string& garbage :
       {nested, tiny, Nested(chunk::kTriMesh, kDepth), Nested(chunk::kObjectNode, kDepth)}) {
    // Beside the good chunks at every level the reader walks.
    ChunkWriter w;
    w.Begin(chunk::kMain).Raw(garbage);
    w.Begin(chunk::kMeshData).Raw(garbage).Raw(boxMaterial);
    w.Begin(chunk::kNamedObject).Str("Deep").Raw(garbage).Begin(chunk::kTriMesh).Raw(garbage).End().End();
    w.Raw(boxMesh).End();
    w.Begin(chunk::kKeyframer).Raw(garbage).Begin(chunk::kObjectNode).Raw(garbage).End().Raw(boxNode).End();
    w.End();
    ASSERT_EQ(Open(w.bytes()), OpenResult::Ok);
    ASSERT_EQ(CountMeshes(*scene), 2);
    SourceMeshPtr mesh;
    ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
    EXPECT_TRUE(mesh->vertices.empty());
    ASSERT_EQ(Fetch(run, *scene, 1, mesh), FetchResult::Ok);
    EXPECT_EQ(mesh->vertices.size(), 8u);
    SourceMaterialPtr material;
    EXPECT_EQ(FetchMaterial(*scene, "Red", material), FetchResult::Ok);
    std::vector<ObjectNode> nodes = ListObjectNodes(*scene);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].name, "Box");
  }
}

TEST_F(SceneTest, ManyNodesAndMaterials) {
  // Each node the parent of the next, and a lookup of every material: a
  // search per node or per lookup would make this quadratic.
  constexpr int kNodes = 60000, kMaterials = 30000;
  SceneBuilder b;
  for (int i = 0; i < kMaterials; ++i)
    b.Material({"M" + std::to_string(i), std::array<std::uint8_t, 3>{std::uint8_t(i), 0, 0}, {}, {}});
  for (int i = 0; i < kNodes; ++i)
    b.Node({chunk::kObjectNode, "N" + std::to_string(i), std::uint16_t(i == 0 ? 0xFFFF : i - 1), std::uint16_t(i),
            i % 2 ? "" : "I"});
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  std::vector<ObjectNode> nodes = ListObjectNodes(*scene);
  ASSERT_EQ(nodes.size(), std::size_t(kNodes));
  EXPECT_EQ(nodes[0].parentName, "");
  EXPECT_EQ(nodes[1].parentName, "N0.I");
  EXPECT_EQ(nodes[kNodes - 1].parentName, "N" + std::to_string(kNodes - 2) + ".I");
  for (int i = kMaterials - 1; i >= 0; --i) {
    SourceMaterialPtr m;
    ASSERT_EQ(FetchMaterial(*scene, "M" + std::to_string(i), m), FetchResult::Ok);
    ASSERT_FLOAT_EQ(m->diffuse[0], std::uint8_t(i) / 255.0f);
  }
}

TEST_F(SceneTest, FailuresLeaveNothingBehind) {
  MeshSpec bad = TriangleMesh("Bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  bad.faces[0][0] = 9;
  SceneBuilder good;
  good.Mesh(BoxMesh("Box", {0, 0, 0}, {1, 1, 1}))
      .Material({"Red", std::array<std::uint8_t, 3>{255, 0, 0}, {}, std::string("red.bmp")})
      .Node({chunk::kObjectNode, "Body", 0xFFFF, 0, "Left"})
      .Node({chunk::kObjectNode, "Arm", 0, 1, ""});
  const std::string goodScene = good.Build();
  const std::string missing = dir.File("missing.3ds");
  const std::string empty = Write("", "empty.3ds");
  const std::string truncated = Write(goodScene.substr(0, 40), "short.3ds");
  const std::string badNode = Write(InMain(chunk::kKeyframer, Node(Leaf(chunk::kNodeHeader, "Arm"))), "node.3ds");
  const std::string badMeshes =
      Write(SceneBuilder()
                .Mesh(bad)
                .RawObject(NamedMesh("Counts", Leaf(chunk::kPoints, Payload(0xFFFF, 12))))
                .RawObject(Leaf(chunk::kMaterial, Leaf(chunk::kMatName, std::string("Red\0", 4)) +
                                                      Leaf(chunk::kDiffuse, Leaf(chunk::kColor24, "\1"))))
                .Build(),
            "bad.3ds");
  const std::string goodPath = Write(goodScene, "good.3ds");
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(OpenAsRun(run, missing, scene), OpenResult::OpenFailed);
    ASSERT_EQ(OpenAsRun(run, dir.path(), scene), OpenResult::OpenFailed);
    ASSERT_EQ(OpenAsRun(run, empty, scene), OpenResult::ReadFailed);
    ASSERT_EQ(OpenAsRun(run, truncated, scene), OpenResult::ReadFailed);
    ASSERT_EQ(OpenAsRun(run, badNode, scene), OpenResult::ReadFailed);
    ASSERT_EQ(OpenAsRun(run, badMeshes, scene), OpenResult::Ok);
    SourceMeshPtr mesh;
    ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Failed);
    ASSERT_EQ(Fetch(run, *scene, 1, mesh), FetchResult::Failed);
    SourceMaterialPtr material;
    ASSERT_EQ(FetchMaterial(*scene, "Red", material), FetchResult::Failed);
    if (i % 50 == 0) {
      // Sound reads in between keep working too.
      ASSERT_EQ(OpenAsRun(run, goodPath, scene), OpenResult::Ok);
      ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
    }
  }
  ASSERT_EQ(OpenAsRun(run, goodPath, scene), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
  EXPECT_EQ(mesh->vertices.size(), 8u);
  EXPECT_EQ(mesh->faces.size(), 12u);
  SourceMaterialPtr material;
  ASSERT_EQ(FetchMaterial(*scene, "Red", material), FetchResult::Ok);
  EXPECT_EQ(material->textureMap, "red.bmp");
  std::vector<ObjectNode> nodes = ListObjectNodes(*scene);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[1].parentName, "Body.Left");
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
      Fetch(run, *scene, i, mesh);
    }
    SourceMaterialPtr material;
    FetchMaterial(*scene, "Red", material);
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
  EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
}

}  // namespace
}  // namespace brix
