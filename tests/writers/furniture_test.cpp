/*
 * Runs the furniture conversion on small .3ds scenes built in memory and compares the .Furn text,
 * the list of output files, the log, the messages and the status with exact expectations. The
 * fixture writes a scene as chair.3ds, RunFurniture turns it into one .Furn file plus an SRF file
 * per part, and the tests read the results back as raw bytes. A mesh's name decides whether it is
 * the box, the seat, a part or nothing, and the box sets the scale and midpoint for the others.
 * Tests that loop over cases give each one its own output folder and host, so no case can pass on
 * files or log lines left by another.
 */
#include "writers/furniture_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "tests/support/text_mode.h"
#include "tests/writers/run_fixture.h"

namespace brix {
namespace {

using namespace test;

// A box given in the engine's frame (y up): the scene holds it z up, as
// (x, -z, y), which the conversion turns back into these bounds.
MeshSpec EngineBox(const std::string& name, Vector3 lo, Vector3 hi) {
  // Negating z reverses its order, so the engine's largest z gives the scene's smallest y. A box
  // with z from 0 to 50 is stored with y from -50 to 0; without swapping lo and hi here the
  // corners would be inverted.
  return BoxMesh(name, {lo.x, -hi.z, lo.y}, {hi.x, -lo.z, hi.y});
}

// Puts only face 0 into the material group. That is enough for a part to get its PAINT line, so
// the other faces can stay without a material.
MeshSpec WithMaterial(MeshSpec mesh, const std::string& material) {
  mesh.groups = {{material, {0}}};
  return mesh;
}

// Adds to the shared fixture a run on a scene stored as chair.3ds. Without a prefix the object is
// therefore called "chair", which is also the default name that Furn() looks up.
class FurnitureTest : public RunFixture {
protected:
  Status Run(const SceneBuilder& scene, std::optional<std::string> prefix = std::nullopt,
             const std::string& soul = "SoulFurniture") {
    return RunFurniture(run, WriteInput(scene, "chair.3ds"), prefix, out.path(), soul);
  }
  // Returns the stored bytes with their CRLF line ends, so expectations written with plain "\n"
  // have to go through Crlf() before they are compared.
  std::string Furn(const std::string& name = "chair") const { return ReadBytes(out.File(name + ".Furn")); }
};

// The head lines for the default soul, no prefix and no box mesh. SCALE is the box extent divided
// by 100, and the assumed box of 100 on each axis gives 1.000.
const std::string kNoBoxHead = "ASM chair\nCAT FUR\nSOUL SoulFurniture\nSCALE 1.000 1.000 1.000\n\n";

// Spells out "\r\n" rather than using Crlf(), so the line ends themselves are pinned here. The box
// of 200 x 100 x 50 gives SCALE 2.000 1.000 0.500. The part is 10 high in a box 100 high, hence
// 0.100, and its centre at y 95 lies 45 above the box's midpoint at 50. POS carries x negated,
// which is why a zero offset on x prints as -0.000.
TEST_F(FurnitureTest, BoxAndPartAsStoredBytes) {
  // The box comes after the part: box values are taken when the file is written.
  SceneBuilder scene;
  scene.Mesh(EngineBox("1top", {0, 90, 0}, {200, 100, 50})).Mesh(EngineBox("BBOX", {0, 0, 0}, {200, 100, 50}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Furn(),
            "ASM chair\r\nCAT FUR\r\nSOUL SoulFurniture\r\nSCALE 2.000 1.000 0.500\r\n\r\n"
            "_1top:\tSCALE 1.000 0.100 1.000\r\n\tPOS -0.000 45.000 0.000\r\n\tSRF 1top\r\n\r\n");
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"1top.SRF", "chair.Furn"}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.waitDepth, 0);
  EXPECT_EQ(host.waitBegins, 1);
}

// Each number is the box's midpoint minus a seat coordinate. The midpoint is 50 and the seat's top
// is at 45, so m_dY is 5; x from 10 to 90 gives 40 and -40, and z from 20 to 60 gives 30 and -10.
// The four X/Z pairs go round the corners of the seat in order. The letters after "SIT_" become
// m_sSides.
TEST_F(FurnitureTest, SeatGivesElevenMembersAndNoEntry) {
  SceneBuilder scene;
  scene.Mesh(EngineBox("BBOX", {0, 0, 0}, {100, 100, 100})).Mesh(EngineBox("SIT_FB", {10, 40, 20}, {90, 45, 60}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Furn(), Crlf("ASM chair\nCAT FUR\nSOUL SoulFurniture\n"
                         "MEMBER m_fSit := TRUE\n"
                         "MEMBER m_sSides := \"FB\"\n"
                         "MEMBER m_dY := 5.00\n"
                         "MEMBER m_dX0 := -40.00\n"
                         "MEMBER m_dZ0 := 30.00\n"
                         "MEMBER m_dX1 := 40.00\n"
                         "MEMBER m_dZ1 := 30.00\n"
                         "MEMBER m_dX2 := 40.00\n"
                         "MEMBER m_dZ2 := -10.00\n"
                         "MEMBER m_dX3 := -40.00\n"
                         "MEMBER m_dZ3 := -10.00\n"
                         "SCALE 1.000 1.000 1.000\n\n"));
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"chair.Furn"}));
}

