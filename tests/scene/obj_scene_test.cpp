// The OBJ reader: groups, polygons, vertices from position and texture
// vertex pairs, material libraries and their folder, limits.
#include "scene/obj/obj_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"
#include "tests/support/platform_skips.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;

class ObjSceneTest : public ::testing::Test {
protected:
  OpenResult Read(const std::string& text, const std::string& name = "scene.obj") {
    const std::string path = dir.File(name);
    WriteBytes(path, text);
    return WithReason(ReadObjScene(run, path, text, scene), why);
  }
  const SourceMesh& Mesh(std::size_t i) {
    EXPECT_LT(i, scene.meshes.size());
    EXPECT_EQ(ReasonOf(scene.meshes[i].usable), "");
    return scene.meshes[i].mesh;
  }

  TempDir dir;
  RecordingHost host;
  RunContext run{host};
  DecodedScene scene;
  std::string why;
};

TEST_F(ObjSceneTest, GroupsInFileOrderWithTheirNamesAndNoHierarchy) {
  ASSERT_EQ(Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                 "o Zeta\nf 1 2 3\n"
                 "g Alpha \nf 1 3 4\n"
                 "o Lines\nl 1 2\n"
                 "g \nf 2 3 4\n"
                 "o Last one\nf -1 -2 -3\n"),
            OpenResult::Ok);
  ASSERT_EQ(scene.meshes.size(), 4u);
  EXPECT_EQ(Mesh(0).name, "Zeta");
  EXPECT_EQ(Mesh(1).name, "Alpha");
  EXPECT_EQ(Mesh(2).name, "scene");  // unnamed: the scene file's base name
  EXPECT_EQ(Mesh(3).name, "Last one");
  EXPECT_EQ(NotesLog(scene.notes), "Mesh '' is named 'scene'\r\n");
  EXPECT_TRUE(scene.nodes.empty());
  // Only the positions a group uses are its vertices, in file order; y up
  // becomes z up.
  ASSERT_EQ(Mesh(1).vertices.size(), 3u);
  EXPECT_EQ(Mesh(1).vertices[1], (Vector3{0, 0, 1}));
  EXPECT_EQ(Mesh(1).vertices[2], (Vector3{0, -1, 0}));
  // A zero stays a zero without sign through the axis change, as exporters
  // print zeros.
  EXPECT_FALSE(std::signbit(Mesh(1).vertices[0].y));
  EXPECT_EQ(Mesh(1).faces[0].indices[0], 0);
  EXPECT_EQ(Mesh(1).faces[0].indices[1], 1);
  EXPECT_EQ(Mesh(1).faces[0].indices[2], 2);
  // Relative indexes count back from the last position.
  EXPECT_EQ(Mesh(3).faces[0].indices[0], 2);
  EXPECT_EQ(Mesh(3).faces[0].indices[2], 0);
}

TEST_F(ObjSceneTest, PolygonsBecomeFansAndTextureSeamsSplitVertices) {
  ASSERT_EQ(Read("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\n"
                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.25\n"
                 "o Pent\nf 1/1 2/2 3/3 5/5 4/4\n"
                 "o Seam\nf 1/1 2/2 3/3\nf 1/5 3/3 4/4\n"
                 "o Mixed\nf 1 2 3\nf 1/2 3 4\n"),
            OpenResult::Ok);
  const SourceMesh& pent = Mesh(0);
  ASSERT_EQ(pent.faces.size(), 3u);
  const std::uint16_t fans[3][3] = {{0, 1, 2}, {0, 2, 4}, {0, 4, 3}};
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pent.faces[std::size_t(f)].indices[k], fans[f][k]);
  ASSERT_EQ(pent.texCoords.size(), 5u);
  // As stored: OBJ counts v from the bottom, as 3DS does.
  EXPECT_EQ(pent.texCoords[4].u, 0.5f);
  EXPECT_EQ(pent.texCoords[4].v, 0.25f);

  const SourceMesh& seam = Mesh(1);
  // Position 1 with texture vertices 1 and 5: two vertices, side by side.
  ASSERT_EQ(seam.vertices.size(), 5u);
  EXPECT_EQ(seam.vertices[0], seam.vertices[1]);
  EXPECT_EQ(seam.texCoords[0].u, 0.0f);
  EXPECT_EQ(seam.texCoords[1].u, 0.5f);
  EXPECT_EQ(seam.faces[1].indices[0], 1);

  const SourceMesh& mixed = Mesh(2);
  // A corner without a texture vertex gets (0, 0).
  ASSERT_EQ(mixed.vertices.size(), 5u);
  ASSERT_EQ(mixed.texCoords.size(), 5u);
  EXPECT_EQ(mixed.texCoords[0].u, 0.0f);
  EXPECT_EQ(mixed.texCoords[1].u, 1.0f);
}

