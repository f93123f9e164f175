// One scene written as .3ds, .gltf, .glb and .obj reads the same through
// the scene operations; the reader is chosen by content; the unit scale
// reaches every form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "scene/assimp/assimp_scene.h"
#include "scene/scene_format.h"
#include "tests/scene/scene_fixture.h"

namespace brix {
namespace {

using namespace test;

// How many representable floats lie between a and b.
std::int64_t UlpDistance(float a, float b) {
  auto ordered = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? std::int64_t(INT32_MIN) - i : std::int64_t(i);
  };
  return std::llabs(ordered(a) - ordered(b));
}

SceneBuilder MixedScene() {
  MeshSpec wall = QuadMesh("Wall", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}});
  wall.texCoords = {{0.25f, 0.75f}, {1, 0}, {0, 1}, {0.1f, 0.3f}};
  wall.groups = {{"Red", {0}}, {"Blue", {1}}};
  MeshSpec body = BoxMesh("Body", {-1, -2, 0}, {1, 2, 5});
  MeshSpec arm = TriangleMesh("Arm", {1, 0, 4}, {3, 0, 4}, {3, 0.5f, 4.5f});
  arm.groups = {{"Blue", {0}}};
  MeshSpec plain = BoxMesh("_marker", {0, 0, 0}, {1, 1, 1});
  SceneBuilder b;
  b.Material({"Red", std::array<std::uint8_t, 3>{200, 10, 0}, std::nullopt, std::string("red.bmp")})
      .Material({"Blue", std::array<std::uint8_t, 3>{1, 2, 3}, std::array<std::uint8_t, 3>{0, 0, 255}, std::nullopt})
      .Mesh(wall)
      .Camera("Cam01")
      .Mesh(body)
      .Mesh(arm)
      .Mesh(plain)
      .Node({chunk::kObjectNode, "Body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "Arm", 0, 1, ""});
  return b;
}

struct Read {
  std::vector<SourceMesh> meshes;
  std::vector<ObjectNode> parented;  // the nodes that have a parent
  std::string log;
};

Read ReadAll(const std::string& path, std::vector<std::string> materialNames, std::vector<SourceMaterial>* materials) {
  RecordingHost host;
  RunContext run(host);
  Read read;
  ScenePtr scene;
  EXPECT_EQ(OpenAsRun(run, path, scene), OpenResult::Ok) << host.log;
  if (!scene) return read;
  for (int i = 0; i < CountMeshes(*scene); ++i) {
    SourceMeshPtr mesh;
    EXPECT_EQ(Fetch(run, *scene, i, mesh), FetchResult::Ok);
    if (mesh) read.meshes.push_back(*mesh);
  }
  for (const std::string& name : materialNames) {
    SourceMaterialPtr material;
    EXPECT_EQ(FetchMaterial(*scene, name, material), FetchResult::Ok) << name;
    if (material && materials) materials->push_back(*material);
  }
  for (const ObjectNode& node : ListObjectNodes(*scene))
    if (!node.parentName.empty()) read.parented.push_back(node);
  read.log = host.log;
  return read;
}

std::string FormName(const ::testing::TestParamInfo<SceneForm>& form) { return ExtensionOf(form.param).substr(1); }

class EveryForm : public SceneTest, public ::testing::WithParamInterface<SceneForm> {};

TEST_P(EveryForm, GivesTheRecordsOfTheThreeDs) {
  const SceneBuilder b = MixedScene();
  const bool assimp = GetParam() == SceneForm::Collada || GetParam() == SceneForm::Fbx;
  if (assimp && !AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  std::vector<SourceMaterial> wantMaterials, gotMaterials;
  const Read want = ReadAll(WriteSceneFiles(dir.path(), (assimp ? b.InFirstUseOrder() : b).BuildAs(SceneForm::ThreeDs, "want")),
                            {"Red", "Blue"}, &wantMaterials);
  const Read got = ReadAll(WriteSceneFiles(dir.path(), b.BuildAs(GetParam(), "got")), {"Red", "Blue"}, &gotMaterials);
  EXPECT_EQ(got.log, "");

  ASSERT_EQ(got.meshes.size(), want.meshes.size());
  for (std::size_t i = 0; i < want.meshes.size(); ++i) {
    const SourceMesh& w = want.meshes[i];
    const SourceMesh& g = got.meshes[i];
    SCOPED_TRACE(w.name);
    EXPECT_EQ(g.name, w.name);
    // assimp gives a Collada mesh without a material the scene's first one.
    if (!(GetParam() == SceneForm::Collada && w.materialName.empty())) {
      EXPECT_EQ(g.materialName, w.materialName);
    }
    ASSERT_EQ(g.vertices.size(), w.vertices.size());
    // assimp's number parser may land a float off by an ULP.
    const std::int64_t ulps = assimp ? 4 : 0;
    for (std::size_t k = 0; k < w.vertices.size(); ++k) {
      EXPECT_LE(UlpDistance(g.vertices[k].x, w.vertices[k].x), ulps) << k;
      EXPECT_LE(UlpDistance(g.vertices[k].y, w.vertices[k].y), ulps) << k;
      EXPECT_LE(UlpDistance(g.vertices[k].z, w.vertices[k].z), ulps) << k;
    }
    ASSERT_EQ(g.faces.size(), w.faces.size());
    for (std::size_t k = 0; k < w.faces.size(); ++k)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(g.faces[k].indices[c], w.faces[k].indices[c]);
    ASSERT_EQ(g.texCoords.size(), w.texCoords.size());
    for (std::size_t k = 0; k < w.texCoords.size(); ++k) {
      EXPECT_LE(UlpDistance(g.texCoords[k].u, w.texCoords[k].u), ulps);
      EXPECT_LE(UlpDistance(g.texCoords[k].v, w.texCoords[k].v), 4) << g.texCoords[k].v << " " << w.texCoords[k].v;
    }
  }
  ASSERT_EQ(gotMaterials.size(), wantMaterials.size());
  for (std::size_t i = 0; i < wantMaterials.size(); ++i) {
    EXPECT_EQ(gotMaterials[i].name, wantMaterials[i].name);
    EXPECT_EQ(gotMaterials[i].textureMap, wantMaterials[i].textureMap);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(gotMaterials[i].diffuse[c], wantMaterials[i].diffuse[c]);
  }
  // OBJ has no hierarchy.
  ASSERT_EQ(got.parented.size(), GetParam() == SceneForm::Obj ? 0u : want.parented.size());
  for (std::size_t i = 0; i < got.parented.size(); ++i) {
    EXPECT_EQ(got.parented[i].name, want.parented[i].name);
    EXPECT_EQ(got.parented[i].parentName, want.parented[i].parentName);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryForm,
                         ::testing::Values(SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj, SceneForm::Collada,
                                           SceneForm::Fbx),
                         FormName);

TEST(SceneFormatTest, ContentChoosesTheReaderAndTheExtensionHints) {
  const std::string threeDs = SceneBuilder().Build();
  struct Case {
    const char* path;
    std::string bytes;
    SceneFormat want;
  } cases[] = {
      {"a.3ds", threeDs, SceneFormat::ThreeDs},
      {"a.obj", threeDs, SceneFormat::ThreeDs},
      {"a.3ds", "glTF\x02\0\0\0", SceneFormat::GltfBinary},
      {"a.obj", "glTF", SceneFormat::GltfBinary},
      {"a.3ds", "\xEF\xBB\xBF \n{\"asset\":{}}", SceneFormat::Gltf},
      {"a.glb", "{}", SceneFormat::Gltf},
      {"a.GLB", "garbage", SceneFormat::GltfBinary},
      {"a.Gltf", "", SceneFormat::Gltf},
      {"a.OBJ", "", SceneFormat::Obj},
      {"a.3ds", "# exported\n\nmtllib a.mtl\no Cube\nv 0 0 0\n", SceneFormat::Obj},
      {"a", "v 1 2 3\nf 1 1 1\n", SceneFormat::Obj},
      {"a.3ds", "hello world\n", SceneFormat::ThreeDs},
      {"a.3ds", "v\x01 1 2 3\n", SceneFormat::ThreeDs},
      {"a.3ds", "", SceneFormat::ThreeDs},
      {"a.3ds", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), SceneFormat::ThreeDs},
      {"a", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), SceneFormat::Unknown},
      {"a.xyz", "hello world\n", SceneFormat::Unknown},
      {"a.3ds.bak", "", SceneFormat::Unknown},
      {"a",
       std::string("\xFF\xFEv\0 \0"
                   "1\0",
                   8),
       SceneFormat::Obj},
      {"a.3ds",
       std::string("\xFE\xFF\0v\0 \0"
                   "1",
                   8),
       SceneFormat::Obj},
      {"a", std::string("\xFF\xFEh\0i\0", 6), SceneFormat::Unknown},
      {"a.3ds", std::string("Kaydara FBX Binary  \0\x1a\0", 23), SceneFormat::Fbx},
      {"a.obj", "; FBX 7.4.0 project file\n", SceneFormat::Fbx},
      {"a", "\xEF\xBB\xBF\nFBXHeaderExtension:  {\n", SceneFormat::Fbx},
      {"a.gltf", "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\">", SceneFormat::Collada},
      {"a.fbx", "garbage", SceneFormat::Unknown},
      {"a.dae", "<?xml version=\"1.0\"?>\n<svg/>", SceneFormat::Unknown},
      // Content that two formats' tests take: the stronger test, then the
      // earlier row, decides.
      {"a.gltf", "{\nFBXHeaderExtension:  {\n", SceneFormat::Fbx},
      {"a", "MM text\nFBXHeaderExtension:  {\n", SceneFormat::ThreeDs},
      {"a", "glTF\nFBXHeaderExtension:  {\n", SceneFormat::GltfBinary},
      {"a", "; FBX\n<COLLADA>", SceneFormat::Fbx},
      {"a.obj", "{\"asset\":{}}", SceneFormat::Gltf},
      {"a.glb", "v 1 2 3\n", SceneFormat::GltfBinary},
      {"a.fbx", "v 1 2 3\n", SceneFormat::Obj},
      {"a.dae", "", SceneFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectSceneFormat(c.path, c.bytes), c.want) << c.path << " " << c.bytes;
}

TEST(SceneFormatTest, SceneFileNames) {
  for (const char* name : {"a.3ds", "b.GLTF", "c.glb", "/x/d.Obj", "e.FBX", "f.dae"})
    EXPECT_TRUE(IsSceneFileName(name)) << name;
  for (const char* name : {"a.mtl", "b.bin", "c", "obj", "d.3ds.txt"}) EXPECT_FALSE(IsSceneFileName(name)) << name;
}

TEST(SceneFormatTest, SameFormatPatternNamesEveryExtensionOfTheRow) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"a.glb", "*.glb;*.gltf"},
      {"/x/a.GLTF", "*.glb;*.gltf"},
      {"a.obj", "*.obj"},
      {"a.Fbx", "*.fbx"},
      {"a.dae", "*.dae"},
      {"a.3ds", "*.3ds"},
      {"a", "*.3ds"},
      {"a.mtl", "*.3ds"},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFormatPattern(c.path), c.want) << c.path;
}

