// FBX and Collada through assimp: the file's axes turned to z up, the unit
// the file declares applied (and unusable ones refused), a node's meshes split by material merged back, a
// mirroring placement keeping the triangles' front, assimp's failures as a
// reason, and nothing printed by assimp. (The forms test proves the rest
// against the .3ds of the same scene.)
#include <gtest/gtest.h>

#include "scene/assimp/assimp_scene.h"
#include "tests/scene/scene_fixture.h"

namespace brix {
namespace {

using namespace test;

class AssimpSceneTest : public SceneTest {
protected:
  void SetUp() override {
    if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  }

  // The one mesh of the scene file, opened and fetched.
  SourceMesh OnlyMesh(const std::string& bytes, const std::string& name) {
    EXPECT_EQ(OpenAsRun(run, Write(bytes, name), scene), OpenResult::Ok) << host.log;
    SourceMeshPtr mesh;
    if (scene) {
      EXPECT_EQ(CountMeshes(*scene), 1);
      EXPECT_EQ(Fetch(run, *scene, 0, mesh), FetchResult::Ok) << host.log;
    }
    return mesh ? *mesh : SourceMesh{};
  }
};

SceneBuilder Triangle() {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9}));
  return b;
}

// The text with its first `from` replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& with) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), with);
  return text;
}

std::string FbxAxes(const std::string& fbx, int up, int upSign, int front, int frontSign, int coord, int coordSign) {
  std::string out = fbx;
  const std::pair<const char*, int> values[] = {{"UpAxis", up},       {"UpAxisSign", upSign},
                                                {"FrontAxis", front}, {"FrontAxisSign", frontSign},
                                                {"CoordAxis", coord}, {"CoordAxisSign", coordSign}};
  for (const auto& [key, value] : values) {
    const std::string entry = std::string("\"") + key + "\", \"int\", \"Integer\", \"\",";
    const std::size_t at = out.find(entry);
    if (at == std::string::npos) continue;
    const std::size_t number = at + entry.size(), end = out.find('\n', number);
    out.replace(number, end - number, std::to_string(value));
  }
  return out;
}

// The fixture's FBX with its UnitScaleFactor (100, metres) set to value.
std::string FbxUnit(const std::string& fbx, const std::string& value) {
  return Replaced(fbx, "\"UnitScaleFactor\", \"double\", \"Number\", \"\",100",
                  "\"UnitScaleFactor\", \"double\", \"Number\", \"\"," + value);
}

// The fixture's Collada with its <unit meter> (1) set to value.
std::string ColladaUnit(const std::string& dae, const std::string& value) {
  return Replaced(dae, "meter=\"1\"", "meter=\"" + value + "\"");
}

constexpr const char* kCentimetresLine = "The scene's unit is 0.01 m: its positions are multiplied by 0.01\r\n";

Vector3 Centimetres(Vector3 p) { return {float(p.x * 0.01), float(p.y * 0.01), float(p.z * 0.01)}; }

