// The engine reads every number of its files as a single-precision float and
// cannot load an infinity or a NaN. A hostile-input campaign found scenes
// that made Brix write them: a point with a NaN or infinite coordinate, and
// finite coordinates whose extent overflows single precision (-3e38 to 3e38)
// gave "DIM ... inf", .Furn and .Bldg lines with "inf" or "nan", and a Muscle
// Mode variant far outside the base's box an infinite SRF position. Such a
// point makes its mesh malformed; a step that overflows is done in double
// precision; a value that still does not fit fails that file with a log line.
// (Muscle Mode: tests/muscle/non_finite_regression_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "common/number_format.h"
#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "tests/writers/run_fixture.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NonFiniteRegressionTest : public RunFixture {};

TEST_F(NonFiniteRegressionTest, PointThatIsNoFiniteNumberMakesTheMeshMalformed) {
  for (const float bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(bad);
    MeshSpec mesh = BoxMesh("body", {0, 0, 0}, {1, 1, 1});
    mesh.points[1].y = bad;
    host.log.clear();
    EXPECT_EQ(RunGeneralImport(run, WriteInput(SceneBuilder().Mesh(mesh), "figure.3ds"), std::nullopt, out.path(), true,
                               true, nullptr),
              E_FAIL);
    EXPECT_NE(host.log.find("Mesh 'body' is malformed: point 1 has a coordinate that is not a finite number\r\n"),
              std::string::npos)
        << host.log;
    EXPECT_TRUE(OutputNames().empty());
  }
}

TEST_F(NonFiniteRegressionTest, TemplateOfAPartWiderThanTheFloatRangeIsNotWritten) {
  SceneBuilder scene;
  scene.Mesh(BoxMesh("body", {0, 0, 0}, {1, 1, 1})).Mesh(BoxMesh("wide", {-3e38f, 0, 0}, {3e38f, 1, 1}));
  EXPECT_EQ(RunGeneralImport(run, WriteInput(scene, "figure.3ds"), std::nullopt, out.path(), true, true, nullptr),
            E_FAIL);
  EXPECT_NE(host.log.find("Mesh 'wide' has a value beyond the range of single precision: '" + out.path() +
                          "figure.UNI' is not written\r\n"),
            std::string::npos)
      << host.log;
  // The parts' own files are normalised into the 100-unit box and written.
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"body.SRF", "wide.SRF"}));
}

TEST_F(NonFiniteRegressionTest, FurnitureValuesBeyondTheFloatRange) {
  // A part wider than the float range: its SCALE cannot be written.
  SceneBuilder wide;
  wide.Mesh(BoxMesh("BBOX", {0, 0, 0}, {100, 100, 100})).Mesh(BoxMesh("1wide", {-3e38f, 0, 0}, {3e38f, 1, 1}));
  EXPECT_EQ(RunFurniture(run, WriteInput(wide, "chair.3ds"), std::nullopt, out.path(), "SoulFurniture"), E_FAIL);
  EXPECT_NE(host.log.find("Mesh '1wide' has a value beyond the range of single precision: '" + out.path() +
                          "chair.Furn' is not written\r\n"),
            std::string::npos)
      << host.log;
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"1wide.SRF"}));

  // A part 3e38 from the midpoint of a box 100 wide: -100 x 3e38 overflows
  // single precision, but the POS value, 3e38, fits and is written.
  for (const auto& entry : fs::directory_iterator(out.path())) fs::remove(entry.path());
  SceneBuilder far;
  far.Mesh(BoxMesh("BBOX", {-50, -50, -50}, {50, 50, 50})).Mesh(BoxMesh("1far", {3e38f, -1, -1}, {3e38f, 1, 1}));
  ASSERT_EQ(RunFurniture(run, WriteInput(far, "chair.3ds"), std::nullopt, out.path(), "SoulFurniture"), S_OK);
  const std::string furn = ReadBytes(out.File("chair.Furn"));
  EXPECT_NE(furn.find("\tPOS " + Format3(-3e38f) + " 0.000 0.000\r\n"), std::string::npos) << furn;
  EXPECT_EQ(furn.find("inf"), std::string::npos);
}

TEST_F(NonFiniteRegressionTest, BuildingObjectWiderThanTheFloatRangeIsCentredInDouble) {
  SceneBuilder scene;
  scene.Mesh(BoxMesh("O_wide", {-3e38f, -1, -1}, {3e38f, 1, 1}));
  ASSERT_EQ(RunBuilding(run, WriteInput(scene, "house.3ds"), std::nullopt, out.path(), "SoulHouse"), S_OK);
  const std::string bldg = ReadBytes(out.File("house.Bldg"));
  EXPECT_NE(bldg.find("\tOBJECT wide 0.00,0.00,-0.00\r\r\n"), std::string::npos) << bldg;
  // The SRF positions are the corners about that centre: -3e38 and 3e38.
  const std::string srf = ReadBytes(out.File("wide.SRF"));
  ASSERT_GE(srf.size(), 8u + 12);
  float x;
  std::memcpy(&x, srf.data() + 8, 4);
  EXPECT_EQ(std::fabs(x), 3e38f);
}

}  // namespace
}  // namespace brix
