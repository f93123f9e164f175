// Coordinates near the largest float: the single-precision cross product of
// two edges overflows, and so does the extent of the bounds. Found by the
// scene fuzzer: a point array with a y of 2.99e38 gave NaN normals, and so
// did a thin triangle with a corner at -1.7e38 once the product was taken in
// double precision; bounds from -3e38 to 3e38 gave NaN positions after
// NormalizeToBox.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/recording_host.h"
#include "scene/poly_mesh.h"
#include "scene/scene.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The fuzzer's input: the quad "Wall" of the fixture scenes with one
// coordinate of 2.99e38, material groups and a mesh matrix.
const std::string kHugeCoordinateScene(
    "\x4d\x4d\x2e\x01\x00\x00\x02\x00\x0a\x00\x00\x00\x03\x00\x00\x00\x3d\x3d\x18\x01\x00\x00\x3e\x3d"
    "\x0a\x00\x00\x00\x03\x00\x00\x00\x00\x40\xdc\x00\x00\x00\x57\x61\x6c\x6c\x00\x00\x41\xd1\x00\x00"
    "\x00\x10\x41\x38\x00\x00\x00\x04\x00\x00\x00\x80\x3f\x00\x00\x00\x40\x2c\x00\x40\x40\x00\x00\x80"
    "\x40\x00\xfd\x60\x7f\xc1\x00\xc0\x40\x00\x00\xe0\x40\x00\x00\x00\x41\x00\x00\x10\x41\x00\x00\x20"
    "\x41\x41\x00\x40\x00\x00\x00\x30\x41\x20\x41\x35\x00\x00\x00\x02\x00\x00\x00\x01\x00\x02\x00\x07"
    "\x00\x02\x00\x03\x00\x00\x00\x07\x00\x30\x41\x0e\x00\x00\x00\x52\x65\x64\x00\x01\x00\x00\x00\x30"
    "\x41\x0f\x00\x00\x00\x42\x6c\x75\x65\x00\x01\x00\x01\x00\x40\x41\x28\x00\x00\x00\x04\x00\x00\x00"
    "\x80\x3e\x00\x00\x40\x3f\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x3f\x00\x00"
    "\x80\x3f\x00\x00\x80\x3f\x60\x41\x36\x00\x00\x00\x00\x00\x80\xbf\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x3f"
    "\x00\x00\xa0\x40\x00\x00\xc0\x40\x00\x00\xe0\x40\xff\xaf\x2c\x00\x00\x00\x00\xa0\x0a\x00\x00\x00"
    "\x52\x65\x64\x00\x00\xa2\x1c\x00\x00\x00\x30\x00\x08\x00\x00\x00\x64\x00\x00\xa3\x0e\x00\x00\x00"
    "\x72\x65\x64\x2e\x62\x6d\x70\x00\x00\xb0\x06\x00\x00\x00"
    , 302);

TEST(HugeCoordinatesRegressionTest, FuzzerSceneGivesFiniteNormalsAndPositions) {
  RecordingHost host;
  ScopedHost scoped(host);
  TempDir dir;
  WriteBytes(dir.File("huge.3ds"), kHugeCoordinateScene);
  ScenePtr scene;
  ASSERT_EQ(OpenScene(dir.File("huge.3ds"), scene), OpenResult::Ok);
  ASSERT_EQ(CountMeshes(*scene), 1);
  SourceMeshPtr source;
  ASSERT_EQ(GetMesh(*scene, 0, source), FetchResult::Ok);
  ASSERT_EQ(source->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(source->vertices[1].y, 2.9906072e38f);
  PolyMeshPtr mesh = ConvertMesh(source.get());
  ASSERT_TRUE(mesh);
  NormalizeToBox(*mesh);
  for (const PolyVertex& v : mesh->vertices) {
    EXPECT_TRUE(Finite(v.normal));
    EXPECT_TRUE(Finite(v.position));
  }
}

TEST(HugeCoordinatesRegressionTest, NormalsAreUnitOrZeroWhateverTheCoordinates) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Vector3> points;
  } cases[] = {
      // Found by the scene fuzzer: a corner at -1.7e38 makes the triangle
      // flat even in double precision.
      {"far corner of a thin triangle", {{-1.7014118e38f, 2.305e-38f, 0}, {2, 0, 8}, {0, 0, 8}}},
      {"edges beyond the largest float", {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}}},
      {"infinite corner", {{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"corner that is no number", {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceMesh source;
    source.name = "Huge";
    source.vertices = c.points;
    source.faces = {SourceFace{{0, 1, 2}}};
    PolyMeshPtr mesh = ConvertMesh(&source);
    ASSERT_TRUE(mesh);
    for (const PolyVertex& v : mesh->vertices) {
      ASSERT_TRUE(Finite(v.normal));
      const double length = std::sqrt(double(v.normal.x) * v.normal.x + double(v.normal.y) * v.normal.y +
                                      double(v.normal.z) * v.normal.z);
      EXPECT_TRUE(length == 0.0 || std::fabs(length - 1.0) < 1e-6) << length;
    }
  }
}

TEST(HugeCoordinatesRegressionTest, EdgesLongerThanTheLargestFloat) {
  SourceMesh source;
  source.name = "Huge";
  source.vertices = {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}};
  source.faces = {SourceFace{{0, 1, 2}}};
  PolyMeshPtr mesh = ConvertMesh(&source);
  ASSERT_TRUE(mesh);
  // Counter-clockwise seen from above, as a small triangle would be.
  for (const PolyVertex& v : mesh->vertices) EXPECT_EQ(v.normal, (Vector3{0, 1, 0}));

  BoxNormalization box = NormalizeToBox(*mesh);
  EXPECT_TRUE(std::isfinite(box.centre.x));
  EXPECT_DOUBLE_EQ(box.factor[0], 100.0 / (2.0 * double(3e38f)));
  EXPECT_FLOAT_EQ(mesh->vertices[0].position.x, -50.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[1].position.x, 50.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[2].position.x, 0.0f);
  for (const PolyVertex& v : mesh->vertices) {
    ASSERT_TRUE(Finite(v.position));
    EXPECT_LE(std::fabs(v.position.x), 50.0f);
    EXPECT_LE(std::fabs(v.position.y), 50.0f);
    EXPECT_LE(std::fabs(v.position.z), 50.0f);
  }
}

}  // namespace
}  // namespace brix