// Each case: the file, how each 3DS point (x, y, z) of the triangle comes
// out, a mirrored one with its winding turned, and the log: a unit other
// than the metre is applied and said.
TEST_F(AssimpSceneTest, TheFileAxesAreTurnedToZUpAndTheDeclaredUnitApplied) {
  const std::string fbx = Triangle().BuildAs(SceneForm::Fbx, "t").front().bytes;
  const std::string dae = Triangle().BuildAs(SceneForm::Collada, "t").front().bytes;
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    Vector3 (*point)(Vector3);
    bool mirrored;
    const char* log;
  };
  const Case cases[] = {
      {"FBX y up in metres", fbx, "a.fbx", [](Vector3 p) { return p; }, false, ""},
      {"FBX in centimetres", FbxUnit(fbx, "1"), "b.fbx", Centimetres, false, kCentimetresLine},
      {"FBX in inches", FbxUnit(fbx, "2.54"), "i.fbx",
       [](Vector3 p) {
         return Vector3{float(p.x * 0.0254), float(p.y * 0.0254), float(p.z * 0.0254)};
       },
       false, "The scene's unit is 0.0254 m: its positions are multiplied by 0.0254\r\n"},
      // The stored (x, z, -y) read as z up (3ds Max's axes).
      {"FBX z up", FbxAxes(fbx, 2, 1, 1, -1, 0, 1), "c.fbx",
       [](Vector3 p) {
         return Vector3{p.x, p.z, -p.y};
       },
       false, ""},
      {"FBX x mirrored", FbxAxes(fbx, 1, 1, 2, 1, 0, -1), "d.fbx",
       [](Vector3 p) {
         return Vector3{-p.x, p.y, p.z};
       },
       true, ""},
      {"Collada z up in metres", dae, "e.dae", [](Vector3 p) { return p; }, false, ""},
      // The stored (x, y, z) read as y up.
      {"Collada y up", Replaced(dae, "Z_UP", "Y_UP"), "f.dae",
       [](Vector3 p) {
         return Vector3{p.x, -p.z, p.y};
       },
       false, ""},
      {"Collada in centimetres", ColladaUnit(dae, "0.01"), "g.dae", Centimetres, false, kCentimetresLine},
      {"Collada y up in centimetres", ColladaUnit(Replaced(dae, "Z_UP", "Y_UP"), "0.01"), "h.dae",
       [](Vector3 p) {
         return Centimetres({p.x, -p.z, p.y});
       },
       false, kCentimetresLine},
  };
  const MeshSpec want = TriangleMesh("Tri", {1, 2, 3}, {4, -5, 6}, {7, 8, -9});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each variant was made.
    const bool original = &c == &cases[0] || &c == &cases[5];
    EXPECT_EQ(c.bytes == fbx || c.bytes == dae, original);
    host.log.clear();
    const SourceMesh mesh = OnlyMesh(c.bytes, c.name);
    EXPECT_EQ(host.log, c.log);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(mesh.vertices[k], c.point(want.points[k])) << k;
    ASSERT_EQ(mesh.faces.size(), 1u);
    const SourceFace face = mesh.faces[0];
    EXPECT_EQ(face.indices[0], 0);
    EXPECT_EQ(face.indices[1], c.mirrored ? 2 : 1);
    EXPECT_EQ(face.indices[2], c.mirrored ? 1 : 2);
  }
}

// A unit that is no size refuses the scene, saying which it is.
TEST_F(AssimpSceneTest, AUnitThatIsNotAPositiveNumberRefusesTheScene) {
  const std::string fbx = Triangle().BuildAs(SceneForm::Fbx, "t").front().bytes;
  const std::string dae = Triangle().BuildAs(SceneForm::Collada, "t").front().bytes;
  struct Case {
    std::string bytes;
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {FbxUnit(fbx, "0"), "zero.fbx", "its unit (UnitScaleFactor 0) is not a positive number"},
      {FbxUnit(fbx, "-100"), "negative.fbx", "its unit (UnitScaleFactor -100) is not a positive number"},
      {FbxUnit(fbx, "nan"), "nan.fbx", "its unit (UnitScaleFactor nan) is not a positive number"},
      {FbxUnit(fbx, "inf"), "inf.fbx", "its unit (UnitScaleFactor inf) is not a positive number"},
      {ColladaUnit(dae, "0"), "zero.dae", "its unit (meter 0) is not a positive number"},
      {ColladaUnit(dae, "-0.01"), "negative.dae", "its unit (meter -0.01) is not a positive number"},
      {ColladaUnit(Replaced(dae, "Z_UP", "Y_UP"), "-2"), "negative-y.dae",
       "its unit (meter -2) is not a positive number"},
      {ColladaUnit(dae, "nan"), "nan.dae", "its unit (meter nan) is not a positive number"},
      {ColladaUnit(dae, "inf"), "inf.dae", "its unit (meter nan) is not a positive number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.bytes, c.name[std::string(c.name).size() - 1] == 'x' ? fbx : dae);
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(c.bytes, c.name)), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.reason);
  }
}

TEST_F(AssimpSceneTest, UnusableAxisSettingsAreAReason) {
  const std::string fbx = FbxAxes(Triangle().BuildAs(SceneForm::Fbx, "t").front().bytes, 1, 1, 1, 1, 0, 1);
  std::string why;
  EXPECT_EQ(WithReason(OpenScene(run, Write(fbx, "a.fbx")), why), OpenResult::ReadFailed);
  EXPECT_EQ(why, "its axis settings do not name three different axes");
}