class UnitScaleTest : public SceneTest, public ::testing::WithParamInterface<SceneForm> {};

TEST_P(UnitScaleTest, MultipliesEveryPosition) {
  const SceneBuilder b = SceneBuilder().Mesh(TriangleMesh("T", {1, 2, 3}, {-4, 0.5f, 0}, {100, 200, 300}));
  const std::string path = WriteSceneFiles(dir.path(), b.BuildAs(GetParam(), "scene"));
  ScenePtr scaled;
  {
    RunContext scaledRun(host);
    scaledRun.scene.unitScale = 0.25;
    ASSERT_EQ(OpenAsRun(scaledRun, path, scaled), OpenResult::Ok);
  }
  // The scene keeps the factor it was opened with.
  SourceMeshPtr mesh;
  ASSERT_EQ(Fetch(run, *scaled, 0, mesh), FetchResult::Ok);
  EXPECT_EQ(mesh->vertices[0], (Vector3{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(mesh->vertices[1], (Vector3{-1, 0.125f, 0}));
  EXPECT_EQ(mesh->vertices[2], (Vector3{25, 50, 75}));
}

TEST_P(UnitScaleTest, APositionScaledPastSinglePrecisionMakesTheMeshMalformed) {
  const SceneBuilder b = SceneBuilder().Mesh(TriangleMesh("Huge", {1, 2, 3}, {3e38f, 0, 0}, {0, 1, 0}));
  const std::string path = WriteSceneFiles(dir.path(), b.BuildAs(GetParam(), "scene"));
  run.scene.unitScale = 10;
  ASSERT_EQ(OpenAsRun(run, path, scene), OpenResult::Ok);
  SourceMeshPtr mesh;
  EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Failed);
  // An OBJ file names the line of the point's "v" statement.
  const std::string line = GetParam() == SceneForm::Obj ? "line 4: " : "";
  EXPECT_EQ(host.log, "Mesh 'Huge' is malformed: " + line + "point 1 has a coordinate that is not a finite number\r\n");
}

INSTANTIATE_TEST_SUITE_P(Forms, UnitScaleTest,
                         ::testing::Values(SceneForm::ThreeDs, SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj),
                         FormName);

TEST_F(SceneTest, AGltfOrObjThatCannotBeReadSaysWhyInTheLog) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("T", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  const std::vector<SceneFile> gltf = b.BuildAs(SceneForm::Gltf, "lost");
  WriteBytes(dir.File(gltf[0].name), gltf[0].bytes);  // without its .bin
  EXPECT_EQ(OpenAsRun(run, dir.File(gltf[0].name), scene), OpenResult::ReadFailed);
  EXPECT_FALSE(scene);
  WriteBytes(dir.File("escape.obj"), "mtllib ../x.mtl\nv 0 0 0\nf 1 1 1\n");
  EXPECT_EQ(OpenAsRun(run, dir.File("escape.obj"), scene), OpenResult::ReadFailed);
  EXPECT_EQ(host.log,
            "The scene cannot be read: buffer 0 'lost.bin' is missing or cannot be read\r\n"
            "The scene cannot be read: line 1: material library '../x.mtl' is not in the scene's folder\r\n");
  // A missing scene file is no read failure, whatever its extension.
  EXPECT_EQ(OpenAsRun(run, dir.File("missing.glb"), scene), OpenResult::OpenFailed);
}

// Bytes of no format, the same on every machine: the raw output of a
// seeded Mersenne Twister, which the standard fixes exactly.
std::string RandomBytes(std::size_t size) {
  std::mt19937 bits(20);
  std::string bytes;
  while (bytes.size() < size) bytes += char(bits() & 0xFF);
  return bytes;
}

// UTF-16 with its byte order mark of ASCII text.
std::string Utf16(std::string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

TEST_F(SceneTest, AFileThatHoldsNoSceneFailsWithOneLineSayingWhy) {
  const std::string random = RandomBytes(256);
  const std::string none = AssimpScenesRead()
                               ? "it is none of the scene formats Brix reads (3DS, glTF 2.0, OBJ, FBX, Collada)"
                               : "it is none of the scene formats Brix reads (3DS, glTF 2.0, OBJ)";
  const std::string gltf2 = "{\"asset\":{\"version\":\"2.0\"},";
  const std::string triangle = "\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}]}";
  struct Case {
    std::string name, bytes, line;  // line empty: read as a 3DS scene, no line
    OpenResult want = OpenResult::ReadFailed;
  } cases[] = {
      {"random.obj", random, "it is no text: byte 2 is a control character"},
      {"random.gltf", random, "it is no glTF JSON (it does not start with \"{\")"},
      {"random.glb", random, "it is no glTF binary (it does not start with \"glTF\")"},
      {"random.xyz", random, none},
      {"random", random, none},
      {"cube.ply", "ply\nformat ascii 1.0\n",
       "it is a scene of the PLY format, which Brix does not read: export it as glTF, FBX, Collada, OBJ or 3DS"},
      {"cube.stl", "solid cube\n facet normal 0 0 1\n",
       "it is a scene of the STL format, which Brix does not read: export it as glTF, FBX, Collada, OBJ or 3DS"},
      {"cube.x", "xof 0303txt 0032\n",
       "it is a scene of the DirectX format, which Brix does not read: export it as glTF, FBX, Collada, OBJ or 3DS"},
      {"random.3ds", random, "", OpenResult::Ok},  // a first chunk that is no scene chunk: an empty scene
      {"empty.3ds", "", ""},
      {"empty.obj", "", "it is empty"},
      {"blank.obj", " \r\n\t\n", "it is empty"},
      {"comments.obj", "# exported\n\n  # by hand\n", "it holds nothing but comments"},
      {"words.obj", "hello world\n", "it holds no OBJ statement"},
      {"empty.gltf", "", "it is empty"},
      {"empty.glb", "", "it is empty"},
      {"empty.xyz", "", "it is empty"},
      {"utf32.obj", std::string("\xFF\xFE\0\0v\0\0\0", 8),
       "it is UTF-32 text, which Brix does not read: save it as UTF-8"},
      {"nomark.obj",
       std::string("v\0 \0"
                   "1\0",
                   6),
       "it looks like UTF-16 text without a byte order mark: save it as UTF-8"},
      {"broken.obj", std::string("\xFF\xFEv\0\x00\xD8 \0", 8), "its UTF-16 text has a broken character at byte 4"},
      {"old.gltf", "{\"asset\":{\"version\":\"1.0\"},\"meshes\":{\"box\":{\"primitives\":[]}}}",
       "it is glTF 1.0, which Brix does not read: save it as glTF 2.0"},
      // The binary chunk claims 12 bytes where 4 are left.
      {"overrun.glb",
       std::string("glTF\x02\0\0\0\x3C\0\0\0\x1C\0\0\0JSON", 20) + "{\"asset\":{\"version\":\"2.0\"}} " +
           std::string("\x0C\0\0\0BIN\0\0\0\0\0", 12),
       "its binary chunk reaches past the file's end"},
      {"old.glb", std::string("glTF\x01\0\0\0", 8) + std::string(12, '\0'),
       "it is a glTF 1.0 binary, which Brix does not read: save it as glTF 2.0"},
      {"object.gltf", gltf2 + "\"meshes\":[{\"primitives\":{}}]," + triangle, "meshes[0].primitives is no array"},
      {"range.gltf", gltf2 + "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":5}}]}]," + triangle,
       "meshes[0].primitives[0].attributes.POSITION: accessor 5 does not exist"},
      {"specular-glossiness.gltf",
       gltf2 + "\"extensionsUsed\":[\"KHR_texture_transform\",\"KHR_materials_pbrSpecularGlossiness\"],"
               "\"extensionsRequired\":[\"KHR_materials_pbrSpecularGlossiness\"]}",
       "it needs the glTF extension 'KHR_materials_pbrSpecularGlossiness', which Brix does not read"},
      {"unbuffered.gltf", gltf2 + "\"buffers\":[{\"uri\":\"scene.bin\",\"byteLength\":36}]}",
       "buffer 0 'scene.bin' is missing or cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.log.clear();
    EXPECT_EQ(OpenAsRun(run, Write(c.bytes, c.name), scene), c.want);
    EXPECT_EQ(host.log, c.line.empty() ? "" : "The scene cannot be read: " + c.line + "\r\n");
    if (scene) {
      EXPECT_EQ(CountMeshes(*scene), 0);
    }
  }
}

