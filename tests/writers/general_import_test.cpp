#include "writers/general_import.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/error_text.h"
#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scene_builder.h"
#include "tests/writers/used_up_file_handles.h"

namespace brix {
namespace {

using namespace test;
using Entries = std::vector<std::string>;

// body, arm and the marker of arm's joint origin; arm is body's child.
// In the engine's frame body spans (-1, 0, -2) to (1, 6, 2), arm (1, 4, -0.5)
// to (4, 5, 0.5), and the marker's first vertex is (1, 4.5, -0.25).
SceneBuilder BodyAndArm() {
  SceneBuilder b;
  b.Mesh(BoxMesh("body", {-1, -2, 0}, {1, 2, 6}))
      .Mesh(BoxMesh("arm", {1, -0.5f, 4}, {4, 0.5f, 5}))
      .Mesh(TriangleMesh("_arm", {1, 0.25f, 4.5f}, {1.5f, 0.25f, 4.5f}, {1, 0.5f, 4.5f}))
      .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "arm", 0, 1, ""})
      .Node({chunk::kObjectNode, "_arm", 1, 2, ""});
  return b;
}

const char kBodyAndArmParts[] =
    "TEMPLATE figure\r\n"
    "\r\n"
    "PART body\r\n"
    "\tDIM 2.00 6.00 4.00\r\n"
    "\tORIGIN 1.00 0.00 2.00\r\n"
    "\r\n"
    "PART arm\r\n"
    "\tDIM 3.00 1.00 1.00\r\n"
    "\tORIGIN 0.00 0.50 0.25\r\n"
    "\r\n";

float FloatAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + std::size_t(i)]);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class GeneralImportTest : public ::testing::Test {
protected:
  GeneralImportTest() { ::mkdir(out.c_str(), 0755); }

  Status Run(const SceneBuilder& scene, bool genSrf, bool genTemplate, const JointDescList* descs = nullptr,
             const std::optional<std::string>& prefix = std::nullopt) {
    WriteBytes(input, scene.Build());
    return RunGeneralImport(run, input, prefix, out, genSrf, genTemplate, descs);
  }

  TempDir dir;
  std::string input = dir.File("figure.3ds");
  std::string out = dir.File("out/");
  RecordingHost host;
  RunContext run{host};
};

TEST_F(GeneralImportTest, BodyAndArmWithDefaultJoint) {
  ASSERT_EQ(Run(BodyAndArm(), true, true, nullptr, "fig_"), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"), std::string(kBodyAndArmParts) +
                                               "\r\n"
                                               "JOINT body_arm\r\n"
                                               "\tFROM body 1.00 4.50 -0.25\r\n"
                                               "\tAXES X, Y, Z\r\n"
                                               "\tTO arm 0 0 0\r\n");
  EXPECT_EQ(DirectoryEntries(out), (Entries{"fig_arm.SRF", "fig_body.SRF", "figure.UNI"}));
  EXPECT_EQ(host.log, "Reading " + input + "\r\nContains 3 meshes\r\n" +
                          "Converting mesh...\r\n...8 vertices\r\n...12 polygons\r\n" + "Writing SRF '" + out +
                          "fig_body.SRF'\r\n" + "Converting mesh...\r\n...8 vertices\r\n...12 polygons\r\n" +
                          "Writing SRF '" + out + "fig_arm.SRF'\r\n" +
                          "Converting mesh...\r\n...3 vertices\r\n...1 polygons\r\n");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.waitBegins, 1);
  EXPECT_EQ(host.waitDepth, 0);

  // The SRF file holds the normalised part: every axis from -50 to +50.
  const std::string arm = ReadBytes(out + "fig_arm.SRF");
  ASSERT_EQ(arm.size(), 52u + 24 * 8 + 49 * 12);
  for (int axis = 0; axis < 3; ++axis) {
    float low = 1e9f, high = -1e9f;
    for (int v = 0; v < 8; ++v) {
      float value = FloatAt(arm, 8 + 12 * std::size_t(v) + 4 * std::size_t(axis));
      low = std::min(low, value);
      high = std::max(high, value);
    }
    EXPECT_EQ(low, -50.0f) << axis;
    EXPECT_EQ(high, 50.0f) << axis;
  }
}