// A quad whose two triangles use two materials: assimp makes two meshes of
// the node, read back as one with the first material and shared corners.
TEST_F(AssimpSceneTest, ANodesMeshesSplitByMaterialAreOneMesh) {
  MeshSpec quad = QuadMesh("Quad", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
  quad.groups = {{"A", {0, 1}}};
  SceneBuilder b;
  b.Material({"A", std::array<std::uint8_t, 3>{255, 0, 0}, std::nullopt, std::nullopt})
      .Material({"B", std::array<std::uint8_t, 3>{0, 255, 0}, std::nullopt, std::nullopt})
      .Mesh(quad);
  // The second triangle made a <triangles> element of material B.
  std::string dae = b.BuildAs(SceneForm::Collada, "q").front().bytes;
  const std::string head = "<triangles count=\"2\" material=\"used\">";
  const std::size_t at = dae.find(head), p = dae.find("<p>", at);
  ASSERT_NE(at, std::string::npos);
  const std::string inputs = dae.substr(at + head.size(), p - at - head.size());
  dae = Replaced(dae, head + inputs + "<p>0 1 2 2 3 0</p></triangles>",
                 "<triangles count=\"1\" material=\"used\">" + inputs + "<p>0 1 2</p></triangles>" +
                     "<triangles count=\"1\" material=\"other\">" + inputs + "<p>2 3 0</p></triangles>");
  dae = Replaced(dae, "</technique_common></bind_material>",
                 "<instance_material symbol=\"other\" target=\"#material1\"/></technique_common></bind_material>");
  ASSERT_NE(dae.find("material=\"other\""), std::string::npos);
  const SourceMesh mesh = OnlyMesh(dae, "q.dae");
  EXPECT_EQ(mesh.name, "Quad");
  EXPECT_EQ(mesh.materialName, "A");
  EXPECT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.faces[1].indices[0], 2);
  EXPECT_EQ(mesh.faces[1].indices[1], 3);
  EXPECT_EQ(mesh.faces[1].indices[2], 0);
  EXPECT_EQ(host.log, "");
}

TEST_F(AssimpSceneTest, LinesBesideTheTrianglesAreLeftOutWithANote) {
  std::string dae = Triangle().BuildAs(SceneForm::Collada, "t").front().bytes;
  dae = Replaced(dae, "</triangles>",
                 "</triangles><lines count=\"1\"><input semantic=\"VERTEX\" source=\"#geometry0-vertices\" "
                 "offset=\"0\"/><p>0 1</p></lines>");
  ASSERT_NE(dae.find("<lines"), std::string::npos);
  const SourceMesh mesh = OnlyMesh(dae, "l.dae");
  EXPECT_EQ(mesh.faces.size(), 1u);
  EXPECT_EQ(host.log, "Mesh 'Tri': its points and lines are left out\r\n");
}

// A binary FBX 7.4 of one node "V" holding one array property of type 'd'
// that counts count elements and stores none.
std::string BinaryFbxArray(std::uint32_t count) {
  auto u32 = [](std::uint32_t v) {
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[std::size_t(k)] = char((v >> (8 * k)) & 0xFF);
    return b;
  };
  std::string fbx = std::string("Kaydara FBX Binary  \0\x1a\0", 23) + u32(7400);
  const std::string property = "d" + u32(count) + u32(1) + u32(0);
  const std::size_t end = fbx.size() + 13 + 1 + property.size();
  fbx += u32(std::uint32_t(end)) + u32(1) + u32(std::uint32_t(property.size())) + "\x01" + "V" + property;
  return fbx + std::string(13, '\0') + std::string(160, '\0');
}

// Counts that would make assimp reserve or inflate without bound are
// refused before it reads the file.
TEST_F(AssimpSceneTest, ArrayCountsBeyondTheFileAreRefused) {
  std::string ascii = Triangle().BuildAs(SceneForm::Fbx, "t").front().bytes;
  ascii.replace(ascii.find("Vertices: *9 {"), 14, "Vertices: *4000000000 {");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"ascii.fbx", ascii, "an array counts 4000000000 elements, more than the file holds"},
      {"binary.fbx", BinaryFbxArray(0x40000000u),
       "its arrays hold 8589934592 bytes, more than Brix reads from a file of its size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(c.bytes, c.name)), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.reason);
  }
  // The same binary file with a count that fits reaches assimp, which reads
  // an array whose bytes are missing as it likes: no bound refuses it.
  std::string why;
  WithReason(OpenScene(run, Write(BinaryFbxArray(2), "small.fbx")), why);
  EXPECT_EQ(why.find("more than"), std::string::npos) << why;
}

