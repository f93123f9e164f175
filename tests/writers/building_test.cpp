/*
 * Runs the building conversion on small scenes and compares the .Bldg file, the log, the message
 * boxes and the SRF files with exact expectations. The fixture stores a scene as house.3ds, passes
 * it to RunBuilding and reads the result back from the output folder, so a test has to run before
 * it reads. Expected text is mostly written with bare line feeds and sent through Crlf, which
 * turns each into the stored CR LF. Region numbers, side names and the vertex pool are also tested
 * directly, without a file, and the pool is compared with a plain linear search.
 */
#include "writers/building_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "tests/support/srf_records.h"
#include "tests/support/text_mode.h"
#include "tests/writers/run_fixture.h"
#include "writers/building_side.h"
#include "writers/region_table.h"
#include "writers/vertex_pool.h"

namespace brix {
namespace {

using namespace test;

// The square of the I1 example, in the scene's frame: it lies in the scene's
// x-z plane, which the pool takes as its x-y plane.
std::array<Vector3, 4> Square(Vector3 at = {0, 0, 0}, float size = 10) {
  // The corners go along x first and then along z, with y constant. The file lists a vertex as x,
  // z, y, so a square at y = 1 shows up with 1.000 as its third number.
  return {{{at.x, at.y, at.z}, {at.x + size, at.y, at.z}, {at.x + size, at.y, at.z + size}, {at.x, at.y, at.z + size}}};
}

// Written with bare line feeds, so it has to pass through Crlf before it is compared with the
// bytes of a file.
const std::string kHead = "BUILDING house\n\n\tSOUL SoulFurniture\n\n";
const std::string kSquareVertices =
    "\tVERTEX 0.000 0.000 0.000 // 0\n\tVERTEX 10.000 0.000 0.000 // 1\n"
    "\tVERTEX 10.000 10.000 0.000 // 2\n\tVERTEX 0.000 10.000 0.000 // 3\n";

class BuildingTest : public RunFixture {
protected:
  // Without a prefix the output takes the input's name, which is why Bldg defaults to "house".
  // Calls within one test share the run context and the host, so messages add up until a test
  // clears them.
  Status Run(const SceneBuilder& scene, std::optional<std::string> prefix = std::nullopt,
             const std::string& soul = "SoulFurniture") {
    return RunBuilding(run, WriteInput(scene, "house.3ds"), prefix, out.path(), soul);
  }
  std::string Bldg(const std::string& name = "house") const { return ReadBytes(out.File(name + ".Bldg")); }
};

TEST_F(BuildingTest, InteriorSideAsStoredBytesAndLog) {
  ASSERT_EQ(Run(SceneBuilder().Mesh(QuadMesh("I1", Square()))), S_OK);
  // Spelled out as raw bytes, without Crlf, to pin the doubled carriage returns around REGION:
  // that line already holds CR LF before text mode adds another CR.
  EXPECT_EQ(Bldg(),
            "BUILDING house\r\n\r\n\tSOUL SoulFurniture\r\n\r\n"
            "\tVERTEX 0.000 0.000 0.000 // 0\r\n\tVERTEX 10.000 0.000 0.000 // 1\r\n"
            "\tVERTEX 10.000 10.000 0.000 // 2\r\n\tVERTEX 0.000 10.000 0.000 // 3\r\n\r\n"
            "\r\r\nREGION\t// 1\r\r\n\r\n\tISIDE 0, 1, 2, 3 \t//zplus (I1)\r\n\r\n");
  const std::string path = out.File("house.Bldg");
  EXPECT_EQ(host.log, "Reading " + input + "\r\nContains 1 meshes\r\nFound mesh 'I1'\r\nCreating '" + path +
                          "'\r\nWriting 4 vertices\r\nWriting 1 region(s)\r\n");
  EXPECT_TRUE(host.messages.empty());
  // Depth 0 after one begin means that the wait state was entered once and left again.
  EXPECT_EQ(host.waitDepth, 0);
  EXPECT_EQ(host.waitBegins, 1);
}

// Reversing keeps the first corner and turns the others round, so 0, 1, 2, 3 becomes 0, 3, 2, 1.
// The normal flips with it and zplus becomes zminus. One blank line follows the exterior group and
// one the interior group even when the group is empty, hence the two at the end.
TEST_F(BuildingTest, ExteriorSideIsReversed) {
  ASSERT_EQ(Run(SceneBuilder().Mesh(QuadMesh("E1", Square()))), S_OK);
  EXPECT_EQ(Bldg(),
            Crlf(kHead + kSquareVertices + "\n\r\nREGION\t// 1\r\n" + "\tESIDE 0, 3, 2, 1 \t//zminus (E1)\n\n\n"));
}

// A side's four corners have to be put in order from two triangles. The corner that only the
// second triangle has goes between the ends of the shared edge: (0, 1, 2) and (1, 0, 3) share 0-1,
// so 3 goes between them and gives 0, 3, 1, 2.
TEST_F(BuildingTest, CornerOrderFromTheSharedEdge) {
  struct Case {
    std::array<std::uint16_t, 3> f0, f1;
    std::optional<std::array<int, 4>> corners;  // the ISIDE order; none: cannot be ordered
  };
  using C = std::array<int, 4>;
  const Case cases[] = {
      // The two triangulations the first rules already order.
      {{0, 1, 2}, {2, 3, 0}, C{0, 1, 2, 3}},
      {{0, 1, 2}, {3, 2, 1}, C{0, 1, 3, 2}},
      // Every other way a triangle follows (0, 1, 2) across one of its edges
      // with the same winding: the fourth corner goes between the edge's ends.
      {{0, 1, 2}, {2, 1, 3}, C{0, 1, 3, 2}},
      {{0, 1, 2}, {1, 3, 2}, C{0, 1, 3, 2}},
      {{0, 1, 2}, {0, 2, 3}, C{0, 1, 2, 3}},
      {{0, 1, 2}, {3, 0, 2}, C{0, 1, 2, 3}},
      {{0, 1, 2}, {1, 0, 3}, C{0, 3, 1, 2}},
      {{0, 1, 2}, {0, 3, 1}, C{0, 3, 1, 2}},
      {{0, 1, 2}, {3, 1, 0}, C{0, 3, 1, 2}},
      // Other first faces.
      {{3, 0, 1}, {1, 2, 3}, C{3, 0, 1, 2}},
      {{2, 3, 0}, {0, 1, 2}, C{2, 3, 0, 1}},
      // No single shared edge, or a degenerate face.
      {{0, 1, 2}, {0, 1, 2}, std::nullopt},
      {{0, 1, 2}, {2, 0, 1}, std::nullopt},
      {{0, 1, 1}, {1, 2, 3}, std::nullopt},
      {{0, 1, 2}, {3, 3, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f0[0] << c.f0[1] << c.f0[2] << " " << c.f1[0] << c.f1[1] << c.f1[2]);
    // Each case gets its own host and context, so the message count below belongs to that case
    // alone. The input and output files are overwritten each time.
    RecordingHost caseHost;
    RunContext innerRun(caseHost);
    // Four points that pool apart, pooled in vertex order.
    WriteBytes(dir.File("house.3ds"), SceneBuilder().Mesh(QuadMesh("I1", Square(), c.f0, c.f1)).Build());
    // The run succeeds also for the cases that cannot be ordered: such a side is reported and left
    // out.
    ASSERT_EQ(RunBuilding(innerRun, dir.File("house.3ds"), std::nullopt, out.path(), "S"), S_OK);
    const std::string text = ReadBytes(out.File("house.Bldg"));
    if (c.corners) {
      const C& k = *c.corners;
      // The expected line stops before the side's direction, because only the corner order is
      // compared here.
      const std::string line = "\tISIDE " + std::to_string(k[0]) + ", " + std::to_string(k[1]) + ", " +
                               std::to_string(k[2]) + ", " + std::to_string(k[3]) + " \t//";
      EXPECT_NE(text.find(line), std::string::npos) << text;
      EXPECT_TRUE(caseHost.messages.empty());
    } else {
      // Neither vertices nor a region appear, so the refused side left nothing behind in the pool
      // or in the region table.
      EXPECT_EQ(text, Crlf("BUILDING house\n\n\tSOUL S\n\n\n"));
      ASSERT_EQ(caseHost.messages.size(), 1u);
      EXPECT_EQ(caseHost.messages[0].caption, "I1");
      EXPECT_EQ(caseHost.messages[0].text, "Corners cannot be ordered");
      EXPECT_EQ(caseHost.messages[0].icon, MessageIcon::Error);
    }
  }
}

// Both meshes keep their four vertices and lose only faces, so it is the ordering that refuses
// them and not the vertex count. The third side shows that the run goes on and that its vertices
// are still numbered from 0.
TEST_F(BuildingTest, SideWithFewerThanTwoFacesCannotBeOrdered) {
  MeshSpec one = QuadMesh("E2", Square());
  one.faces.resize(1);
  MeshSpec none = QuadMesh("P3", Square());
  none.faces.clear();
  SceneBuilder scene;
  scene.Mesh(one).Mesh(none).Mesh(QuadMesh("I4", Square({20, 0, 0})));
  ASSERT_EQ(Run(scene), S_OK);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption, "E2");
  EXPECT_EQ(host.messages[1].caption, "P3");
  // Neither pooled a corner nor made a region.
  EXPECT_EQ(Bldg(), Crlf(kHead + "\tVERTEX 20.000 0.000 0.000 // 0\n\tVERTEX 30.000 0.000 0.000 // 1\n"
                                 "\tVERTEX 30.000 10.000 0.000 // 2\n\tVERTEX 20.000 10.000 0.000 // 3\n\n"
                                 "\r\nREGION\t// 4\r\n\n\tISIDE 0, 1, 2, 3 \t//zplus (I4)\n\n"));
}

// The limit applies to each axis separately and is strict. An offset of 0.5 on all three axes
// merges, while exactly 1 on a single axis does not.
TEST_F(BuildingTest, CornersMergeWithinLessThanOne) {
  SceneBuilder merged;
  merged.Mesh(QuadMesh("I1", Square())).Mesh(QuadMesh("I2", Square({0.5f, 0.5f, 0.5f})));
  ASSERT_EQ(Run(merged), S_OK);
  // The entries keep the first points' coordinates.
  EXPECT_EQ(Bldg(),
            Crlf(kHead + kSquareVertices + "\n" + "\r\nREGION\t// 1\r\n\n\tISIDE 0, 1, 2, 3 \t//zplus (I1)\n\n" +
                 "\r\nREGION\t// 2\r\n\n\tISIDE 0, 1, 2, 3 \t//zplus (I2)\n\n"));

  // Both sides carry the number 1, so they share one region and are listed in scene order. The
  // second one's corners are new and get the indices 4 to 7.
  SceneBuilder apart;
  apart.Mesh(QuadMesh("I1", Square())).Mesh(QuadMesh("I1", Square({0, 1.0f, 0})));
  ASSERT_EQ(Run(apart), S_OK);
  const std::string text = Bldg();
  EXPECT_NE(text.find("\tVERTEX 0.000 0.000 1.000 // 4\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tISIDE 0, 1, 2, 3 \t//zplus (I1)\r\n\tISIDE 4, 5, 6, 7 \t//zplus (I1)\r\n"), std::string::npos)
      << text;
}

TEST_F(BuildingTest, CornersLessThanOneApartMergeWhereTheFloatDifferenceIsOne) {
  // 0.49999997 - (-0.5) is 0.99999997, but 1 when subtracted in single
  // precision: the corners are less than 1 apart and merge.
  const float justBelowHalf = std::nextafter(0.5f, 0.0f);
  // Makes sure that single precision really rounds this difference up to 1. Otherwise the test
  // would pass without telling the two kinds of subtraction apart.
  ASSERT_EQ(justBelowHalf - -0.5f, 1.0f);
  // Two portals in the planes x = -0.5 and x = 0.49999997.
  auto wall = [](float x) -> std::array<Vector3, 4> { return {{{x, 0, 0}, {x, 10, 0}, {x, 10, 10}, {x, 0, 10}}}; };
  SceneBuilder scene;
  scene.Mesh(QuadMesh("P1", wall(-0.5f))).Mesh(QuadMesh("P1", wall(justBelowHalf)));
  ASSERT_EQ(Run(scene), S_OK);
  // Only the first portal's four corners are stored, and the second portal refers to the same
  // ones. Portals are written in reversed order like exterior sides, but without the trailing
  // comment.
  EXPECT_EQ(Bldg(), Crlf(kHead +
                         "\tVERTEX -0.500 0.000 0.000 // 0\n\tVERTEX -0.500 0.000 10.000 // 1\n"
                         "\tVERTEX -0.500 10.000 10.000 // 2\n\tVERTEX -0.500 10.000 0.000 // 3\n\n" +
                         "\r\nREGION\t// 1\r\n\n\n\tPORTAL 0, 3, 2, 1\n\tPORTAL 0, 3, 2, 1\n"));
}

// The meshes come in mixed order and mixed case. Regions are sorted by number, with -1 wrapping to
// 65535 and so going last. Within region 12 the exterior sides come first, in scene order, then
// the interior side and then the portal. All six meshes share one set of four vertices.
TEST_F(BuildingTest, RegionsAscendingByNumberModulo65536) {
  SceneBuilder scene;
  scene.Mesh(QuadMesh("I-1", Square()))
      .Mesh(QuadMesh("E12wall", Square()))
      .Mesh(QuadMesh("P", Square()))
      .Mesh(QuadMesh("i12", Square()))
      .Mesh(QuadMesh("p12", Square()))
      .Mesh(QuadMesh("e12", Square()));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Bldg(), Crlf(kHead + kSquareVertices + "\n" + "\r\nREGION\t// 0\r\n\n\n\tPORTAL 0, 3, 2, 1\n" +
                         "\r\nREGION\t// 12\r\n"
                         "\tESIDE 0, 3, 2, 1 \t//zminus (E12wall)\n\tESIDE 0, 3, 2, 1 \t//zminus (e12)\n\n"
                         "\tISIDE 0, 1, 2, 3 \t//zplus (i12)\n\n\tPORTAL 0, 3, 2, 1\n" +
                         "\r\nREGION\t// 65535\r\n\n\tISIDE 0, 1, 2, 3 \t//zplus (I-1)\n\n"));
  EXPECT_NE(host.log.find("Writing 3 region(s)\r\n"), std::string::npos);
}

// The first character is skipped, then blanks and one sign are accepted, and reading stops at the
// first character that is no digit. 70000 - 65536 gives 4464, and -65537 + 131072 gives 65535. In
// "E- 5" the blank after the sign ends the number, which leaves 0. The long row of nines is one
// less than a power of ten that 65536 divides, so 65535 is its exact remainder.
TEST(RegionNumberTest, DecimalAfterTheFirstCharacterModulo65536) {
  const std::pair<const char*, int> cases[] = {
      {"E12wall", 12},
      {"I12", 12},
      {"P", 0},
      {"E", 0},
      {"E_x", 0},
      {"I-1", 65535},
      {"E 7", 7},
      {"E\t+3x", 3},
      {"E65536", 0},
      {"E70000", 4464},
      {"E-65537", 65535},
      {"E- 5", 0},
      {"E99999999999999999999", 65535},
      {"O3_chair", 3},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(RegionNumber(name), number) << name;
}

// Sizes are compared without their sign, which then picks plus or minus: (-2, 1, 1) gives xminus.
// The zero vector ties on all axes, so z wins, and as its z is not positive the answer is zminus.
TEST(DominantAxisTest, LargestComponentWithTiesToZThenY) {
  const std::pair<Vector3, const char*> cases[] = {
      {{1, 1, 0}, "yplus"},
      {{1, 0, 1}, "zplus"},
      {{0, 1, 1}, "zplus"},
      {{0, 0, 0}, "zminus"},
      {{-2, 1, 1}, "xminus"},
      {{2, -1, 1}, "xplus"},
      {{0, -3, 1}, "yminus"},
      {{1, 1, 1}, "zplus"},
      {{0, 0, -1}, "zminus"},
      {{-1, -1, 0}, "yminus"},
      {{0.5f, 0.5f, -0.5f}, "zminus"},
  };
  for (const auto& [n, name] : cases) EXPECT_STREQ(SideName(DominantAxis(n)), name) << n.x << " " << n.y << " " << n.z;
  // Codes just outside the valid ones give an empty name.
  EXPECT_STREQ(SideName(0), "");
  EXPECT_STREQ(SideName(7), "");
}

TEST_F(BuildingTest, BuildingWideObjectCentredWithAndWithoutPrefix) {
  // Scene bounds x 0..2, y 4..6, z 1..3.
  SceneBuilder scene;
  // The centre is (1, 5, 2), written in the order x, z, y as 1.00,2.00,5.00. The SRF points are
  // relative to that centre, and with a half size of 1 every coordinate must be 1 or -1.
  scene.Mesh(BoxMesh("O_lamp", {0, 4, 1}, {2, 6, 3}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Bldg(), Crlf(kHead + "\n\tOBJECT lamp 1.00,2.00,5.00\r\n"));
  const std::vector<Vector3> points = ParsedSrf(ReadBytes(out.File("lamp.SRF"))).positions;
  ASSERT_EQ(points.size(), 8u);
  for (const Vector3& p : points) {
    EXPECT_EQ(std::fabs(p.x), 1.0f);
    EXPECT_EQ(std::fabs(p.y), 1.0f);
    EXPECT_EQ(std::fabs(p.z), 1.0f);
  }

  // The prefix takes the place of the input's name for the building file and is also put before
  // the object's name, both in the OBJECT line and in the SRF file's name.
  ASSERT_EQ(Run(scene, "ab"), S_OK);
  EXPECT_EQ(Bldg("ab"), Crlf("BUILDING ab\n\n\tSOUL SoulFurniture\n\n\n\tOBJECT ablamp 1.00,2.00,5.00\r\n"));
  EXPECT_TRUE(FileExists(out.File("ablamp.SRF")));
}

TEST_F(BuildingTest, RegionObjectsFollowThePortals) {
  SceneBuilder scene;
  // The object is placed first and the exterior side after the portal and the interior side, so
  // the expected file shows that the order comes from the kind of mesh and not from the scene.
  scene.Mesh(BoxMesh("O3_chair", {0, 0, 0}, {2, 2, 2}))
      .Mesh(QuadMesh("P3", Square()))
      .Mesh(QuadMesh("I3", Square()))
      .Mesh(QuadMesh("E3", Square()))
      .Mesh(BoxMesh("O3chair", {0, 0, 0}, {2, 2, 2}))
      .Mesh(BoxMesh("Obj", {0, 0, 0}, {2, 2, 2}))
      .Mesh(BoxMesh("box01", {0, 0, 0}, {2, 2, 2}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Bldg(), Crlf(kHead + kSquareVertices + "\n" +
                         "\r\nREGION\t// 3\r\n\tESIDE 0, 3, 2, 1 \t//zminus (E3)\n\n"
                         "\tISIDE 0, 1, 2, 3 \t//zplus (I3)\n\n\tPORTAL 0, 3, 2, 1\n"
                         "\tOBJECT chair 1.00,1.00,1.00\r\n"));
  // Only the object with an underscore has a file. The two without one are logged as skipped, and
  // box01, whose first letter is none of the four kinds, is merely logged as found.
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"chair.SRF", "house.Bldg"}));
  EXPECT_NE(host.log.find("Object mesh 'O3chair' has no '_' before the object's name; skipped\r\n"), std::string::npos);
  EXPECT_NE(host.log.find("Object mesh 'Obj' has no '_' before the object's name; skipped\r\n"), std::string::npos);
  EXPECT_NE(host.log.find("Found mesh 'box01'\r\n"), std::string::npos);
}

TEST_F(BuildingTest, RegionWithOnlyObjects) {
  SceneBuilder scene;
  // The vase's centre has z 0, negated for the file: a negative zero keeps
  // its minus sign.
  scene.Mesh(BoxMesh("O5_vase", {-2, -2, 0}, {2, 2, 4})).Mesh(BoxMesh("o5_cup", {0, 0, 0}, {1, 1, 1}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Bldg(), Crlf(kHead + "\n\r\nREGION\t// 5\r\n\n\n\tOBJECT vase 0.00,2.00,-0.00\r\n"
                                 "\tOBJECT cup 0.50,0.50,0.50\r\n"));
}

// An underscore right after the O places the object outside any region, so the file has neither
// vertices nor regions and the log counts zero of both.
TEST_F(BuildingTest, OnlyBuildingWideObjects) {
  SceneBuilder scene;
  scene.Mesh(BoxMesh("O_a", {0, 0, 0}, {1, 1, 1})).Mesh(BoxMesh("O_b", {-4, -4, -4}, {-2, -2, -2}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Bldg(), Crlf(kHead + "\n\tOBJECT a 0.50,0.50,0.50\r\n\tOBJECT b -3.00,-3.00,-3.00\r\n"));
  EXPECT_NE(host.log.find("Writing 0 vertices\r\nWriting 0 region(s)\r\n"), std::string::npos);
}

// The count must be exactly four. The second mesh has two good faces and one point that no face
// uses, and it is refused all the same. The run still succeeds, with nothing but the header in the
// file.
TEST_F(BuildingTest, SideWithoutFourVertices) {
  MeshSpec three = TriangleMesh("I1", {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  MeshSpec five = QuadMesh("E2", Square());
  five.points.push_back({5, 5, 5});
  ASSERT_EQ(Run(SceneBuilder().Mesh(three).Mesh(five)), S_OK);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption, "I1");
  EXPECT_EQ(host.messages[0].text, "Wrong number of vertices");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(host.messages[1].caption, "E2");
  EXPECT_EQ(Bldg(), Crlf(kHead + "\n"));
}

// Side meshes whose corners are all 2 apart: none merges with another.
SceneBuilder SeparateSides(int count) {
  // Sides of size 2 stand on a grid with a step of 4 and 100 to a row, which leaves gaps of 2,
  // above the merging distance. The names cycle through I0 to I6, so the sides spread over seven
  // regions.
  SceneBuilder scene;
  for (int j = 0; j < count; ++j)
    scene.Mesh(QuadMesh("I" + std::to_string(j % 7), Square({4.0f * float(j % 100), 0, 4.0f * float(j / 100)}, 2)));
  return scene;
}

TEST_F(BuildingTest, PoolHoldsSixteenThousandCorners) {
  ASSERT_EQ(Run(SeparateSides(4000)), S_OK);
  EXPECT_TRUE(host.messages.empty());
  const std::string text = Bldg();
  // Side 3999 stands in column 99 and row 39, at 396 and 156. Its last corner lies 2 further, at
  // 158, and has the index 4 * 4000 - 1 = 15999.
  EXPECT_NE(text.find("\tVERTEX 396.000 158.000 0.000 // 15999\r\n\r\n"), std::string::npos);
  EXPECT_NE(host.log.find("Writing 16000 vertices\r\n"), std::string::npos);
}

TEST_F(BuildingTest, FullPoolFailsTheRunWithOneMessageAndNoFile) {
  // An existing file must survive the failed run, so the pool has to be found full before the
  // output file is opened.
  WriteBytes(out.File("house.Bldg"), "earlier");
  // The last side brings four corners that find the pool full.
  EXPECT_TRUE(Failed(Run(SeparateSides(4001))));
  // Four corners find no room, yet only one message is shown.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Creating a .Bldg File");
  EXPECT_EQ(host.messages[0].text, "Too many vertices");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(Bldg(), "earlier");
  EXPECT_EQ(host.log.find("Creating '"), std::string::npos);
  EXPECT_EQ(host.waitDepth, 0);

  // The next run starts with an empty pool.
  host.messages.clear();
  ASSERT_EQ(Run(SceneBuilder().Mesh(QuadMesh("I1", Square()))), S_OK);
  EXPECT_TRUE(host.messages.empty());
  // This text is searched for in the raw bytes, so it carries the doubled carriage return before
  // REGION. Index 3 for the last corner shows that numbering began again at 0.
  EXPECT_NE(Bldg().find("\tVERTEX 0.000 10.000 0.000 // 3\r\n\r\n\r\r\nREGION"), std::string::npos);
}

TEST_F(BuildingTest, UnsafeNamesAreLeftOutAndFailTheRun) {
  // Five of the seven names are refused. "P1/x" passes because a portal's name is not written, and
  // "O/_ok" because only the part after the underscore is used. The latter is listed in region 0
  // and not building wide, since its underscore does not directly follow the O.
  SceneBuilder scene;
  scene.Mesh(BoxMesh("O_a/b", {0, 0, 0}, {1, 1, 1}))
      .Mesh(BoxMesh("O2_..", {0, 0, 0}, {1, 1, 1}))
      .Mesh(BoxMesh("O_", {0, 0, 0}, {1, 1, 1}))
      .Mesh(QuadMesh("I1\r", Square()))
      .Mesh(QuadMesh("E1/x", Square()))
      .Mesh(BoxMesh("O/_ok", {0, 0, 0}, {2, 2, 2}))
      .Mesh(QuadMesh("P1/x", Square()));
  EXPECT_TRUE(Failed(Run(scene)));
  EXPECT_EQ(host.messages.size(), 5u);
  // The portal's name reaches no file, and the object's own name is "ok".
  EXPECT_EQ(Bldg(), Crlf(kHead + kSquareVertices + "\n" + "\r\nREGION\t// 0\r\n\n\n\tOBJECT ok 1.00,1.00,1.00\r\n" +
                         "\r\nREGION\t// 1\r\n\n\n\tPORTAL 0, 3, 2, 1\n"));
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"house.Bldg", "ok.SRF"}));
}

TEST_F(BuildingTest, LostSrfFileFailsTheRunButTheObjectIsListed) {
  // A folder with the name of the SRF file keeps that file from being written.
  std::filesystem::create_directory(out.File("lamp.SRF"));
  SceneBuilder scene;
  scene.Mesh(BoxMesh("O_lamp", {0, 4, 1}, {2, 6, 3})).Mesh(BoxMesh("O_cup", {0, 0, 0}, {1, 1, 1}));
  // The failure is remembered and not acted on at once: the second object still gets its file, and
  // the building file lists both.
  EXPECT_TRUE(Failed(Run(scene)));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(Bldg(), Crlf(kHead + "\n\tOBJECT lamp 1.00,2.00,5.00\r\n\tOBJECT cup 0.50,0.50,0.50\r\n"));
  EXPECT_TRUE(FileExists(out.File("cup.SRF")));
}

TEST_F(BuildingTest, FileAndSceneFailures) {
  // A missing input ends the run after the first log line, without a message box.
  EXPECT_EQ(RunBuilding(run, dir.File("missing.3ds"), std::nullopt, out.path(), "S"), E_ACCESSDENIED);
  EXPECT_EQ(host.log, "Reading " + dir.File("missing.3ds") + "\r\n");
  EXPECT_TRUE(host.messages.empty());

  std::filesystem::create_directory(out.File("house.Bldg"));
  EXPECT_EQ(Run(SceneBuilder().Mesh(BoxMesh("O_a", {0, 0, 0}, {1, 1, 1}))), E_ACCESSDENIED);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  // Object files are written before the building file is opened, so they exist even when that step
  // fails.
  EXPECT_TRUE(FileExists(out.File("a.SRF")));
  // The blocking folder has to go, or the check below that no house.Bldg exists would find it.
  std::filesystem::remove(out.File("house.Bldg"));

  // The face names vertex 9 of a mesh with three. This ends the run with E_FAIL, unlike a wrong
  // vertex count, which only leaves the side out. The object before it has been written by then.
  MeshSpec bad = TriangleMesh("I2", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  bad.faces = {{0, 1, 9}};
  EXPECT_EQ(Run(SceneBuilder().Mesh(BoxMesh("O_b", {0, 0, 0}, {1, 1, 1})).Mesh(bad)), E_FAIL);
  EXPECT_FALSE(FileExists(out.File("house.Bldg")));
  EXPECT_TRUE(FileExists(out.File("b.SRF")));
  EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(BuildingTest, EmptySoulClassStillGivesTheSoulLine) {
  ASSERT_EQ(Run(SceneBuilder(), std::nullopt, ""), S_OK);
  // The SOUL line keeps the blank before the missing name, and a scene without meshes still gives
  // a complete header.
  EXPECT_EQ(Bldg(), "BUILDING house\r\n\r\n\tSOUL \r\n\r\n\r\n");
}

// The pool's answer must be exactly that of a scan of the whole pool.
std::int32_t ScanPool(std::vector<Vector3>& points, const Vector3& p) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3& q = points[i];
    // The differences are taken in double precision, so nothing is rounded up to 1. A comparison
    // with NaN is false, so a point with a NaN coordinate matches nothing, not even its own copy,
    // and becomes a new entry each time. Infinity minus itself is NaN too and acts the same.
    if (std::fabs(double(p.x) - q.x) < 1.0 && std::fabs(double(p.y) - q.y) < 1.0 && std::fabs(double(p.z) - q.z) < 1.0)
      return std::int32_t(i);
  }
  // Checked after the search, so a full pool still finds its existing points. A new point then
  // gets 0 and is not stored.
  if (points.size() >= VertexPool::kCapacity) return 0;
  points.push_back(p);
  return std::int32_t(points.size() - 1);
}

TEST(VertexPoolTest, SameAnswersAsAScanOfTheWholePool) {
  // The fixed seed gives the same points in each run, so a difference can be reproduced.
  std::mt19937 random(12345);
  // Coordinates near cell borders, with the values floats make awkward.
  const float special[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.999999f,
                           -0.999999f,
                           1.000001f,
                           0.5f,
                           -0.5f,
                           1e-30f,
                           16777216.0f,
                           16777218.0f,
                           8388607.5f,
                           -16777217.0f,
                           3e38f,
                           -3e38f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  auto coordinate = [&]() -> float {
    // A quarter of the values come from the list, a quarter are whole numbers from -4 to 4, some
    // nudged by a millionth, and half lie between -4 and 4 in steps of 0.004. The narrow range
    // makes near misses and merges frequent.
    switch (random() % 4) {
      case 0: return special[random() % std::size(special)];
      case 1: return float(int(random() % 9) - 4) + (random() % 2 ? 0.0f : 1e-6f);
      default: return float(int(random() % 2001) - 1000) / 250.0f;
    }
  };
  for (int round = 0; round < 20; ++round) {
    VertexPool pool;
    std::vector<Vector3> reference;
    for (int i = 0; i < 2000; ++i) {
      const Vector3 p{coordinate(), coordinate(), coordinate()};
      // Both pools grow from the same points, so a single wrong answer would shift later indices.
      // The assertion therefore stops at the first difference.
      ASSERT_EQ(PoolVertex(pool, p), ScanPool(reference, p)) << p.x << " " << p.y << " " << p.z;
    }
    ASSERT_EQ(pool.points.size(), reference.size());
  }
}

// The lowest index within reach wins, not the nearest entry. The point 0.1 is 0.8 from entry 0 and
// 0.6 from entry 1, and still gets 0.
TEST(VertexPoolTest, FirstEntryInPoolOrderWinsAcrossCells) {
  VertexPool pool;
  EXPECT_EQ(PoolVertex(pool, {0.9f, 0, 0}), 0);
  EXPECT_EQ(PoolVertex(pool, {-0.5f, 0, 0}), 1);  // 1.4 from entry 0: new
  EXPECT_EQ(PoolVertex(pool, {0.1f, 0, 0}), 0);   // within 1 of both: the first
  // 2.1 from entry 0 and 0.7 from entry 1, so only the second is within reach.
  EXPECT_EQ(PoolVertex(pool, {-1.2f, 0, 0}), 1);
  EXPECT_EQ(PoolVertex(pool, {-0.0f, -0.0f, -0.0f}), 0);
  // Points that matched are not stored, so five calls leave two entries.
  EXPECT_EQ(pool.points.size(), 2u);
}

}  // namespace
}  // namespace brix