TEST_F(SceneTest, AUtf16ObjWithItsByteOrderMarkReadsAsItsUtf8) {
  const std::string plain = "o Tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // The UTF-8 mark is left out too, so that the first statement counts.
  for (const std::string& bytes : {Utf16(plain, false), Utf16(plain, true), "\xEF\xBB\xBF" + plain,
                                   std::string("\xFF\xFE#\0 \0\xE9\0\n\0", 10) + Utf16(plain, false).substr(2)}) {
    SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 4)));
    // Named without an extension, the mark and the first statement choose OBJ.
    for (const char* name : {"tri.obj", "tri"}) {
      ASSERT_EQ(OpenAsRun(run, Write(bytes, name), scene), OpenResult::Ok) << host.log;
      ASSERT_EQ(CountMeshes(*scene), 1);
      SourceMeshPtr mesh;
      ASSERT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok);
      EXPECT_EQ(mesh->name, "Tri");
      ASSERT_EQ(mesh->vertices.size(), 3u);
      EXPECT_EQ(mesh->vertices[1], (Vector3{1, 0, 0}));
    }
  }
  EXPECT_EQ(host.log, "");
}

TEST_F(SceneTest, AGltfMaterialNamedLongerThanA3dsHoldsIsCutAndItsLongTextureMapCannotBeRead) {
  MeshSpec t = TriangleMesh("T", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  SceneBuilder b;
  b.Material({std::string(64, 'm'), std::array<std::uint8_t, 3>{1, 2, 3}, std::nullopt, std::nullopt})
      .Material({"Maps", std::nullopt, std::nullopt, std::string(64, 't')})
      .Mesh(t);
  ASSERT_EQ(OpenAsRun(run, WriteSceneFiles(dir.path(), b.BuildAs(SceneForm::Glb, "long")), scene), OpenResult::Ok);
  SourceMaterialPtr material;
  EXPECT_EQ(FetchMaterial(*scene, std::string(64, 'm'), material), FetchResult::None);
  EXPECT_EQ(FetchMaterial(*scene, std::string(63, 'm'), material), FetchResult::Ok);
  ASSERT_TRUE(material);
  EXPECT_EQ(material->diffuse[2], 3 / 255.0f);
  EXPECT_EQ(host.log, "Material '" + std::string(64, 'm') + "' is named '" + std::string(63, 'm') + "'\r\n");
  material.reset();
  EXPECT_EQ(FetchMaterial(*scene, "Maps", material), FetchResult::Failed);
  EXPECT_EQ(FetchMaterial(*scene, "Other", material), FetchResult::None);
  EXPECT_FALSE(material);
}

}  // namespace
}  // namespace brix