TEST_F(GeneralImportTest, BodyAndArmWithJointDescription) {
  const std::string info = dir.File("JointInfo.txt");
  WriteBytes(info, "BODY, ARM, Elbow, -, +, +, 0, 90, 0, 0, 0, 0\n");
  JointDescList descs;
  ASSERT_TRUE(LoadJointDescs(descs, info));
  ASSERT_EQ(descs.size(), 1u);
  ASSERT_EQ(Run(BodyAndArm(), false, true, &descs), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"), std::string(kBodyAndArmParts) +
                                               "\r\n"
                                               "JOINT Elbow\r\n"
                                               "\tFROM body 1.00 4.50 -0.25\r\n"
                                               "\tAXES -X Y Z\r\n"
                                               "\tRANGE 0.00,90.00 0.00,0.00 0.00,0.00\r\n"
                                               "\tTO arm 0 0 0\r\n");
  EXPECT_EQ(DirectoryEntries(out), Entries{"figure.UNI"});
}

TEST_F(GeneralImportTest, JointDescriptionExample) {
  const std::string info = dir.File("JointInfo.txt");
  WriteBytes(info, "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90\r\n");
  JointDescList descs;
  ASSERT_TRUE(LoadJointDescs(descs, info));
  SceneBuilder b;
  b.Mesh(BoxMesh("chest", {0, 0, 0}, {2, 1, 3}))
      .Mesh(BoxMesh("lft_uprarm", {2, 0, 2}, {4, 1, 3}))
      .Node({chunk::kObjectNode, "chest", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "lft_uprarm", 0, 1, ""});
  ASSERT_EQ(Run(b, false, true, &descs), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"),
            "TEMPLATE figure\r\n\r\n"
            "PART chest\r\n\tDIM 2.00 3.00 1.00\r\n\tORIGIN 0.00 0.00 1.00\r\n\r\n"
            "PART lft_uprarm\r\n\tDIM 2.00 1.00 1.00\r\n\tORIGIN 2.00 2.00 1.00\r\n\r\n"
            "\r\nJOINT LeftShoulder\r\n\tFROM chest 0.00 0.00 0.00\r\n\tAXES X Y Z\r\n"
            "\tRANGE 140.00,360.00 320.00,30.00 340.00,90.00\r\n\tTO lft_uprarm 0 0 0\r\n");

  // Descriptions that name other parts leave the default joint.
  ASSERT_EQ(Run(BodyAndArm(), false, true, &descs), S_OK);
  EXPECT_NE(ReadBytes(out + "figure.UNI").find("\r\nJOINT body_arm\r\n"), std::string::npos);
}

TEST_F(GeneralImportTest, PartsMarkersAndJoints) {
  // hip spans (-2, 0, 1) to (2, 4, 3) in the engine's frame and has no marker.
  // Two meshes named leg: the marker places the first, joints use the later.
  // "__leg" would need a part named "_leg", which is never a part.
  SceneBuilder b;
  b.Mesh(BoxMesh("hip", {-2, -3, 0}, {2, -1, 4}))
      .Mesh(BoxMesh("leg", {0, 0, 0}, {1, 1, 1}))
      .Mesh(TriangleMesh("leg", {0, 0, 0}, {2, 0, 0}, {0, 0, 2}))
      .Mesh(TriangleMesh("_leg", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}))
      .Mesh(TriangleMesh("__leg", {9, 9, 9}, {0, 0, 0}, {1, 1, 1}))
      .Node({chunk::kObjectNode, "leg", 1, 0, ""})
      .Node({chunk::kObjectNode, "hip", 0xFFFF, 1, ""})
      .Node({chunk::kObjectNode, "foot", 0, 2, ""})  // no such part
      .Node({chunk::kObjectNode, "dummy", 0xFFFF, 3, ""})
      .Node({chunk::kObjectNode, "leg", 3, 4, ""})  // its parent is no part
      .Node({chunk::kObjectNode, "hip", 0xFFFF, 5, "Left"})
      .Node({chunk::kObjectNode, "leg", 5, 6, ""})   // its parent is "hip.Left"
      .Node({chunk::kObjectNode, "hip", 0, 7, ""});  // keyframer order, not mesh order
  ASSERT_EQ(Run(b, true, true), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"),
            "TEMPLATE figure\r\n\r\n"
            "PART hip\r\n\tDIM 4.00 4.00 2.00\r\n\tORIGIN 2.00 0.00 1.00\r\n\r\n"
            "PART leg\r\n\tDIM 1.00 1.00 1.00\r\n\tORIGIN 0.50 0.50 0.50\r\n\r\n"
            "PART leg\r\n\tDIM 2.00 2.00 0.00\r\n\tORIGIN 0.00 0.00 0.00\r\n\r\n"
            "\r\nJOINT hip_leg\r\n\tFROM hip 0.00 0.00 0.00\r\n\tAXES X, Y, Z\r\n\tTO leg 0 0 0\r\n"
            "\r\nJOINT leg_hip\r\n\tFROM leg 0.00 0.00 0.00\r\n\tAXES X, Y, Z\r\n\tTO hip 0 0 0\r\n");
  EXPECT_EQ(DirectoryEntries(out), (Entries{"figure.UNI", "hip.SRF", "leg.SRF"}));
  EXPECT_EQ(ReadBytes(out + "leg.SRF").size(), 52u + 24 * 3 + 49 * 1);  // the later leg
}