TEST_F(FurnitureTest, WithoutBoxMeshTheBoxIsAHundredAroundFifty) {
  // Part extents divided by 100; POS only from an offset of 1 on some axis.
  SceneBuilder scene;
  // The centre of "1a" is (25, 10, 5), which is (-25, -40, -45) from the midpoint (50, 50, 50);
  // with x negated that prints as 25 -40 -45. "3near" is 0.99 off on x and gets no POS line, while
  // "4one" is exactly 1 off and does. "5down" shows that a negative offset counts by its size.
  scene.Mesh(EngineBox("1a", {0, 0, 0}, {50, 20, 10}))
      .Mesh(EngineBox("2centred", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("3near", {0.99f, 0, 0}, {100.99f, 100, 100}))
      .Mesh(EngineBox("4one", {1, 0, 0}, {101, 100, 100}))
      .Mesh(EngineBox("5down", {0, -1, 0}, {100, 99, 100}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Furn(), Crlf(kNoBoxHead + "_1a:\tSCALE 0.500 0.200 0.100\n\tPOS 25.000 -40.000 -45.000\n\tSRF 1a\n\n"
                                      "_2centred:\tSCALE 1.000 1.000 1.000\n\tSRF 2centred\n\n"
                                      "_3near:\tSCALE 1.000 1.000 1.000\n\tSRF 3near\n\n"
                                      "_4one:\tSCALE 1.000 1.000 1.000\n\tPOS -1.000 0.000 0.000\n\tSRF 4one\n\n"
                                      "_5down:\tSCALE 1.000 1.000 1.000\n\tPOS -0.000 -1.000 0.000\n\tSRF 5down\n\n"));
}

TEST_F(FurnitureTest, PosLineDecidedOnTheExactOffset) {
  // The part's centre 0.49999997 lies 0.99999997 from the midpoint -0.5, which
  // single precision rounds up to 1: no POS line all the same.
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  // Checks the premise of the test: the exact value lies halfway between two floats and rounds to
  // 1.0f. If this did not hold, the expectation below would not tell single from higher precision.
  ASSERT_EQ(justBelowOne * 0.5f - -0.5f, 1.0f);
  SceneBuilder scene;
  scene.Mesh(EngineBox("BBOX", {-1, -1, -1}, {0, 0, 0})).Mesh(EngineBox("1p", {0, -1, -1}, {justBelowOne, 0, 0}));
  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Furn(), Crlf("ASM chair\nCAT FUR\nSOUL SoulFurniture\nSCALE 0.010 0.010 0.010\n\n"
                         "_1p:\tSCALE 1.000 1.000 1.000\n\tSRF 1p\n\n"));
}

// Shows how a name selects a role. The box must be named "bbox" exactly, in either case, so
// "BBOX1" is left out. A seat starts with "sit" in either case and loses its first four characters
// to give the sides, so "sitfront" leaves "ront" and "SIT" leaves nothing. A part starts with a
// digit.
TEST_F(FurnitureTest, RolesByName) {
  struct Case {
    std::string name;
    std::string body;     // what the mesh adds to the file after the head lines
    std::string scale;    // the file's SCALE line
    bool srf;             // whether it gets an SRF file
    std::string logLine;  // a line the run must log
  };
  const std::string box = "SCALE 2.000 1.000 0.500\n";
  const std::string none = "SCALE 1.000 1.000 1.000\n";
  // These rows have no box mesh, so the midpoint is 50 on each axis. The seat spans x 0 to 200, y
  // 0 to 100 and z 0 to 50, which gives 50 - 200 = -150 and 50 - 0 = 50 for x, -50 for the top,
  // and 50 and 0 for z.
  const std::string seatTail =
      "MEMBER m_dY := -50.00\nMEMBER m_dX0 := -150.00\nMEMBER m_dZ0 := 50.00\nMEMBER m_dX1 := 50.00\n"
      "MEMBER m_dZ1 := 50.00\nMEMBER m_dX2 := 50.00\nMEMBER m_dZ2 := 0.00\nMEMBER m_dX3 := -150.00\n"
      "MEMBER m_dZ3 := 0.00\n";
  const Case cases[] = {
      {"bbox", "", box, false, ""},
      {"BBOX", "", box, false, ""},
      {"BBOX1", "", none, false, "Mesh 'BBOX1' has no role; left out\r\n"},
      {"box", "", none, false, "Mesh 'box' has no role; left out\r\n"},
      {"sitfront", "MEMBER m_fSit := TRUE\nMEMBER m_sSides := \"ront\"\n" + seatTail, none, false, ""},
      {"SIT", "MEMBER m_fSit := TRUE\nMEMBER m_sSides := \"\"\n" + seatTail, none, false, ""},
      {"Sit_", "MEMBER m_fSit := TRUE\nMEMBER m_sSides := \"\"\n" + seatTail, none, false, ""},
      {"_1leg", "", none, false, "Converting mesh...\r\n"},
      {"1", "", none, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseOut;
    RecordingHost caseHost;
    RunContext innerRun(caseHost);
    SceneBuilder scene;
    scene.Mesh(EngineBox(c.name, {0, 0, 0}, {200, 100, 50}));
    WriteBytes(dir.File("chair.3ds"), scene.Build());
    ASSERT_EQ(RunFurniture(innerRun, dir.File("chair.3ds"), std::nullopt, caseOut.path(), "SoulFurniture"), S_OK);
    // The seat members belong between the SOUL and SCALE lines, which is why c.body goes in ahead
    // of c.scale.
    std::string expected = "ASM chair\nCAT FUR\nSOUL SoulFurniture\n" + c.body + c.scale + "\n";
    if (c.srf)
      expected += "_" + c.name + ":\tSCALE 2.000 1.000 0.500\n\tPOS -50.000 0.000 -25.000\n\tSRF " + c.name + "\n\n";
    EXPECT_EQ(ReadBytes(caseOut.File("chair.Furn")), Crlf(expected));
    EXPECT_EQ(FileExists(caseOut.File(c.name + ".SRF")), c.srf);
    // An empty logLine is found at position 0 of any log, so rows without one check nothing about
    // the log.
    EXPECT_NE(caseHost.log.find(c.logLine), std::string::npos) << caseHost.log;
  }
}

// Wood has both a texture map and a diffuse colour, and the map wins. The colours 1, 127 and 254
// must come back as the same byte values. A material name that the scene does not define, or no
// material at all, just omits the PAINT line and raises no message.
TEST_F(FurnitureTest, PaintFromTextureMapOrDiffuseColour) {
  MaterialSpec wood{"Wood", std::array<std::uint8_t, 3>{10, 20, 30}, std::nullopt, "OAK.JPG"};
  MaterialSpec orange{"Orange", std::array<std::uint8_t, 3>{255, 128, 0}, std::nullopt, std::nullopt};
  MaterialSpec odd{"Odd", std::array<std::uint8_t, 3>{1, 127, 254}, std::nullopt, std::nullopt};
  SceneBuilder scene;
  scene.Material(wood)
      .Material(orange)
      .Material(odd)
      .Mesh(WithMaterial(EngineBox("1wood", {0, 0, 0}, {100, 100, 100}), "Wood"))
      .Mesh(WithMaterial(EngineBox("2orange", {0, 0, 0}, {100, 100, 100}), "Orange"))
      .Mesh(WithMaterial(EngineBox("3odd", {0, 0, 0}, {100, 100, 100}), "Odd"))
      .Mesh(WithMaterial(EngineBox("4missing", {0, 0, 0}, {100, 100, 100}), "Nowhere"))
      .Mesh(EngineBox("5bare", {0, 0, 0}, {100, 100, 100}));
  ASSERT_EQ(Run(scene), S_OK);
  const std::string scale = ":\tSCALE 1.000 1.000 1.000\n";
  EXPECT_EQ(Furn(), Crlf(kNoBoxHead + "_1wood" + scale + "\tSRF 1wood\n\tPAINT OAK.JPG\n\n" + "_2orange" + scale +
                         "\tSRF 2orange\n\tPAINT RGB 255,128,0\n\n" + "_3odd" + scale +
                         "\tSRF 3odd\n\tPAINT RGB 1,127,254\n\n" + "_4missing" + scale + "\tSRF 4missing\n\n" +
                         "_5bare" + scale + "\tSRF 5bare\n\n"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FurnitureTest, ObjectNameFromPrefixOrInputName) {
  SceneBuilder scene;
  scene.Mesh(EngineBox("1leg", {0, 0, 0}, {100, 100, 100}));

  ASSERT_EQ(Run(scene), S_OK);
  EXPECT_EQ(Furn("chair"), Crlf(kNoBoxHead + "_1leg:\tSCALE 1.000 1.000 1.000\n\tSRF 1leg\n\n"));
  EXPECT_TRUE(FileExists(out.File("1leg.SRF")));

  // A given prefix replaces the input's name in the file name and the ASM line, and is also put in
  // front of the SRF name. The entry's label "_1leg" stays without it. An empty soul still writes
  // its line, with the space after SOUL.
  ASSERT_EQ(Run(scene, "oak", ""), S_OK);
  EXPECT_EQ(Furn("oak"), Crlf("ASM oak\nCAT FUR\nSOUL \nSCALE 1.000 1.000 1.000\n\n"
                              "_1leg:\tSCALE 1.000 1.000 1.000\n\tSRF oak1leg\n\n"));
  EXPECT_TRUE(FileExists(out.File("oak1leg.SRF")));
}

// "9z" comes between the two boxes but must be measured against the later one: the box of 10 would
// give it a SCALE of 10.000. In the same way "SITA" would give an m_dY of 49 instead of 5. Parts
// keep the order of the meshes, so "9z" stands before "1a".
TEST_F(FurnitureTest, PartsInMeshOrderAndTheLastBoxAndSeatServe) {
  SceneBuilder scene;
  scene.Mesh(EngineBox("BBOX", {0, 0, 0}, {10, 10, 10}))
      .Mesh(EngineBox("9z", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("SITA", {0, 0, 0}, {1, 1, 1}))
      .Mesh(EngineBox("bbox", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("1a", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("SIT_B", {10, 40, 20}, {90, 45, 60}));
  ASSERT_EQ(Run(scene), S_OK);
  const std::string text = Furn();
  EXPECT_NE(text.find("MEMBER m_sSides := \"B\"\r\nMEMBER m_dY := 5.00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SCALE 1.000 1.000 1.000\r\n\r\n_9z:"), std::string::npos) << text;
  EXPECT_LT(text.find("_9z:"), text.find("_1a:"));
  EXPECT_NE(host.log.find("Box mesh 'BBOX' is not used: a later one replaces it\r\n"), std::string::npos);
  EXPECT_NE(host.log.find("Sit mesh 'SITA' is not used: a later one replaces it\r\n"), std::string::npos);
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"1a.SRF", "9z.SRF", "chair.Furn"}));
}

TEST_F(FurnitureTest, FlatBoxFailsTheRunWithoutAFurnFile) {
  // Every part's SCALE and POS divide by the box extent: a box flat on an
  // axis would print "inf" and "nan" into the file.
  struct Case {
    Vector3 hi;  // the box runs from (0, 0, 0) to here
    bool flat;
  };
  const Case cases[] = {
      {{100, 0, 50}, true},
      {{0, 100, 50}, true},
      {{100, 100, 0.0005f}, true},
      {{100, 100, 0.001f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hi.x << " " << c.hi.y << " " << c.hi.z);
    TempDir caseOut;
    RecordingHost caseHost;
    RunContext innerRun(caseHost);
    // An existing file shows that a refused run leaves the previous result untouched rather than
    // emptying it.
    WriteBytes(caseOut.File("chair.Furn"), "earlier");
    SceneBuilder scene;
    scene.Mesh(EngineBox("1top", {0, 90, 0}, {100, 100, 50})).Mesh(EngineBox("bbox", {0, 0, 0}, c.hi));
    WriteBytes(dir.File("chair.3ds"), scene.Build());
    const Status status = RunFurniture(innerRun, dir.File("chair.3ds"), std::nullopt, caseOut.path(), "S");
    // The part's SRF file exists in the flat cases too, because the box is judged only when the
    // .Furn file is due.
    EXPECT_TRUE(FileExists(caseOut.File("1top.SRF")));
    EXPECT_EQ(caseHost.waitDepth, 0);
    if (c.flat) {
      EXPECT_EQ(status, E_FAIL);
      ASSERT_EQ(caseHost.messages.size(), 1u);
      EXPECT_EQ(caseHost.messages[0].caption, "Creating a .Furn File");
      EXPECT_EQ(caseHost.messages[0].text, "The box mesh 'bbox' is flat: its extent on an axis is below 0.001");
      EXPECT_EQ(caseHost.messages[0].icon, MessageIcon::Error);
      EXPECT_EQ(ReadBytes(caseOut.File("chair.Furn")), "earlier");
    } else {
      EXPECT_EQ(status, S_OK);
      EXPECT_TRUE(caseHost.messages.empty());
      const std::string text = ReadBytes(caseOut.File("chair.Furn"));
      // An extent of 0.001 is just enough to be accepted. Its SCALE of 0.00001 prints as 0.000,
      // but the parts can still be divided by it.
      EXPECT_EQ(text.rfind(Crlf("ASM chair\nCAT FUR\nSOUL S\nSCALE 1.000 1.000 0.000\n\n_1top:"), 0), 0u) << text;
    }
  }
}

// Each of the three refused names raises its own message and makes the run fail, yet "3ok" is
// still converted and the .Furn file is still written. The refused seat adds no MEMBER lines.
TEST_F(FurnitureTest, UnsafePartNamesAreLeftOutAndFailTheRun) {
  SceneBuilder scene;
  scene.Mesh(EngineBox("1a/b", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("2\n", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("SIT\t", {0, 0, 0}, {100, 100, 100}))
      .Mesh(EngineBox("3ok", {0, 0, 0}, {100, 100, 100}));
  EXPECT_TRUE(Failed(Run(scene)));
  EXPECT_EQ(Furn(), Crlf(kNoBoxHead + "_3ok:\tSCALE 1.000 1.000 1.000\n\tSRF 3ok\n\n"));
  EXPECT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"3ok.SRF", "chair.Furn"}));
}

TEST_F(FurnitureTest, LostSrfFileFailsTheRunButTheFurnIsWritten) {
  // A folder with the name of the output file makes creating that file fail, whatever permissions
  // the test runs with.
  std::filesystem::create_directory(out.File("1a.SRF"));
  SceneBuilder scene;
  scene.Mesh(EngineBox("1a", {0, 0, 0}, {100, 100, 100})).Mesh(EngineBox("2b", {0, 0, 0}, {100, 100, 100}));
  EXPECT_TRUE(Failed(Run(scene)));
  // The entry for "1a" stays in the .Furn file although its SRF file was lost; only the status and
  // the message tell of the loss.
  EXPECT_EQ(Furn(), Crlf(kNoBoxHead + "_1a:\tSCALE 1.000 1.000 1.000\n\tSRF 1a\n\n" +
                         "_2b:\tSCALE 1.000 1.000 1.000\n\tSRF 2b\n\n"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_TRUE(FileExists(out.File("2b.SRF")));
}

TEST_F(FurnitureTest, FurnFileThatCannotBeCreated) {
  std::filesystem::create_directory(out.File("chair.Furn"));
  SceneBuilder scene;
  scene.Mesh(EngineBox("1a", {0, 0, 0}, {100, 100, 100}));
  EXPECT_EQ(Run(scene), E_ACCESSDENIED);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_TRUE(FileExists(out.File("1a.SRF")));
  EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(FurnitureTest, FailedWriteAfterCreationLeavesTheEarlierFile) {
  WriteBytes(out.File("chair.Furn"), "earlier");
  SceneBuilder scene;
  // "BBOX1" has no role and so gets no SRF file. That leaves the .Furn file as the one output that
  // can run into the size limit.
  scene.Mesh(MeshSpec{"BBOX1", {{0, 0, 0}}, {}, {}, {}, {}, true, true});
  // A file size limit makes the write itself fail once the file exists.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  input = dir.File("chair.3ds");
  // The input has to be stored before the limit is set, since the limit applies to every file this
  // process writes.
  WriteBytes(input, scene.Build());
  // By default SIGXFSZ ends the process when a write goes past the limit. With the signal ignored,
  // the write returns an error that the code under test can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  small.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The soul of 100 characters alone takes the file past the 40 bytes allowed.
  const Status status = RunFurniture(run, input, std::nullopt, out.path(), std::string(100, 'S'));
  // Limit and signal handler are process-wide, so both are put back before any check runs and
  // before later tests write files.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(status, E_FAIL);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(Furn(), "earlier");
  // The listing also shows that the failed write left no partial file beside the earlier one.
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"chair.Furn"}));
}

TEST_F(FurnitureTest, SceneFailures) {
  // A file that cannot be opened gives E_ACCESSDENIED, while one that opens but cannot be parsed
  // gives E_FAIL. The missing file raises no message; the status and the log's "Reading" line are
  // all the caller gets.
  EXPECT_EQ(RunFurniture(run, dir.File("missing.3ds"), std::nullopt, out.path(), "S"), E_ACCESSDENIED);
  EXPECT_EQ(host.log, "Reading " + dir.File("missing.3ds") + "\r\n");
  EXPECT_TRUE(host.messages.empty());

  WriteBytes(dir.File("broken.3ds"), std::string("\x4D\x4D\xFF\xFF\xFF\x7F", 6));
  EXPECT_EQ(RunFurniture(run, dir.File("broken.3ds"), std::nullopt, out.path(), "S"), E_FAIL);

  // A mesh that cannot be fetched stops the run; what was written stays.
  MeshSpec bad = TriangleMesh("2bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The triangle has vertices 0 to 2, so index 7 points past them and the mesh cannot be fetched.
  // Unlike a refused name, this ends the run before the .Furn file is written.
  bad.faces = {{0, 1, 7}};
  SceneBuilder scene;
  scene.Mesh(EngineBox("1good", {0, 0, 0}, {1, 1, 1})).Mesh(bad);
  EXPECT_EQ(Run(scene), E_FAIL);
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"1good.SRF"}));
  EXPECT_EQ(host.waitDepth, 0);
}

}  // namespace
}  // namespace brix
