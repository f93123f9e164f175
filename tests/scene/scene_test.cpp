/*
 * Checks what comes back when a 3DS scene is opened and asked for its meshes, materials and object
 * nodes, for well-formed, odd and unreadable input. Most tests build a chunk tree in memory and
 * open it into the fixture's scene pointer. The queries read through that pointer, so the opening
 * before them stands in an ASSERT. A later opening in the same test replaces the scene. Small
 * helpers in the middle compose chunks by hand, for layouts that need an exact order or an unusual
 * id.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "tests/scene/scene_fixture.h"
#include "tests/support/unprivileged.h"

namespace brix {
namespace {

using namespace test;

// The camera and the light stand between the meshes, so an index that counted all objects would
// give the camera for 1 and the first Alpha for 2.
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
    ASSERT_EQ(Fetch(run, *scene, i, mesh), FetchResult::Ok);
    EXPECT_EQ(mesh->name, names[i]);
    ASSERT_EQ(mesh->vertices.size(), 3u);
    // The second vertex tells the two meshes named Alpha apart: index 1 must give x = 2 and index
    // 2 must give x = 3.
    EXPECT_EQ(mesh->vertices[1].x, float(i + 1));
  }
  SourceMeshPtr none;
  // The indexes just outside 0 to 2 on both sides are answered with None, so a caller may fetch
  // until None without counting first.
  EXPECT_EQ(Fetch(run, *scene, 3, none), FetchResult::None);
  EXPECT_EQ(Fetch(run, *scene, -1, none), FetchResult::None);
}

TEST_F(SceneTest, MeshDataIsTakenAsStored) {
  MeshSpec m = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}});
  m.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {1, 1}};
  // Two groups claim one face each, but a mesh record has a single material name; the first stored
  // group supplies it.
  m.groups = {{"Red", {0}}, {"Blue", {1}}};
  // A mirroring matrix: lib3ds would flip x; the points must stay as stored.
  m.matrix = std::array<float, 12>{-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  ASSERT_EQ(Open(SceneBuilder().Mesh(m).Build()), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
  ASSERT_EQ(mesh->vertices.size(), 4u);
  EXPECT_EQ(mesh->vertices[0], (Vector3{1, 2, 3}));
  EXPECT_EQ(mesh->vertices[3], (Vector3{10, 11, 12}));
  ASSERT_EQ(mesh->faces.size(), 2u);
  // The quad's second triangle starts at corner 2 and ends at corner 0, so this also shows that
  // corners are not rotated or sorted.
  EXPECT_EQ(mesh->faces[1].indices[0], 2);
  EXPECT_EQ(mesh->faces[1].indices[2], 0);
  ASSERT_EQ(mesh->texCoords.size(), 4u);
  EXPECT_EQ(mesh->texCoords[0].u, 0.25f);
  EXPECT_EQ(mesh->texCoords[0].v, 0.75f);
  EXPECT_EQ(mesh->materialName, "Red");
  // Each fetch gives a new record with the same content.
  SourceMeshPtr again;
  ASSERT_EQ(Fetch(run, *scene, 0, again), FetchResult::Ok);
  EXPECT_NE(again.get(), mesh.get());
  EXPECT_EQ(again->vertices[2], mesh->vertices[2]);
}

// A mesh object with neither points nor groups still takes an index and can be fetched; what it
// lacks arrives as empty lists and an empty name, not as a failure.
TEST_F(SceneTest, MeshWithoutPointsOrGroups) {
  MeshSpec m;
  m.name = "Empty";
  m.writePoints = false;
  ASSERT_EQ(Open(SceneBuilder().Mesh(m).Build()), OpenResult::Ok);
  SourceMeshPtr mesh;
  ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
  EXPECT_TRUE(mesh->vertices.empty());
  EXPECT_TRUE(mesh->faces.empty());
  EXPECT_EQ(mesh->materialName, "");
}

TEST_F(SceneTest, Materials) {
  SceneBuilder b;
  // WOOD is stored twice with different colours, and the first entry must win. Both carries two
  // colours, of which the second, {255, 0, 51}, is the one expected: 51 / 255 gives the 0.2
  // checked below.
  b.Material({"WOOD", std::array<std::uint8_t, 3>{255, 128, 0}, std::nullopt, std::nullopt})
      .Material({"Both", std::array<std::uint8_t, 3>{10, 20, 30}, std::array<std::uint8_t, 3>{255, 0, 51},
                 std::string("oak.bmp")})
      .Material({"Plain", std::nullopt, std::nullopt, std::nullopt})
      .Material({"WOOD", std::array<std::uint8_t, 3>{1, 1, 1}, std::nullopt, std::nullopt});
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  SourceMaterialPtr m;
  // Names are compared with their case, so "wood" does not find "WOOD".
  EXPECT_EQ(FetchMaterial(*scene, "wood", m), FetchResult::None);
  ASSERT_EQ(FetchMaterial(*scene, "WOOD", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m->diffuse[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(m->diffuse[2], 0.0f);
  EXPECT_EQ(m->textureMap, "");
  ASSERT_EQ(FetchMaterial(*scene, "Both", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(m->diffuse[2], 0.2f);
  EXPECT_EQ(m->textureMap, "oak.bmp");
  // A material that stores no colour reads as black.
  ASSERT_EQ(FetchMaterial(*scene, "Plain", m), FetchResult::Ok);
  EXPECT_EQ(m->diffuse[0], 0.0f);
  EXPECT_EQ(m->diffuse[1], 0.0f);
}

TEST_F(SceneTest, MaterialLibraryHoldsMaterialsAtTheTop) {
  std::string entry = SceneBuilder::MaterialChunk({"Lib", std::array<std::uint8_t, 3>{0, 255, 0}, {}, {}});
  ChunkWriter w;
  // The root here is the library chunk itself and the entry lies directly in it, without the mesh
  // data chunk that holds materials in a scene.
  w.Begin(chunk::kMaterialLibrary).Raw(entry).End();
  ASSERT_EQ(Open(w.bytes()), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 0);
  SourceMaterialPtr m;
  ASSERT_EQ(FetchMaterial(*scene, "Lib", m), FetchResult::Ok);
  EXPECT_FLOAT_EQ(m->diffuse[1], 1.0f);
}

TEST_F(SceneTest, ObjectNodesAndTheirParents) {
  SceneBuilder b;
  // The fields are kind, name, parent id, own id and instance name, with 0xFFFF for no parent. Arm
  // has parent 0, which is Body with the instance Left, hence "Body.Left" below.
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
  // Ten nodes go in and eight come out: the camera and the light are not listed, yet they still
  // serve as parents of Eye and Shade. NoId names parent 3, which Eye holds, but has no id of its
  // own and gets no parent. No node holds 77, so Orphan has none either, while Self is its own
  // parent.
  std::vector<std::pair<std::string, std::string>> want = {{"Body", ""},     {"Arm", "Body.Left"}, {"Eye", "Cam"},
                                                           {"Loose", ""},    {"NoId", ""},         {"Orphan", ""},
                                                           {"Self", "Self"}, {"Shade", "Lamp"}};
  EXPECT_EQ(got, want);
}

TEST_F(SceneTest, OpenOutcomes) {
  // A missing file and a directory both count as failures to open, apart from the files below,
  // which open but hold too little to read.
  EXPECT_EQ(OpenAsRun(run, dir.File("missing.3ds"), scene), OpenResult::OpenFailed);
  EXPECT_EQ(OpenAsRun(run, dir.path(), scene), OpenResult::OpenFailed);
  EXPECT_EQ(Open(""), OpenResult::ReadFailed);
  // Three bytes end inside the first chunk header, which takes two bytes for the id and four for
  // the length.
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

// A material entry 0xAFFF with the given name and child chunks.
std::string MaterialWith(const std::string& name, const std::string& children) {
  // The children arrive already encoded, so the caller decides their order and can leave out the
  // colour or the map.
  ChunkWriter w;
  w.Begin(chunk::kMaterial).Begin(chunk::kMatName).Str(name).End().Raw(children).End();
  return w.bytes();
}

// The kind is the chunk id, so the same three bytes can be stored as either of the two byte
// colours.
std::string Colour(std::uint16_t kind, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ChunkWriter w;
  w.Begin(kind).U8(r).U8(g).U8(b).End();
  return w.bytes();
}

// Puts encoded chunks inside a new one. Nested calls build a tree from the inside out, and the
// stored length covers whatever was passed in.
std::string Wrap(std::uint16_t id, const std::string& children) {
  ChunkWriter w;
  w.Begin(id).Raw(children).End();
  return w.bytes();
}

std::string MapName(const std::string& file) {
  ChunkWriter w;
  w.Begin(chunk::kMapName).Str(file).End();
  return w.bytes();
}

TEST_F(SceneTest, DiffuseColourAndTextureMapChoices) {
  // Neither id may supply a value. SecondMapOnly therefore ends with no texture name, and
  // FloatAndByte must pass over its 12 zero bytes and take the byte colour after them: 51, 102,
  // 255 become 0.2, 0.4, 1.
  constexpr std::uint16_t kSecondMap = 0xA33A, kFloatColour = 0x0010;
  SceneBuilder b;
  b.RawObject(MaterialWith("GammaFirst", Wrap(chunk::kDiffuse, Colour(chunk::kLinColor24, 255, 0, 51) +
                                                                   Colour(chunk::kColor24, 10, 20, 30))))
      .RawObject(MaterialWith("GammaOnly", Wrap(chunk::kDiffuse, Colour(chunk::kLinColor24, 0, 255, 0))))
      .RawObject(MaterialWith("NoColour", Wrap(chunk::kDiffuse, "")))
      .RawObject(MaterialWith("FloatAndByte", Wrap(chunk::kDiffuse, Wrap(kFloatColour, std::string(12, '\0')) +
                                                                        Colour(chunk::kColor24, 51, 102, 255))))
      .RawObject(MaterialWith("SecondMapOnly", Wrap(kSecondMap, MapName("bump.bmp"))))
      .RawObject(MaterialWith("FirstMapLater",
                              Wrap(kSecondMap, MapName("bump.bmp")) + Wrap(chunk::kTexMap, MapName("wood.bmp"))));
  ASSERT_EQ(Open(b.Build()), OpenResult::Ok);
  struct Case {
    const char* name;
    float r, g, b;
    const char* map;
  };
  const Case cases[] = {
      {"GammaFirst", 1.0f, 0.0f, 0.2f, ""},  // 0x0012 wins in either order
      {"GammaOnly", 0.0f, 1.0f, 0.0f, ""},
      {"NoColour", 0.0f, 0.0f, 0.0f, ""},
      {"FloatAndByte", 0.2f, 0.4f, 1.0f, ""},
      {"SecondMapOnly", 0.0f, 0.0f, 0.0f, ""},
      {"FirstMapLater", 0.0f, 0.0f, 0.0f, "wood.bmp"},
  };
  // The name is streamed into the messages because a failing line alone would not tell which case
  // it was.
  for (const Case& c : cases) {
    SourceMaterialPtr m;
    ASSERT_EQ(FetchMaterial(*scene, c.name, m), FetchResult::Ok) << c.name;
    EXPECT_EQ(m->name, c.name);
    EXPECT_FLOAT_EQ(m->diffuse[0], c.r) << c.name;
    EXPECT_FLOAT_EQ(m->diffuse[1], c.g) << c.name;
    EXPECT_FLOAT_EQ(m->diffuse[2], c.b) << c.name;
    EXPECT_EQ(m->textureMap, c.map) << c.name;
  }
  // Only a whole, byte-equal name matches.
  for (const char* other : {"", "Gamma", "GammaFirstX", "gammafirst", "GammaFirst "}) {
    // A fresh pointer for every name, so that the null check shows that a miss hands nothing over.
    SourceMaterialPtr m;
    EXPECT_EQ(FetchMaterial(*scene, other, m), FetchResult::None) << '"' << other << '"';
    EXPECT_EQ(m, nullptr);
  }
}

TEST_F(SceneTest, MaterialLibraryTopEntriesOnlyWithoutMeshDataMaterials) {
  std::string top = SceneBuilder::MaterialChunk({"Top", std::array<std::uint8_t, 3>{255, 0, 0}, {}, {}});
  std::string inner = SceneBuilder::MaterialChunk({"Inner", std::array<std::uint8_t, 3>{0, 0, 255}, {}, {}});
  SourceMaterialPtr m;
  // Mesh data that holds a material hides the entries beside it, so Top is not found although it
  // is stored first.
  ASSERT_EQ(Open(Wrap(chunk::kMaterialLibrary, top + Wrap(chunk::kMeshData, inner))), OpenResult::Ok);
  EXPECT_EQ(FetchMaterial(*scene, "Top", m), FetchResult::None);
  EXPECT_EQ(FetchMaterial(*scene, "Inner", m), FetchResult::Ok);
  // With the mesh data present but empty of materials, the entries at the top count again.
  ASSERT_EQ(Open(Wrap(chunk::kMaterialLibrary, top + Wrap(chunk::kMeshData, ""))), OpenResult::Ok);
  EXPECT_EQ(FetchMaterial(*scene, "Top", m), FetchResult::Ok);
  // In a scene, materials at the top are never looked at.
  ASSERT_EQ(Open(Wrap(chunk::kMain, top)), OpenResult::Ok);
  EXPECT_EQ(FetchMaterial(*scene, "Top", m), FetchResult::None);
}

TEST_F(SceneTest, ParentsOfEveryKind) {
  constexpr std::uint16_t kAmbientNode = 0xB001, kKeyframerHeader = 0xB00A;
  // Arguments follow the order of the node fields: the parent id comes before the node's own id.
  auto node = [](std::uint16_t kind, const char* name, std::uint16_t parent, std::optional<std::uint16_t> id,
                 const char* instance = "") {
    return SceneBuilder::NodeChunk({kind, name, parent, id, instance});
  };
  ChunkWriter headerless;
  // An object node with the id 8 but no name. It must not appear in the list, and H, which names 8
  // as its parent, must get an empty parent name.
  headerless.Begin(chunk::kObjectNode).Begin(chunk::kNodeId).U16(8).End().End();
  ChunkWriter keyframerHeader;
  keyframerHeader.Begin(kKeyframerHeader).U16(5).Str("MAXSCENE").U32(100).End();
  std::string nodes =
      keyframerHeader.bytes() + node(kAmbientNode, "$AMBIENT$", 0xFFFF, 0) +
      node(chunk::kObjectNode, "A", 0, 1) +  // ambient: no parent kind
      node(chunk::kTargetNode, "Cam.Target", 0xFFFF, 2) + node(chunk::kObjectNode, "B", 2, 10) +
      node(chunk::kLightTargetNode, "Spot.Target", 0xFFFF, 3) + node(chunk::kObjectNode, "C", 3, 11) +
      node(chunk::kSpotNode, "Spot", 0xFFFF, 4) + node(chunk::kObjectNode, "D", 4, 12) +
      node(chunk::kCameraNode, "Cam", 0xFFFF, 5, "X") +                              // instance of no object
      node(chunk::kObjectNode, "E", 5, 13) + node(chunk::kObjectNode, "F", 9, 14) +  // parent stored later
      node(chunk::kObjectNode, "Later", 0xFFFF, 9, "I") + node(chunk::kObjectNode, "Dup1", 0xFFFF, 7) +
      node(chunk::kObjectNode, "Dup2", 0xFFFF, 7) + node(chunk::kObjectNode, "G", 7, 15) +  // the first holder of an id
      headerless.bytes() + node(chunk::kObjectNode, "H", 8, 16) +                           // parent without a name
      node(chunk::kObjectNode, "Ping", 18, 17) +                                            // a cycle
      node(chunk::kObjectNode, "Pong", 17, 18, "P");
  // The keyframer stands alone in the main chunk, so listing nodes does not depend on mesh data
  // being there.
  ASSERT_EQ(Open(Wrap(chunk::kMain, Wrap(chunk::kKeyframer, nodes))), OpenResult::Ok);
  std::vector<std::pair<std::string, std::string>> got;
  for (const ObjectNode& n : ListObjectNodes(*scene)) got.emplace_back(n.name, n.parentName);
  // F asks for id 9 before Later is stored, so a parent cannot be looked up among earlier nodes
  // alone. Ping (17) and Pong (18) name each other; just the direct parent is reported, so the
  // cycle is not followed. E gets plain "Cam", without the instance name X, since the instance is
  // added for object nodes.
  std::vector<std::pair<std::string, std::string>> want = {
      {"A", ""},        {"B", "Cam.Target"}, {"C", "Spot.Target"}, {"D", "Spot"}, {"E", "Cam"},
      {"F", "Later.I"}, {"Later", ""},       {"Dup1", ""},         {"Dup2", ""},  {"G", "Dup1"},
      {"H", ""},        {"Ping", "Pong.P"},  {"Pong", "Ping"}};
  EXPECT_EQ(got, want);
}

TEST_F(SceneTest, ProjectFileAndTextFile) {
  // A project file has another root id but the same contents, and its meshes are found in the same
  // way.
  ASSERT_EQ(Open(SceneBuilder().Mesh(BoxMesh("Box", {0, 0, 0}, {1, 1, 1})).Build(chunk::kProject)), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 1);
  // The letters "Th" read as the little-endian id 0x6854, which is no scene root, so the text
  // opens as an empty scene and the lookups below find nothing.
  ASSERT_EQ(Open("This is a text file and no scene at all.\n"), OpenResult::Ok);
  EXPECT_EQ(CountMeshes(*scene), 0);
  SourceMeshPtr mesh;
  EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::None);
  SourceMaterialPtr material;
  EXPECT_EQ(FetchMaterial(*scene, "Red", material), FetchResult::None);
}

TEST_F(SceneTest, OpenFailsOnAFifoWithoutWaitingForAWriter) {
  std::string path = dir.File("pipe.3ds");
  // Nobody opens the pipe for writing. A plain blocking open for reading would wait for a writer,
  // and the test would hang here instead of failing.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(OpenAsRun(run, path, scene), OpenResult::OpenFailed);
  EXPECT_EQ(scene, nullptr);
}

TEST_F(SceneTest, OpenFailsOnAFileThatCannotBeRead) {
  std::string path = Write(SceneBuilder().Build());
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // Root may read a file whatever its mode bits say, so the check needs a process without that
  // privilege. The callback returns an empty string for success and otherwise the message.
  ExpectUnprivileged([&]() -> std::string {
    ScenePtr opened;
    return OpenAsRun(run, path, opened) == OpenResult::OpenFailed ? "" : "the unreadable file opened";
  });
}

}  // namespace
}  // namespace brix