TEST_F(ObjSceneTest, MaterialsFromTheLibraryAndTheFirstMaterialOfAGroup) {
  WriteBytes(dir.File("scene.mtl"),
             "newmtl Oak\nKd 0.5 0.25 2\nmap_Kd -s 1 1 1 maps/oak.bmp\n\nnewmtl Steel\nKd 0.1 0.2 0.3\n"
             "newmtl Printed\nKd 0.705882 0.117647 0.7058\n");
  ASSERT_EQ(Read("mtllib scene.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                 "o A\nusemtl Steel\nf 1 2 3\nusemtl Oak\nf 1 2 3\n"
                 "o B\nf 3 2 1\n"
                 "o C\nusemtl Unknown\nf 1 2 3\n"),
            OpenResult::Ok);
  EXPECT_EQ(Mesh(0).materialName, "Steel");
  ASSERT_EQ(Mesh(0).faces.size(), 2u);
  EXPECT_EQ(Mesh(1).materialName, "Oak");  // a material stays in use across groups
  EXPECT_EQ(Mesh(2).materialName, "");
  ASSERT_EQ(scene.materials.size(), 3u);
  EXPECT_EQ(scene.materials[0].name, "Oak");
  EXPECT_EQ(scene.materials[0].diffuse[0], 0.5f);
  EXPECT_EQ(scene.materials[0].diffuse[2], 1.0f);
  EXPECT_EQ(scene.materials[0].textureMap, "maps/oak.bmp");
  EXPECT_EQ(scene.materials[1].diffuse[1], 0.2f);
  // Six decimals of an 8-bit level are that level, as a .3ds holds it.
  EXPECT_EQ(scene.materials[2].diffuse[0], 180 / 255.0f);
  EXPECT_EQ(scene.materials[2].diffuse[1], 30 / 255.0f);
  EXPECT_EQ(scene.materials[2].diffuse[2], 0.7058f);
}

TEST_F(ObjSceneTest, AMissingLibraryIsLoggedAndItsMaterialsLeftOut) {
  ASSERT_EQ(Read("mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\no A\nusemtl Oak\nf 1 2 3\n"), OpenResult::Ok);
  EXPECT_EQ(NotesLog(scene.notes), "Material library 'gone.mtl' cannot be read: its materials are left out\r\n");
  EXPECT_EQ(Mesh(0).materialName, "");
  EXPECT_TRUE(scene.materials.empty());
}