// assimp reads a Layer record's index without a check: one without it is
// refused before assimp sees the file (it crashed assimp).
TEST_F(AssimpSceneTest, ALayerWithoutItsIndexIsRefused) {
  const std::string fbx = Triangle().BuildAs(SceneForm::Fbx, "t").front().bytes;
  ASSERT_NE(fbx.find("Layer: 0 {"), std::string::npos);
  for (const char* layer : {"Layer:Texture: 0 {", "Layer: {", "Layer:"}) {
    SCOPED_TRACE(layer);
    std::string bytes = fbx;
    bytes.replace(bytes.find("Layer: 0 {"), 10, layer);
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(bytes, "layer.fbx")), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, "a Layer record holds no index");
  }
  ASSERT_EQ(OpenAsRun(run, Write(fbx, "t.fbx"), scene), OpenResult::Ok) << host.log;
}

// A Collada scene whose node n0 places the triangle and each node nK
// instances nK-1 twice; the scene places n(levels - 1), or with a cycle
// also n0 instances the top one.
std::string InstancedCollada(int levels, bool cycle) {
  std::string dae = Triangle().BuildAs(SceneForm::Collada, "t").front().bytes;
  std::string library = "<library_nodes><node id=\"n0\"><instance_geometry url=\"#geometry0\"/>" +
                        (cycle ? "<instance_node url=\"#n" + std::to_string(levels - 1) + "\"/>" : std::string()) +
                        "</node>";
  for (int i = 1; i < levels; ++i) {
    const std::string below = "<instance_node url=\"#n" + std::to_string(i - 1) + "\"/>";
    library += "<node id=\"n" + std::to_string(i) + "\">" + below + below + "</node>";
  }
  library += "</library_nodes>\n";
  dae.insert(dae.find("<library_visual_scenes>"), library);
  const std::size_t scene = dae.find("<visual_scene id=\"scene\">") + 26;
  dae.insert(scene,
             "<node id=\"top\" name=\"Top\"><instance_node url=\"#n" + std::to_string(levels - 1) + "\"/></node>");
  return dae;
}

// assimp copies every instanced node tree: instances that expand beyond
// the budget of the file's size, or that instance themselves, are refused
// before assimp reads the file; a few copies read.
TEST_F(AssimpSceneTest, NodeInstancesAreBoundedBeforeAssimpCopiesThem) {
  std::string why;
  EXPECT_EQ(WithReason(OpenScene(run, Write(InstancedCollada(24, false), "bomb.dae")), why), OpenResult::ReadFailed);
  EXPECT_EQ(why.rfind("its node instances expand to more than the ", 0), 0u) << why;
  EXPECT_EQ(WithReason(OpenScene(run, Write(InstancedCollada(3, true), "cycle.dae")), why), OpenResult::ReadFailed);
  EXPECT_EQ(why, "its nodes instance themselves");
  ASSERT_EQ(OpenAsRun(run, Write(InstancedCollada(3, false), "few.dae"), scene), OpenResult::Ok) << host.log;
  EXPECT_EQ(CountMeshes(*scene), 5);  // Tri, and four copies of n0 below Top
}

TEST_F(AssimpSceneTest, AssimpsFailureIsTheReasonAndNothingIsPrinted) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // its start
  };
  // A character in an index list would keep assimp's Collada parser adding
  // indexes without end: refused before assimp sees it.
  std::string endless = Triangle().BuildAs(SceneForm::Collada, "t").front().bytes;
  endless.replace(endless.find("<p>0 1 2</p>"), 12, "<p>0 1(2</p>");
  const Case cases[] = {
      {"endless.dae", endless, "its <p> list at byte "},
      {"a.fbx", std::string("Kaydara FBX Binary  \0\x1a\0", 23) + std::string(40, '\xff'),
       "a node record of the binary FBX runs past its end"},
      {"b.fbx", "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n", "assimp cannot read it"},
      {"c.dae", "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><library_geometries><geometry",
       "assimp cannot read it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const OpenResult result = WithReason(OpenScene(run, Write(c.bytes, c.name)), why);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, OpenResult::ReadFailed);
    EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
  }
}

// A Collada scene of the given libraries and visual scene nodes.
std::string ColladaOf(const std::string& libraries, const std::string& nodes) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Z_UP</up_axis></asset>\n" +
         libraries + "<library_visual_scenes><visual_scene id=\"scene\">\n" + nodes +
         "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene url=\"#scene\"/></scene>\n"
         "</COLLADA>\n";
}