TEST_F(GeneralImportTest, JointOffsetInSinglePrecision) {
  // The origins 100000000 and 0.006 lie 100000000 apart as floats; in double
  // precision the FROM line would read 99999999.99.
  SceneBuilder b;
  b.Mesh(BoxMesh("p", {0, 0, 0}, {1, 1, 1}))
      .Mesh(BoxMesh("c", {0, 0, 0}, {1, 1, 1}))
      .Mesh(TriangleMesh("_p", {0.006f, 0, 0}, {1, 0, 0}, {0, 1, 0}))
      .Mesh(TriangleMesh("_c", {1e8f, 0, 0}, {1, 0, 0}, {0, 1, 0}))
      .Node({chunk::kObjectNode, "p", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "c", 0, 1, ""});
  ASSERT_EQ(Run(b, false, true), S_OK);
  EXPECT_NE(ReadBytes(out + "figure.UNI").find("\r\nJOINT p_c\r\n\tFROM p 100000000.00 0.00 0.00\r\n"),
            std::string::npos)
      << ReadBytes(out + "figure.UNI");
}

TEST_F(GeneralImportTest, TemplateWithoutMeshesOrKeyframer) {
  ASSERT_EQ(Run(SceneBuilder(), false, true), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"), "TEMPLATE figure\r\n\r\n");
  EXPECT_NE(host.log.find("Contains 0 meshes\r\n"), std::string::npos);

  SceneBuilder b = BodyAndArm();
  b.WithoutKeyframer();
  ASSERT_EQ(Run(b, false, true), S_OK);
  EXPECT_EQ(ReadBytes(out + "figure.UNI"), kBodyAndArmParts);
}

TEST_F(GeneralImportTest, Status) {
  MeshSpec malformed = TriangleMesh("bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  malformed.faces[0][2] = 3;
  SceneBuilder stopped;
  stopped.Mesh(BoxMesh("body", {0, 0, 0}, {1, 1, 1})).Mesh(malformed).Mesh(BoxMesh("arm", {0, 0, 0}, {1, 1, 1}));
  SceneBuilder markerOnly;
  markerOnly.Mesh(TriangleMesh("_arm", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  SceneBuilder refused = BodyAndArm();
  refused.Mesh(TriangleMesh("../x", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  MeshSpec noPoints;
  noPoints.name = "hollow";
  noPoints.writePoints = false;
  noPoints.writeFaces = false;
  SceneBuilder hollowOnly;
  hollowOnly.Mesh(noPoints);
  SceneBuilder refusedOnly;
  refusedOnly.Mesh(TriangleMesh("../x", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  const std::string kNoPart = "The scene holds no part to write: its meshes are markers or hold no vertices\r\n";

  struct Case {
    const char* what;
    std::optional<SceneBuilder> scene;  // none: no input file
    bool genSrf;
    bool genTemplate;
    std::vector<std::string> obstacles;  // folders in the way of output files
    Status expected;
    Entries written;  // out/ afterwards, obstacles included
    std::string reason = "";  // the log's last line: why nothing was written
  };
  const Case cases[] = {
      {"missing input", std::nullopt, true, true, {}, E_ACCESSDENIED, {}},
      {"nothing asked for",
       BodyAndArm(),
       false,
       false,
       {},
       E_FAIL,
       {},
       "Nothing is written: neither SRF files nor a template are asked for\r\n"},
      {"SRF files", BodyAndArm(), true, false, {}, S_OK, {"arm.SRF", "body.SRF"}},
      {"SRF files of no meshes", SceneBuilder(), true, false, {}, E_FAIL, {}, "The scene holds no mesh\r\n"},
      {"SRF files of markers only", markerOnly, true, false, {}, E_FAIL, {}, kNoPart},
      {"SRF files of a mesh without points", hollowOnly, true, false, {}, E_FAIL, {}, kNoPart},
      // The refusal is the reason.
      {"SRF files of a refused name only", refusedOnly, true, false, {}, E_FAIL, {}},
      {"last SRF file fails", BodyAndArm(), true, false, {"arm.SRF"}, E_ACCESSDENIED, {"arm.SRF", "body.SRF"}},
      // Lost output is never a success, though a later file was written.
      {"earlier SRF file fails", BodyAndArm(), true, false, {"body.SRF"}, E_ACCESSDENIED, {"arm.SRF", "body.SRF"}},
      {"template", BodyAndArm(), false, true, {}, S_OK, {"figure.UNI"}},
      {"template after a failed SRF file",
       BodyAndArm(),
       true,
       true,
       {"body.SRF"},
       E_ACCESSDENIED,
       {"arm.SRF", "body.SRF", "figure.UNI"}},
      {"template cannot be created",
       BodyAndArm(),
       true,
       true,
       {"figure.UNI"},
       E_ACCESSDENIED,
       {"arm.SRF", "body.SRF", "figure.UNI"}},
      {"malformed mesh stops the run", stopped, true, true, {}, E_FAIL, {"body.SRF"}},
      {"refused mesh name", refused, true, true, {}, E_FAIL, {"arm.SRF", "body.SRF", "figure.UNI"}},
  };
  for (const Case& c : cases) {
    TempDir caseDir;
    const std::string caseInput = caseDir.File("figure.3ds");
    const std::string caseOut = caseDir.File("out/");
    ::mkdir(caseOut.c_str(), 0755);
    for (const std::string& name : c.obstacles) ::mkdir((caseOut + name).c_str(), 0755);
    if (c.scene) WriteBytes(caseInput, c.scene->Build());
    RecordingHost caseHost;
    RunContext innerRun(caseHost);
    EXPECT_EQ(RunGeneralImport(innerRun, caseInput, std::nullopt, caseOut, c.genSrf, c.genTemplate, nullptr),
              c.expected)
        << c.what;
    EXPECT_EQ(DirectoryEntries(caseOut), c.written) << c.what;
    EXPECT_EQ(DirectoryEntries(caseDir.path()), (c.scene ? Entries{"figure.3ds", "out"} : Entries{"out"})) << c.what;
    EXPECT_EQ(caseHost.waitBegins, 1) << c.what;
    EXPECT_EQ(caseHost.waitDepth, 0) << c.what;
    if (!c.scene) {
      EXPECT_EQ(caseHost.log, "Reading " + caseInput + "\r\n");
    }
    const std::size_t lastLine = caseHost.log.rfind('\n', caseHost.log.size() - 2) + 1;
    const bool toldWhy = caseHost.log.substr(lastLine) == c.reason;
    EXPECT_EQ(toldWhy, !c.reason.empty()) << c.what << "\n" << caseHost.log;
    for (const std::string& line : {kNoPart, std::string("The scene holds no mesh\r\n")})
      if (line != c.reason) {
        EXPECT_EQ(caseHost.log.find(line), std::string::npos) << c.what;
      }
  }
}

TEST_F(GeneralImportTest, RunningOutOfFileHandlesIsNamed) {
  BRIX_SKIP_WITHOUT_FILE_HANDLES();
  const std::string kTooMany = SystemErrorText(EMFILE);
  WriteBytes(input, BodyAndArm().Build());
  struct Case {
    const char* what;
    std::string from;  // the log line at which the handles run out
    bool genSrf;
    Status status;
    std::string logHas;
    std::string box;  // the "File Error" box's text, or none
  };
  const Case cases[] = {
      {"the scene", "", true, E_ACCESSDENIED, "Reading " + input + "\r\nThe scene cannot be opened: " + kTooMany + "\r\n",
       ""},
      {"an SRF file", "Contains", true, E_ACCESSDENIED, "Writing SRF '" + out + "body.SRF'\r\n",
       "File: " + out + "body.SRF\nError: " + kTooMany},
      {"the template", "Contains", false, E_ACCESSDENIED, "", "File: " + out + "figure.UNI\nError: " + kTooMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileHandlesHost handles(c.from, "");
    RunContext limited(handles);
    limited.workers = nullptr;
    const Status status = RunGeneralImport(limited, input, std::nullopt, out, c.genSrf, true, nullptr);
    handles.Release();
    EXPECT_EQ(status, c.status) << handles.recorded.log;
    EXPECT_NE(handles.recorded.log.find(c.logHas), std::string::npos) << handles.recorded.log;
    if (c.box.empty()) {
      EXPECT_TRUE(handles.recorded.messages.empty());
    } else {
      ASSERT_FALSE(handles.recorded.messages.empty());
      EXPECT_EQ(handles.recorded.messages.front().caption, "File Error");
      EXPECT_EQ(handles.recorded.messages.front().text, c.box);
    }
  }
  // The joint descriptions too.
  WriteBytes(dir.File("JointInfo.txt"), "body arm Elbow\n");
  JointDescList descs;
  Outcome loaded = [&] {
    UsedUpFileHandles usedUp;
    return LoadJointDescs(descs, dir.File("JointInfo.txt"));
  }();
  ASSERT_FALSE(loaded);
  EXPECT_EQ(ErrorText(loaded.error()), kTooMany);
}

TEST_F(GeneralImportTest, UnreadableInput) {
  WriteBytes(input, "");
  EXPECT_EQ(RunGeneralImport(run, input, std::nullopt, out, true, true, nullptr), E_FAIL);
  EXPECT_EQ(host.log, "Reading " + input + "\r\n");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(DirectoryEntries(out).empty());
  EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(GeneralImportTest, MalformedMeshIsNamedInTheLog) {
  MeshSpec malformed = TriangleMesh("bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  malformed.faces[0][1] = 7;
  SceneBuilder b;
  b.Mesh(malformed);
  EXPECT_EQ(Run(b, false, true), E_FAIL);
  EXPECT_NE(host.log.find("Mesh 'bad' is malformed"), std::string::npos) << host.log;
  EXPECT_TRUE(DirectoryEntries(out).empty());
}

TEST_F(GeneralImportTest, UnsafeMeshNamesAreLeftOutOfEveryFile) {
  for (const std::string name : {"../x", "..", "a\nb", "c\\d"}) {
    host.messages.clear();
    SceneBuilder b = BodyAndArm();
    b.Mesh(BoxMesh(name, {0, 0, 0}, {1, 1, 1})).Node({chunk::kObjectNode, name, 0, 7, ""});
    EXPECT_EQ(Run(b, true, true), E_FAIL) << name;
    ASSERT_EQ(host.messages.size(), 1u) << name;
    EXPECT_EQ(host.messages[0].caption, "Unusable name");
    const std::string shown = name == "a\nb" ? "a\\x0Ab" : name;
    EXPECT_NE(host.messages[0].text.find("'" + shown + "'"), std::string::npos) << host.messages[0].text;
    // No SRF file inside or outside the output folder, no PART, no joint.
    EXPECT_EQ(DirectoryEntries(out), (Entries{"arm.SRF", "body.SRF", "figure.UNI"})) << name;
    EXPECT_EQ(DirectoryEntries(dir.path()), (Entries{"figure.3ds", "out"})) << name;
    EXPECT_EQ(ReadBytes(out + "figure.UNI"), std::string(kBodyAndArmParts) +
                                                 "\r\nJOINT body_arm\r\n\tFROM body 1.00 4.50 -0.25\r\n"
                                                 "\tAXES X, Y, Z\r\n\tTO arm 0 0 0\r\n")
        << name;
  }
}

TEST_F(GeneralImportTest, FailingTemplateWriteKeepsTheEarlierTemplate) {
  const std::string earlier = "TEMPLATE earlier\r\n";
  WriteBytes(out + "figure.UNI", earlier);
  WriteBytes(input, BodyAndArm().Build());
  std::string outcome = RunWithFileSizeLimit(100, [&] {
    RecordingHost childHost;
    RunContext innerRun(childHost);
    Status status = RunGeneralImport(innerRun, input, std::nullopt, out, false, true, nullptr);
    std::string text = status == E_FAIL ? "E_FAIL" : std::to_string(status);
    for (const RecordedMessage& m : childHost.messages) text += "|" + m.caption + "|" + m.text;
    return text;
  });
  EXPECT_EQ(outcome, "E_FAIL|File Error|File: " + out + "figure.UNI\nError: File too large");
  EXPECT_EQ(ReadBytes(out + "figure.UNI"), earlier);
  EXPECT_EQ(DirectoryEntries(out), Entries{"figure.UNI"});
}

}  // namespace
}  // namespace brix