TEST_F(ObjSceneTest, LibrariesOnlyFromTheScenesFolder) {
  std::filesystem::create_directory(dir.File("sub"));
  WriteBytes(dir.File("sub/m.mtl"), "newmtl Oak\nKd 1 0 0\n");
  ASSERT_EQ(Read("mtllib sub/m.mtl\n"), OpenResult::Ok);
  EXPECT_EQ(scene.materials.size(), 1u);
  for (const std::string name : {"../m.mtl", "/etc/m.mtl", "sub/../../m.mtl", "C:/m.mtl", "http://x/m.mtl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read("mtllib " + name + "\n"), OpenResult::ReadFailed);
    EXPECT_EQ(why, "line 1: material library '" + name + "' is not in the scene's folder");
  }
}

TEST_F(ObjSceneTest, LibraryLinksMayNotLeadOutOfTheScenesFolder) {
  BRIX_SKIP_ON_WINDOWS("symbolic links need a privilege");
  namespace fs = std::filesystem;
  TempDir outside;
  WriteBytes(dir.File("m.mtl"), "newmtl Oak\nKd 1 0 0\n");
  WriteBytes(outside.File("m.mtl"), "newmtl Secret\nKd 1 0 0\n");
  fs::create_directory(dir.File("sub"));
  fs::create_symlink("m.mtl", dir.File("inside.mtl"));
  fs::create_symlink("../m.mtl", dir.File("sub/up.mtl"));
  fs::create_symlink("sub/up.mtl", dir.File("nested.mtl"));
  fs::create_symlink(outside.File("m.mtl"), dir.File("link.mtl"));
  fs::create_symlink("/etc/passwd", dir.File("passwd.mtl"));
  fs::create_symlink(outside.path(), dir.File("outdir"));
  fs::create_symlink("../link.mtl", dir.File("sub/escape.mtl"));
  fs::create_symlink("sub/escape.mtl", dir.File("nestedout.mtl"));
  const struct {
    std::string library;
    std::size_t materials;
    std::string log;
  } cases[] = {
      {"inside.mtl", 1, ""},
      {"nested.mtl", 1, ""},
      {"link.mtl", 0, "Material library 'link.mtl' leads outside the scene's folder: its materials are left out\r\n"},
      {"passwd.mtl", 0,
       "Material library 'passwd.mtl' leads outside the scene's folder: its materials are left out\r\n"},
      {"outdir/m.mtl", 0,
       "Material library 'outdir/m.mtl' leads outside the scene's folder: its materials are left out\r\n"},
      {"nestedout.mtl", 0,
       "Material library 'nestedout.mtl' leads outside the scene's folder: its materials are left out\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    ASSERT_EQ(Read("mtllib " + c.library + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\no A\nusemtl Oak\nf 1 2 3\n"), OpenResult::Ok)
        << why;
    EXPECT_EQ(scene.materials.size(), c.materials);
    EXPECT_EQ(NotesLog(scene.notes), c.log);
  }
}

TEST_F(ObjSceneTest, GroupsBeyondWhatA3dsHoldsAreMalformed) {
  ASSERT_EQ(Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n"
                 "o PastPositions\nf 1 2 5\n"
                 "o PastTexture\nf 1/1 2/2 3/1\n"
                 "o BeforeFirst\nf -4 1 2\n"
                 "o " +
                 std::string(64, 'n') +
                 "\nf 1 2 3\n"
                 "o Huge\nf 1 2 3\nv 1e39 0 0\nf 1 2 -1\n"),
            OpenResult::Ok);
  ASSERT_EQ(scene.meshes.size(), 5u);
  EXPECT_EQ(ReasonOf(scene.meshes[0].usable), "line 6: a face uses vertex 5 of 4");
  EXPECT_EQ(ReasonOf(scene.meshes[1].usable), "line 8: a face uses texture vertex 2 of 1");
  EXPECT_EQ(ReasonOf(scene.meshes[2].usable), "line 10: a face uses vertex 0 of 4");
  EXPECT_EQ(ReasonOf(scene.meshes[3].usable), "");  // its name cut (mesh_names_test.cpp)
  EXPECT_EQ(scene.meshes[3].mesh.name, std::string(63, 'n'));
  EXPECT_EQ(ReasonOf(scene.meshes[4].usable), "line 15: point 3 has a coordinate that is not a finite number");

  ASSERT_EQ(Read("v 0 0 0\no Past\nf 1 1 2\n"), OpenResult::Ok);
  EXPECT_EQ(ReasonOf(scene.meshes[0].usable), "line 3: a face uses vertex 2 of 1");

  std::string many = "o Many\n";
  for (int i = 0; i < 65536 / 4 + 1; ++i) many += "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf -4 -3 -2 -1\n";
  ASSERT_EQ(Read(many), OpenResult::Ok);
  EXPECT_EQ(ReasonOf(scene.meshes[0].usable), "it has 65540 vertices, more than 65535");
}

