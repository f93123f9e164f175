// The OBJ reader reads a large file in parts on the run's workers: what it
// gives does not depend on where the parts end, nor on whether a mesh is
// decoded at opening or when it is fetched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_host.h"
#include "scene/obj/obj_scene.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"

namespace brix {
namespace {

using namespace test;

// Statements whose groups, material switches and relative indexes reach
// across whatever comes between them; lines end in "\n", "\r\n" and "\r".
std::string Statements(const std::string& between) {
  return "mtllib scene.mtl\n"
         "v 0 0 0\nv 1 0 0\r\nv 0 1 0\rvt 0.25 0.5\nvt 1 1\n" +
         between +
         "o first\n"
         "usemtl red\n"
         "f 1/1 2/2 3/1\n" +
         between +
         "v 0 0 1\n"
         "f -1/-1 -2/-2 -3/-1 1/2\n" +
         between +
         "usemtl blue\n"
         "g second part\r\n" +
         between +
         "f 4 1 2\n"
         "f 1 2\n";  // two corners: no polygon
}

struct Read {
  std::vector<SourceMesh> meshes;
  std::string log;
};

Read ReadBoth(const TempDir& dir, const std::string& text, bool fetched) {
  RecordingHost host;
  RunContext run{host};
  WriteBytes(dir.File("scene.obj"), text);
  Read read;
  if (fetched) {
    ScenePtr scene;
    EXPECT_EQ(OpenAsRun(run, dir.File("scene.obj"), scene), OpenResult::Ok) << host.log;
    for (int i = 0; scene && i < CountMeshes(*scene); ++i) {
      SourceMeshPtr mesh;
      EXPECT_EQ(Fetch(run, *scene, i, mesh), FetchResult::Ok) << host.log;
      if (mesh) read.meshes.push_back(*mesh);
    }
  } else {
    DecodedScene scene;
    std::string why;
    EXPECT_EQ(WithReason(ReadObjScene(run, dir.File("scene.obj"), text, scene), why), OpenResult::Ok) << why;
    for (const DecodedMesh& mesh : scene.meshes) read.meshes.push_back(mesh.mesh);
  }
  read.log = host.log;
  return read;
}

TEST(ObjPartsTest, StatementsAcrossPartsReadAsInOnePart) {
  TempDir dir;
  WriteBytes(dir.File("scene.mtl"), "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
  std::string padding;
  for (int i = 0; i < 150000; ++i) padding += "# a comment line to fill a part\n";  // more than a part

  const Read small = ReadBoth(dir, Statements(""), false);
  ASSERT_EQ(small.meshes.size(), 2u);
  EXPECT_EQ(small.meshes[0].name, "first");
  EXPECT_EQ(small.meshes[0].materialName, "red");
  EXPECT_EQ(small.meshes[0].vertices.size(), 5u);  // four positions, the first with two texture vertices
  EXPECT_EQ(small.meshes[0].faces.size(), 3u);
  EXPECT_EQ(small.meshes[1].name, "second part");
  EXPECT_EQ(small.meshes[1].materialName, "blue");
  EXPECT_EQ(small.meshes[1].faces.size(), 1u);

  for (const bool fetched : {false, true})
    for (const std::string& between : {std::string(), padding}) {
      if (!fetched && between.empty()) continue;
      const Read read = ReadBoth(dir, Statements(between), fetched);
      SCOPED_TRACE(std::string(fetched ? "fetched" : "decoded at opening") + (between.empty() ? "" : ", in parts"));
      EXPECT_EQ(read.log, small.log);
      ASSERT_EQ(read.meshes.size(), small.meshes.size());
      for (std::size_t i = 0; i < read.meshes.size(); ++i) {
        const SourceMesh &a = read.meshes[i], &b = small.meshes[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.materialName, b.materialName);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (std::size_t k = 0; k < a.vertices.size(); ++k) EXPECT_EQ(a.vertices[k], b.vertices[k]);
        ASSERT_EQ(a.texCoords.size(), b.texCoords.size());
        for (std::size_t k = 0; k < a.texCoords.size(); ++k) {
          EXPECT_EQ(a.texCoords[k].u, b.texCoords[k].u);
          EXPECT_EQ(a.texCoords[k].v, b.texCoords[k].v);
        }
        ASSERT_EQ(a.faces.size(), b.faces.size());
        for (std::size_t k = 0; k < a.faces.size(); ++k)
          for (int c = 0; c < 3; ++c) EXPECT_EQ(a.faces[k].indices[c], b.faces[k].indices[c]);
      }
    }
}

// A statement that makes the file unreadable ends the reading wherever it
// stands, and a face index of 0 far into the file is found.
TEST(ObjPartsTest, AnUnreadableFaceInALaterPartFailsTheFile) {
  TempDir dir;
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\no first\nf 1 2 3\n";
  for (int i = 0; i < 300000; ++i) text += "# a comment line to fill a part\n";
  text += "f 1 0 2\n";
  RecordingHost host;
  RunContext run{host};
  DecodedScene scene;
  std::string why;
  WriteBytes(dir.File("scene.obj"), text);
  EXPECT_EQ(WithReason(ReadObjScene(run, dir.File("scene.obj"), text, scene), why), OpenResult::ReadFailed);
  EXPECT_EQ(why, "line 300006: the corner '0' names no vertex");
}

}  // namespace
}  // namespace brix
