#include "scene/poly_mesh.h"

#include <gtest/gtest.h>

#include "common/recording_host.h"

namespace brix {
namespace {

SourceMesh Source(std::vector<Vector3> points, std::vector<SourceFace> faces) {
  SourceMesh s;
  s.name = "Mesh";
  s.vertices = std::move(points);
  s.faces = std::move(faces);
  return s;
}

TEST(ConvertMeshTest, FrameTexCoordsAndLog) {
  RecordingHost host;
  RunContext run(host);
  SourceMesh s = Source({{1, 2, 3}, {4, 5, 6}}, {});
  s.texCoords = {{0.25f, 0.75f}, {1, 1}};
  s.materialName = "Red";
  PolyMeshPtr m = ConvertMesh(run, &s);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vertices[0].position, (Vector3{1, 3, -2}));
  EXPECT_EQ(m->vertices[0].uv.u, 0.25f);
  EXPECT_EQ(m->vertices[0].uv.v, 0.25f);
  EXPECT_EQ(m->materialName, "Red");
  EXPECT_EQ(m->vertexCount, 2);
  EXPECT_EQ(m->indexCount, 0);
  EXPECT_EQ(host.log, "Converting mesh...\r\n...2 vertices\r\n...0 polygons\r\n");

  s.texCoords.push_back({0.5f, 0.5f});  // more coordinates than vertices: none used
  m = ConvertMesh(run, &s);
  EXPECT_EQ(m->vertices[0].uv.u, 0.0f);
  EXPECT_EQ(m->vertices[0].uv.v, 0.0f);
}

TEST(ConvertMeshTest, NoSourceOrNoVertices) {
  RecordingHost host;
  RunContext run(host);
  EXPECT_EQ(ConvertMesh(run, nullptr), nullptr);
  EXPECT_EQ(host.log, "");
  SourceMesh empty = Source({}, {});
  EXPECT_EQ(ConvertMesh(run, &empty), nullptr);
  EXPECT_EQ(host.log, "Converting mesh...\r\n");
}

TEST(ConvertMeshTest, RefusesFacesOutsideTheVertices) {
  RecordingHost host;
  RunContext run(host);
  SourceMesh s = Source({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 3}}});
  EXPECT_EQ(ConvertMesh(run, &s), nullptr);
  EXPECT_NE(host.log.find("Mesh 'Mesh' is malformed"), std::string::npos);
}

TEST(ConvertMeshTest, Normals) {
  const RunContext run;
  SourceMesh one = Source({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
  PolyMeshPtr m = ConvertMesh(run, &one);
  for (const PolyVertex& v : m->vertices) EXPECT_EQ(v.normal, (Vector3{0, 1, 0}));

  // Scene triangles whose engine normals are (0, 1, 0) and (1, 0, 0), of
  // different sizes, sharing the edge from vertex 0 to vertex 1.
  SourceMesh two =
      Source({{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 1}, {9, 9, 9}}, {{{0, 2, 1}}, {{0, 1, 3}}, {{4, 4, 4}}});
  m = ConvertMesh(run, &two);
  EXPECT_NEAR(m->vertices[0].normal.x, 0.70710677f, 1e-6);
  EXPECT_NEAR(m->vertices[0].normal.y, 0.70710677f, 1e-6);
  EXPECT_EQ(m->vertices[0].normal.z, 0.0f);
  EXPECT_EQ(m->vertices[0].normal, m->vertices[1].normal);
  EXPECT_EQ(m->vertices[4].normal, (Vector3{0, 0, 0}));  // only a degenerate triangle
  EXPECT_EQ(m->indexCount, 9);
}

TEST(ConvertMeshTest, NameIsCutAt63) {
  const RunContext run;
  SourceMesh s = Source({{0, 0, 0}}, {});
  s.name = "ABCDEFGHIJ";
  EXPECT_EQ(ConvertMesh(run, &s)->name, "ABCDEFGHIJ");
  s.name = std::string(80, 'x');
  EXPECT_EQ(ConvertMesh(run, &s)->name, std::string(63, 'x'));
}

TEST(NormalizeToBoxTest, ExampleAndFlatAxis) {
  const RunContext run;
  SourceMesh s = Source({{0, 0, 0}, {2, -8, 4}}, {});
  PolyMeshPtr m = ConvertMesh(run, &s);  // positions (0, 0, 0) and (2, 4, 8)
  BoxNormalization box = NormalizeToBox(*m);
  EXPECT_EQ(m->boundsMin, (Vector3{0, 0, 0}));
  EXPECT_EQ(m->boundsMax, (Vector3{2, 4, 8}));
  EXPECT_EQ(m->vertices[1].position, (Vector3{50, 50, 50}));
  EXPECT_EQ(m->vertices[0].position, (Vector3{-50, -50, -50}));
  EXPECT_EQ(box.centre, (Vector3{1, 2, 4}));
  EXPECT_DOUBLE_EQ(box.factor[0], 50.0);

  SourceMesh flat = Source({{0, 0, 5}, {10, 10, 5.0002f}}, {});
  m = ConvertMesh(run, &flat);
  box = NormalizeToBox(*m);
  EXPECT_EQ(box.factor[1], 1.0);
  EXPECT_NEAR(m->vertices[0].position.y, -0.0001f, 1e-6);
  EXPECT_EQ(m->vertices[0].position.x, -50.0f);
}

TEST(NormalizeToBoxTest, FactorInDoublePrecision) {
  const RunContext run;
  // The extent 0.1 (the float 0.100000001) gives the factor 999.999985 in
  // double precision, which puts a point at 0.02 exactly on -30; the factor
  // rounded to a float (1000) would put it at -30.000002.
  SourceMesh s = Source({{0, 0, 0}, {0.02f, 0, 0}, {0.1f, 0, 0}}, {});
  PolyMeshPtr m = ConvertMesh(run, &s);
  NormalizeToBox(*m);
  EXPECT_EQ(m->vertices[0].position.x, -50.0f);
  EXPECT_EQ(m->vertices[1].position.x, -30.0f);
  EXPECT_EQ(m->vertices[2].position.x, 50.0f);
}

TEST(VectorTest, Steps) {
  EXPECT_EQ(VecSub({3, 2, 1}, {1, 1, 1}), (Vector3{2, 1, 0}));
  EXPECT_EQ(VecCross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
  EXPECT_EQ(TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), (Vector3{0, 0, 1}));
  EXPECT_EQ(TriangleNormal({1, 1, 1}, {1, 1, 1}, {2, 2, 2}), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace brix