// A corner whose texture or normal index is left empty after its "/" has
// none, as Blender reads it: the SRF file is the one of the same faces
// written without the slashes.
TEST_F(ObjSceneTest, AnIndexLeftEmptyAfterASlashIsNone) {
  const std::string head = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0.5 0.25\nvn 0 0 1\no Quad\n";
  const struct {
    std::string faces, plain;
  } cases[] = {
      {"f 1/ 2/ 3/ 4/\n", "f 1 2 3 4\n"},
      {"f 1// 2// 3// 4//\n", "f 1 2 3 4\n"},
      {"f 1//1 2//1 3//1 4//1\n", "f 1 2 3 4\n"},
      {"f 1/1/ 2/1/ 3/1/ 4/1/\n", "f 1/1 2/1 3/1 4/1\n"},
      {"f 1/\t2/ 3/\r\nf 1/ 3/ 4/", "f 1 2 3\nf 1 3 4\n"},
      // Four corners, the first without a texture vertex.
      {"f 1/ 2 3 4\n", "f 1 2 3 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faces);
    std::string srf[2];
    for (int k = 0; k < 2; ++k) {
      TempDir in, out;
      WriteBytes(in.File("quad.obj"), head + (k == 0 ? c.faces : c.plain));
      RecordingHost quiet;
      ASSERT_EQ(RunGeneralImport(RunContext(quiet), in.File("quad.obj"), std::nullopt, out.path(), true, false, nullptr),
                S_OK)
          << quiet.log;
      srf[k] = ReadBytes(out.File("Quad.SRF"));
    }
    EXPECT_FALSE(srf[0].empty());
    EXPECT_EQ(srf[0], srf[1]);
  }
}

// A file that cannot be read names the line (counted as lines end: at
// "\r\n", "\n" or "\r") and what is wrong there.
TEST_F(ObjSceneTest, ARefusalNamesItsLineAndWhatIsWrongThere) {
  const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n";
  auto utf16 = [](const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  const struct {
    std::string text;
    std::size_t line;
    std::string why;
  } cases[] = {
      {head + "f 1 0 2\n", 5, "the corner '0' names no vertex"},
      {head + "f a b c\n", 5, "the corner 'a' names no vertex"},
      {head + "f 1/1 2/0 3/1\n", 5, "the corner '2/0' names no texture vertex"},
      {head + "f 1/1/1 2/1/x 3/1/1\n", 5, "the corner '2/1/x' names no normal"},
      {head + "f 1//0 2//1 3//1\n", 5, "the corner '1//0' names no normal"},
      {head + "# a comment\n\nl 1 0\n", 7, "the corner '0' names no vertex"},
      {head + "p  0\n", 5, "the corner '0' names no vertex"},
      {head + "vw 1 0 0.5 -2 0.5\n", 5, "the joint '-2' of the vertex weights is negative or no number"},
      {"v 0 0 0\r\nv 1 0 0\rv 0 1 0\n\r\nf 1 2 0\n", 5, "the corner '0' names no vertex"},
      {utf16("v 0 0 0\nf 1 0 2\n"), 2, "the corner '0' names no vertex"},
      {utf16("v 0 0 0\r\nv 1 \x01 0\n"), 2, "the text holds a control character"},
      {"mtllib scene.mtl\n# up\nmtllib ../up.mtl\n", 3, "material library '../up.mtl' is not in the scene's folder"},
  };
  WriteBytes(dir.File("scene.mtl"), "newmtl Oak\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = dir.File("scene.obj");
    WriteBytes(path, c.text);
    const Outcome read = ReadObjScene(run, path, c.text, scene);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().reason, "line " + std::to_string(c.line) + ": " + c.why);
    EXPECT_EQ(read.error().place, ErrorPlace::Line);
    EXPECT_EQ(read.error().position, c.line);
  }

  // A face that makes only its mesh unusable names its line too.
  std::string wide = "f";
  for (int i = 0; i < 256; ++i) wide += " " + std::to_string(i % 3 + 1);
  ASSERT_EQ(Read(head + "o Fine\nf 1 2 3\no Wide\nf 1 2 3\n" + wide + "\n"), OpenResult::Ok) << why;
  EXPECT_EQ(ReasonOf(scene.meshes[0].usable), "");
  EXPECT_EQ(ReasonOf(scene.meshes[1].usable), "line 9: a face has more than 255 corners");
}

TEST_F(ObjSceneTest, StatementsWithoutFacesAreAnEmptyScene) {
  ASSERT_EQ(Read("# nothing\nv 1 2 3\nvt 0 0\n"), OpenResult::Ok);
  EXPECT_TRUE(scene.meshes.empty());
}

}  // namespace
}  // namespace brix