// assimp builds a stand-in mesh for a scene without geometry (of its
// nodes as bones); Brix writes only what the file holds.
TEST_F(AssimpSceneTest, AColladaSceneWithoutGeometryHoldsNoMesh) {
  const std::string cameraAndLight = ColladaOf(
      "<library_cameras><camera id=\"cam\" name=\"Cam\"><optics><technique_common><perspective>"
      "<yfov>45</yfov><aspect_ratio>1</aspect_ratio><znear>0.1</znear><zfar>100</zfar></perspective>"
      "</technique_common></optics></camera></library_cameras>\n"
      "<library_lights><light id=\"sun\" name=\"Sun\"><technique_common><directional>"
      "<color>1 1 1</color></directional></technique_common></light></library_lights>\n",
      "<node id=\"n0\" name=\"Cam\"><translate>0 -5 2</translate><instance_camera url=\"#cam\"/></node>\n"
      "<node id=\"n1\" name=\"Sun\"><instance_light url=\"#sun\"/></node>\n");
  const std::string skeleton =
      ColladaOf("",
                "<node id=\"hip\" name=\"Hip\" sid=\"hip\" type=\"JOINT\"><translate>0 0 1</translate>"
                "<node id=\"knee\" name=\"Knee\" sid=\"knee\" type=\"JOINT\"><translate>0 0 -0.5</translate>"
                "<node id=\"foot\" name=\"Foot\" sid=\"foot\" type=\"JOINT\"><translate>0 0.2 -0.5</translate>"
                "</node></node></node>\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> nodes;
  } cases[] = {
      {"camera.dae", cameraAndLight, {}},
      {"skeleton.dae", skeleton, {"Hip", "Knee", "Foot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.log.clear();
    ASSERT_EQ(OpenAsRun(run, Write(c.bytes, c.name), scene), OpenResult::Ok) << host.log;
    EXPECT_EQ(CountMeshes(*scene), 0);
    std::vector<std::string> names;
    for (const ObjectNode& node : ListObjectNodes(*scene)) names.push_back(node.name);
    EXPECT_EQ(names, c.nodes);
    EXPECT_EQ(host.log, "");
  }
}

TEST_F(AssimpSceneTest, AUtf16ColladaReadsAsItsUtf8) {
  SceneBuilder b;
  b.Mesh(TriangleMesh("Tr\xC3\xA9", {1, 2, 3}, {4, -5, 6}, {7, 8, -9}));
  const std::string dae = b.BuildAs(SceneForm::Collada, "t").front().bytes;
  const SourceMesh want = OnlyMesh(dae, "utf8.dae");
  ASSERT_EQ(want.name, "Tr\xC3\xA9");
  const std::string declared = Replaced(dae, "encoding=\"utf-8\"", "encoding=\"UTF-16\"");
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    // Named without an extension, its content tells it.
    const SourceMesh got = OnlyMesh(Utf16Text(declared, bigEndian), "utf16");
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.vertices, want.vertices);
    ASSERT_EQ(got.faces.size(), want.faces.size());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(got.faces[0].indices[k], want.faces[0].indices[k]);
  }
  EXPECT_EQ(host.log, "");
  // Text that is no UTF-16 is refused before assimp sees it.
  std::string broken = Utf16Text(declared, false);
  const std::size_t at = broken.find(std::string("T\0r\0", 4));
  broken.replace(at, 2, std::string("\x00\xD8", 2));
  const struct {
    std::string bytes, reason;
  } refused[] = {
      {broken, "its UTF-16 text has a broken character at byte " + std::to_string(at)},
      {Utf16Text(declared, true) + "x", "its UTF-16 text ends in half a character"},
  };
  for (const auto& c : refused) {
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, Write(c.bytes, "broken.dae")), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, c.reason);
  }
}

// A build without assimp (BRIX_ASSIMP=OFF) knows the files by their
// content and refuses them saying so.
TEST(AssimpOffTest, ABuildWithoutAssimpRefusesFbxAndCollada) {
  if (AssimpScenesRead()) GTEST_SKIP() << "built with assimp";
  TempDir dir;
  RecordingHost host;
  RunContext run(host);
  ScenePtr scene;
  for (SceneForm form : {SceneForm::Fbx, SceneForm::Collada}) {
    const std::string path = WriteSceneFiles(dir.path(), Triangle().BuildAs(form, "t"));
    std::string why;
    EXPECT_EQ(WithReason(OpenScene(run, path), why), OpenResult::ReadFailed);
    EXPECT_EQ(why, std::string("it is ") + (form == SceneForm::Fbx ? "an FBX scene" : "a Collada scene") +
                       ", which this build of Brix does not read (built without assimp)");
  }
}

}  // namespace
}  // namespace brix
