#include "muscle/muscle_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/recording_host.h"
#include "muscle/muscle_mesh.h"
#include "tests/muscle/muscle_test_support.h"
#include "tests/support/memory_bound.h"
#include "tests/support/scene_builder.h"
#include "tests/support/srf_records.h"
#include "tests/writers/used_up_file_handles.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;
using Faces = std::vector<std::array<std::uint16_t, 3>>;

// The engine's frame is y up, a scene's z up: (x, y, z) is stored as (x, -z, y).
MeshSpec EngineMesh(const std::string& name, const std::vector<Vector3>& points, const Faces& faces) {
  MeshSpec m;
  m.name = name;
  for (const Vector3& p : points) m.points.push_back({p.x, -p.z, p.y});
  m.faces = faces;
  return m;
}

// The base: a box from (0, 0, 0) to (10, 20, 40) in the engine's frame, with
// the centre (5, 10, 20) and the factors 10, 5 and 2.5.
std::vector<Vector3> BoxPoints(const std::map<int, Vector3>& moved = {}) {
  std::vector<Vector3> points;
  for (int i = 0; i < 8; ++i)
    points.push_back({(i & 1) ? 10.0f : 0.0f, (i & 2) ? 20.0f : 0.0f, (i & 4) ? 40.0f : 0.0f});
  for (const auto& [index, p] : moved) points[std::size_t(index)] = p;
  return points;
}
const Faces kBoxFaces = BoxMesh("", {}, {}).faces;
constexpr std::size_t kV = 8, kP = 12;
constexpr std::size_t kBaseSrfSize = 52 + 24 * kV + 49 * kP;

// Where the base box puts a point: (p - centre) * factor; exact for these numbers.
Vector3 InBaseBox(Vector3 p) { return {(p.x - 5) * 10, (p.y - 10) * 5, (p.z - 20) * 2.5f}; }
std::vector<Vector3> InBaseBox(const std::vector<Vector3>& points) {
  std::vector<Vector3> result;
  for (const Vector3& p : points) result.push_back(InBaseBox(p));
  return result;
}

std::string SceneWith(const MeshSpec& mesh) { return SceneBuilder().Mesh(mesh).Build(); }
std::string BoxScene(const std::map<int, Vector3>& moved = {}) {
  return SceneWith(EngineMesh("Face", BoxPoints(moved), kBoxFaces));
}

std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }
std::string I32(std::int32_t v) { return Bytes(&v, 4); }  // the hosts we build on are little-endian
std::string Positions(const std::vector<Vector3>& points) {
  std::string bytes;
  for (const Vector3& p : points) bytes += Bytes(&p.x, 4) + Bytes(&p.y, 4) + Bytes(&p.z, 4);
  return bytes;
}
// One variant block of an SRF file: name length, name, positions.
std::string VariantBlock(const std::string& name, const std::vector<Vector3>& positions) {
  return I32(std::int32_t(name.size())) + name + Positions(positions);
}

class MuscleRunTest : public ::testing::Test {
protected:
  std::string Put(const std::string& relative, const std::string& bytes) {
    std::string path = faces.File(relative);
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }
  std::string BasePath() const { return faces.File("base.3ds"); }
  Status Run() { return RunMuscleMode(run, BasePath(), srfPath); }

  // The lines of the log that this run writes itself.
  std::vector<std::string> MuscleLog() const {
    std::vector<std::string> lines;
    std::istringstream in(host.log);
    for (std::string line; std::getline(in, line, '\n');) {
      if (line.rfind("Processing base mesh ", 0) == 0 || line.rfind("Working on muscle ", 0) == 0)
        lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : host.messages) texts.push_back(m.caption + ": " + m.text);
    return texts;
  }
  // The names of the variant blocks behind the base of an SRF file.
  static std::vector<std::string> VariantNames(const std::string& srf) {
    std::vector<std::string> names;
    for (const SrfVariant& variant : ParsedSrf(srf).variants) names.push_back(variant.name);
    return names;
  }
  static std::vector<Vector3> BasePositions(const std::string& srf) { return ParsedSrf(srf).positions; }
  static std::string Working(const std::string& path) { return "Working on muscle " + path + "\r"; }
  static std::string Processing(const std::string& path) { return "Processing base mesh " + path + "\r"; }

  TempDir faces;
  TempDir out;
  std::string srfPath = out.File("faces.SRF");
  RecordingHost host;
  RunContext run{host};
};

TEST_F(MuscleRunTest, APoseThatMovesNothingOrIsNamedLikeABackupIsWarnedOf) {
  // Positions that the box does not take to round numbers: a copy of the
  // base must still come out as the base.
  auto odd = [](std::map<int, Vector3> moved) {
    std::vector<Vector3> points = BoxPoints(moved);
    for (Vector3& p : points) p = {p.x * 1.37f + 0.11f, p.y * 0.73f - 3.3f, p.z * 2.9f + 17.01f};
    return SceneWith(EngineMesh("Face", points, kBoxFaces));
  };
  const std::string base = odd({});
  const std::string smile = odd({{7, {1, 2, 3}}});
  Put("base.3ds", base);
  const struct {
    const char* file;
    const std::string& bytes;
    std::vector<std::string> warnings;
  } poses[] = {
      // in the order listed: by name, byte for byte
      {"Copy of smile.3ds", smile, {}},
      {"bak.3ds", smile, {}},
      {"face copy.3ds", smile, {"is named like a backup"}},
      {"face-orig.3ds", base, {"is named like a backup", "moves no vertex of the base mesh"}},
      {"frown.3ds", smile, {}},
      {"oldsmile.3ds", smile, {}},
      {"same.3ds", base, {"moves no vertex of the base mesh"}},
      {"smile-bak.3ds", smile, {"is named like a backup"}},
      {"smile.Backup.3ds", smile, {"is named like a backup"}},
      {"smile_OLD.3ds", smile, {"is named like a backup"}},
      {"smile~.3ds", smile, {"is named like a backup"}},
  };
  std::string warned;
  for (const auto& pose : poses) {
    Put(pose.file, pose.bytes);
    for (const std::string& warning : pose.warnings)
      warned += "Muscle '" + faces.File(pose.file) + "' " + warning + "\r\n";
  }
  auto warnings = [&] {
    std::string lines;
    std::istringstream in(host.log);
    for (std::string line; std::getline(in, line, '\n');)
      if (line.rfind("Muscle '", 0) == 0) lines += line + "\n";
    return lines;
  };

  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(warnings(), warned);
  EXPECT_TRUE(host.messages.empty());
  const std::string srf = ReadBytes(srfPath);
  EXPECT_EQ(VariantNames(srf).size(), std::size(poses));
  const std::string log = host.log;

  // A strict run writes the same file with the same log, and fails.
  host.log.clear();
  run.strict = true;
  EXPECT_EQ(Run(), E_FAIL);
  EXPECT_EQ(host.log, log);
  EXPECT_EQ(ReadBytes(srfPath), srf);
}

TEST_F(MuscleRunTest, BaseThenVariantsLastAcceptedFirst) {
  Put("base.3ds", BoxScene());
  // A variant corner at (12, 10, 20) lies outside the base's box at (70, 0, 0);
  // one at the base's corner (10, 20, 40) stays at (50, 50, 50).
  Put("smile.3ds", BoxScene({{0, {12, 10, 20}}, {7, {10, 20, 40}}}));
  Put("frown.3ds", BoxScene({{7, {1, 2, 3}}}));
  Put("old/grin.3ds", BoxScene({{3, {0, 0, 0}}}));

  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(MuscleLog(),
            (std::vector<std::string>{Processing(BasePath()), Working(faces.File("frown.3ds")),
                                      Working(faces.File("smile.3ds")), Working(faces.File("old/grin.3ds"))}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.waitDepth, 0);
  EXPECT_GE(host.waitBegins, 1);

  std::string srf = ReadBytes(srfPath);
  EXPECT_EQ(VariantNames(srf), (std::vector<std::string>{"grin", "smile", "frown"}));
  EXPECT_EQ(BasePositions(srf), InBaseBox(BoxPoints()));
  std::vector<Vector3> smile = InBaseBox(BoxPoints());
  smile[0] = {70, 0, 0};
  smile[7] = {50, 50, 50};
  ASSERT_GE(srf.size(), kBaseSrfSize);
  EXPECT_EQ(srf.substr(kBaseSrfSize), VariantBlock("grin", InBaseBox(BoxPoints({{3, {0, 0, 0}}}))) +
                                          VariantBlock("smile", smile) +
                                          VariantBlock("frown", InBaseBox(BoxPoints({{7, {1, 2, 3}}}))));
}

TEST_F(MuscleRunTest, PoseLinksMayNotLeadOutOfTheBasesFolder) {
  TempDir outside;
  const std::string outsideName = fs::path(outside.path()).parent_path().filename().string();
  WriteBytes(outside.File("pose.3ds"), BoxScene({{7, {1, 2, 3}}}));
  Put("base.3ds", BoxScene());
  Put(".store/smile.3ds", BoxScene({{7, {10, 20, 40}}}));  // hidden: only reached by links
  fs::create_symlink("smile.3ds", faces.File(".store/hop.3ds"));
  fs::create_symlink("../../" + outsideName + "/pose.3ds", faces.File(".store/escape.3ds"));
  const struct {
    std::string link, target, message;  // message empty: a variant
  } cases[] = {
      {"a_inside.3ds", ".store/smile.3ds", ""},
      {"b_nested.3ds", ".store/hop.3ds", ""},
      {"c_outside.3ds", outside.File("pose.3ds"), "leads outside the base mesh's folder - skipping"},
      {"d_relative.3ds", "../" + outsideName + "/pose.3ds", "leads outside the base mesh's folder - skipping"},
      {"e_nested_out.3ds", ".store/escape.3ds", "leads outside the base mesh's folder - skipping"},
      {"f_dir", outside.path(), ""},  // a directory link: never listed through
  };
  std::vector<std::string> messages, variants;
  for (const auto& c : cases) {
    fs::create_symlink(c.target, faces.File(c.link));
    if (c.link.ends_with(".3ds") && c.message.empty())
      variants.insert(variants.begin(), c.link.substr(0, c.link.size() - 4));
    if (!c.message.empty()) messages.push_back("Brix: '" + faces.File(c.link) + "' " + c.message);
  }
  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(Messages(), messages);
  EXPECT_EQ(VariantNames(ReadBytes(srfPath)), variants);
}

TEST_F(MuscleRunTest, LoadMuscleMeshNormalisesTheBaseAndMovesVariantsByItsBox) {
  BoxTransform box;
  PolyMeshPtr base;
  ASSERT_EQ(LoadMuscleMesh(run, Put("base.3ds", BoxScene()), box, MuscleMeshKind::Base, base), S_OK);
  EXPECT_EQ(box.centre, (Vector3{5, 10, 20}));
  EXPECT_EQ(box.factor, (Vector3{10, 5, 2.5f}));
  EXPECT_EQ(base->boundsMin, (Vector3{0, 0, 0}));
  EXPECT_EQ(base->boundsMax, (Vector3{10, 20, 40}));
  EXPECT_EQ(base->vertices[7].position, (Vector3{50, 50, 50}));

  PolyMeshPtr variant;
  std::string path = Put("pose.3ds", BoxScene({{0, {12, 10, 20}}}));
  ASSERT_EQ(LoadMuscleMesh(run, path, box, MuscleMeshKind::Variant, variant), S_OK);
  EXPECT_EQ(variant->vertices[0].position, (Vector3{70, 0, 0}));
  EXPECT_EQ(variant->vertices[7].position, (Vector3{50, 50, 50}));
  EXPECT_EQ(box.factor, (Vector3{10, 5, 2.5f}));  // a variant leaves the box as it was
}

TEST_F(MuscleRunTest, VariantsAreMovedByTheBoxInSinglePrecision) {
  // The base's x extent 0.1 gives the factor 999.999985, which normalises the
  // base, and the float 1000 in its box, which moves the variants: a point at
  // 0.02 lands on -30 in the base and on -30.000002 in a variant of the same
  // shape.
  const std::vector<Vector3> points = {{0, 0, 0}, {0.1f, 0, 0}, {0.02f, 1, 1}};
  Put("base.3ds", SceneWith(EngineMesh("Thin", points, {{0, 1, 2}})));
  Put("same.3ds", SceneWith(EngineMesh("Thin", points, {{0, 1, 2}})));

  ASSERT_EQ(Run(), S_OK);
  const std::vector<Vector3> base = {{-50, -50, -50}, {50, -50, -50}, {-30, 50, 50}};
  const std::vector<Vector3> variant = {{-50, -50, -50}, {50, -50, -50}, {-30.000002f, 50, 50}};
  const std::string srf = ReadBytes(srfPath);
  const std::size_t baseSize = 52 + 24 * 3 + 49 * 1;
  ASSERT_EQ(srf.size(), baseSize + 4 + 4 + 12 * 3);
  EXPECT_EQ(srf.substr(8, 36), Positions(base));
  EXPECT_EQ(srf.substr(baseSize), VariantBlock("same", variant));
}

TEST_F(MuscleRunTest, FlatAxisOfTheBaseIsCentredWithoutScaling) {
  // A square in the plane y = 0: the factor on y is 1 for the base and its variant.
  const Faces square = {{0, 1, 2}, {2, 3, 0}};
  Put("base.3ds", SceneWith(EngineMesh("Floor", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, square)));
  Put("bump.3ds", SceneWith(EngineMesh("Floor", {{0, 3, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, square)));

  ASSERT_EQ(Run(), S_OK);
  std::string srf = ReadBytes(srfPath);
  const std::size_t baseSize = 52 + 24 * 4 + 49 * 2;
  ASSERT_GE(srf.size(), baseSize);
  EXPECT_EQ(srf.substr(8, 48), Positions({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}));
  EXPECT_EQ(srf.substr(baseSize), VariantBlock("bump", {{-50, 3, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}));
}

TEST_F(MuscleRunTest, VariantsThatDoNotFitAreSkippedWithABox) {
  Put("base.3ds", BoxScene());
  MeshSpec sevenPoints = EngineMesh("Face", BoxPoints(), Faces(12, {0, 1, 2}));
  sevenPoints.points.pop_back();
  MeshSpec elevenFaces = EngineMesh("Face", BoxPoints(), kBoxFaces);
  elevenFaces.faces.pop_back();
  MeshSpec noPoints = EngineMesh("Face", {}, {});
  noPoints.writePoints = false;
  MeshSpec badFace = EngineMesh("Face", BoxPoints(), kBoxFaces);
  badFace.faces[5] = {0, 1, 8};
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // after the quoted path
  } cases[] = {
      {"a_seven_points.3ds", SceneWith(sevenPoints), ":\nVertex data not matching"},
      {"b_eleven_faces.3ds", SceneWith(elevenFaces), ":\nVertex data not matching"},
      {"c_empty.3ds", "", " corrupt - skipping"},
      {"d_truncated.3ds", BoxScene().substr(0, 40), " corrupt - skipping"},
      {"e_camera_only.3ds", SceneBuilder().Camera("Cam01").Build(), " corrupt - skipping"},
      {"f_no_points.3ds", SceneWith(noPoints), " corrupt - skipping"},
      {"g_bad_face.3ds", SceneWith(badFace), " corrupt - skipping"},
      {"h_not_a_scene.3ds", "plain text, not a scene", " corrupt - skipping"},
  };
  std::vector<std::string> expectedLog = {Processing(BasePath())};
  std::vector<std::string> expectedMessages;
  for (const Case& c : cases) {
    std::string path = Put(c.name, c.bytes);
    expectedLog.push_back(Working(path));
    expectedMessages.push_back("Brix: '" + path + "'" + c.message);
  }
  Put("i_fits.3ds", BoxScene({{1, {1, 1, 1}}}));
  expectedLog.push_back(Working(faces.File("i_fits.3ds")));

  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(MuscleLog(), expectedLog);
  EXPECT_EQ(Messages(), expectedMessages);
  std::string srf = ReadBytes(srfPath);
  EXPECT_EQ(VariantNames(srf), (std::vector<std::string>{"i_fits"}));
  EXPECT_EQ(srf.size(), kBaseSrfSize + 4 + 6 + 12 * kV);
}

TEST_F(MuscleRunTest, OnlyTheFirstOfSeveralMeshesIsUsed) {
  MeshSpec extra = TriangleMesh("Extra", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  Put("base.3ds", SceneBuilder().Mesh(EngineMesh("Face", BoxPoints(), kBoxFaces)).Mesh(extra).Build());
  Put("wink.3ds", SceneBuilder().Mesh(EngineMesh("Face", BoxPoints({{2, {0, 30, 0}}}), kBoxFaces)).Mesh(extra).Build());

  ASSERT_EQ(Run(), S_OK);
  const std::string box = "Brix: More than one mesh in BASE.3DS - ignoring...";
  EXPECT_EQ(Messages(), (std::vector<std::string>{box, box}));
  std::string srf = ReadBytes(srfPath);
  EXPECT_EQ(srf.substr(kBaseSrfSize), VariantBlock("wink", InBaseBox(BoxPoints({{2, {0, 30, 0}}}))));
}

TEST_F(MuscleRunTest, UnopenableVariantShowsBothBoxes) {
  Put("base.3ds", BoxScene());
  std::string locked = Put("locked.3ds", BoxScene());
  Put("open.3ds", BoxScene({{1, {1, 1, 1}}}));
  fs::permissions(locked, fs::perms::none);
  ExpectUnprivileged([&] {
    std::string problems;
    if (Run() != S_OK) problems += "status not S_OK\n";
    std::vector<std::string> expected = {"Brix: '" + locked + "' not found or corrupt",
                                         "Brix: '" + locked + "' corrupt - skipping"};
    if (Messages() != expected) problems += "unexpected boxes\n";
    if (VariantNames(ReadBytes(srfPath)) != std::vector<std::string>{"open"}) problems += "unexpected variants\n";
    return problems;
  });
}

TEST_F(MuscleRunTest, BaseThatCannotBeReadWritesNoFile) {
  MeshSpec noPoints = EngineMesh("Face", {}, {});
  noPoints.writePoints = false;
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: no file at all
    bool directory;
    Status status;
    bool box;
    std::string reason = "";  // the log's last line
  } cases[] = {
      {"missing", std::nullopt, false, E_ACCESSDENIED, true},
      {"a directory", std::nullopt, true, E_ACCESSDENIED, true},
      {"empty", std::string(), false, E_FAIL, false},
      {"truncated", BoxScene().substr(0, 40), false, E_FAIL, false},
      {"without a mesh", SceneBuilder().Light("Sun").Build(), false, E_FAIL, false, "The scene holds no mesh\r\n"},
      {"not a scene's chunk", std::string("\x4d\x4d\x06\x00\x00\x00", 6), false, E_FAIL, false,
       "The scene holds no mesh\r\n"},
      {"mesh without points", SceneWith(noPoints), false, E_FAIL, false, "Mesh 'Face' holds no vertices\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string base = dir.File("base.3ds");
    if (c.bytes) WriteBytes(base, *c.bytes);
    if (c.directory) fs::create_directory(base);
    WriteBytes(dir.File("smile.3ds"), BoxScene());
    RecordingHost caseHost;
    RunContext innerRun(caseHost);

    EXPECT_EQ(RunMuscleMode(innerRun, base, srfPath), c.status);
    EXPECT_FALSE(FileExists(srfPath));
    EXPECT_EQ(caseHost.log.find("Working on muscle"), std::string::npos);
    EXPECT_EQ(caseHost.log.rfind("Processing base mesh " + base + "\r\n", 0), 0u);
    if (!c.reason.empty()) {
      EXPECT_EQ(caseHost.log.substr(caseHost.log.size() - c.reason.size()), c.reason);
    }
    std::vector<std::string> boxes;
    for (const RecordedMessage& m : caseHost.messages) boxes.push_back(m.text);
    EXPECT_EQ(boxes,
              c.box ? std::vector<std::string>{"'" + base + "' not found or corrupt"} : std::vector<std::string>{});
    EXPECT_EQ(caseHost.waitDepth, 0);
    EXPECT_GE(caseHost.waitBegins, 1);
  }
}

TEST_F(MuscleRunTest, RunningOutOfFileHandlesIsNamed) {
  const std::string kTooMany = SystemErrorText(EMFILE);
  Put("base.3ds", BoxScene());
  const std::string smile = Put("smile.3ds", BoxScene({{1, {1, 1, 1}}}));
  struct Case {
    const char* what;
    std::string from, until;  // the log lines at which the handles run out and come back
    Status status;
    std::vector<std::string> boxes;
    std::vector<std::string> variants;  // of the SRF file written
  } cases[] = {
      {"the base", "Processing", "", kNoFileHandleLeft, {"'" + BasePath() + "' cannot be opened: " + kTooMany}, {}},
      {"the base's folder",
       "",
       "Processing",
       S_OK,
       {"'" + faces.path() + "' cannot be listed: " + kTooMany + " - skipping"},
       {}},
      {"a pose file",
       Working(smile).substr(0, Working(smile).size() - 1),
       "Writing SRF",
       S_OK,
       {"'" + smile + "' cannot be opened: " + kTooMany + " - skipping"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(srfPath);
    FileHandlesHost handles(c.from, c.until);
    RunContext limited(handles);
    limited.workers = nullptr;
    EXPECT_EQ(RunMuscleMode(limited, BasePath(), srfPath), c.status) << handles.recorded.log;
    handles.Release();
    std::vector<std::string> boxes;
    for (const RecordedMessage& m : handles.recorded.messages) boxes.push_back(m.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(FileExists(srfPath), c.status == S_OK);
    if (c.status == S_OK) {
      EXPECT_EQ(VariantNames(ReadBytes(srfPath)), c.variants);
    }
  }
}

TEST_F(MuscleRunTest, DirectoryHoldingOnlyTheBase) {
  Put("base.3ds", BoxScene());
  Put("notes.txt", "not a scene");
  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(MuscleLog(), (std::vector<std::string>{Processing(BasePath())}));
  EXPECT_EQ(ReadBytes(srfPath).size(), kBaseSrfSize);
}

TEST_F(MuscleRunTest, BaseIsSkippedAsTheSameFileHoweverItsPathIsWritten) {
  Put("base.3ds", BoxScene());
  Put("BASE.3ds", BoxScene({{1, {1, 1, 1}}}));  // another file, named like the base but for case
  fs::create_hard_link(BasePath(), faces.File("same.3ds"));
  TempDir links;
  fs::create_directory_symlink(faces.path(), links.File("faces"));

  for (const std::string& dir : {faces.path(), faces.path() + "./", links.File("faces/")}) {
    SCOPED_TRACE(dir);
    host.log.clear();
    ASSERT_EQ(RunMuscleMode(run, dir + "base.3ds", srfPath), S_OK);
    EXPECT_EQ(MuscleLog(), (std::vector<std::string>{Processing(dir + "base.3ds"), Working(dir + "BASE.3ds")}));
    EXPECT_EQ(VariantNames(ReadBytes(srfPath)), (std::vector<std::string>{"BASE"}));
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(MuscleRunTest, LinksToDirectoriesAreNotFollowed) {
  TempDir elsewhere;
  WriteBytes(elsewhere.File("far.3ds"), BoxScene());
  Put("base.3ds", BoxScene());
  Put("old/grin.3ds", BoxScene());
  fs::create_directory_symlink("..", faces.File("old/loop"));
  fs::create_directory_symlink(elsewhere.path(), faces.File("far"));

  ASSERT_EQ(Run(), S_OK);
  EXPECT_EQ(MuscleLog(), (std::vector<std::string>{Processing(BasePath()), Working(faces.File("old/grin.3ds"))}));
}

TEST_F(MuscleRunTest, BareFileNameWorksInTheCurrentDirectory) {
  Put("base.3ds", BoxScene());
  Put("smile.3ds", BoxScene({{1, {1, 1, 1}}}));
  Put("old/grin.3ds", BoxScene({{2, {1, 1, 1}}}));
  CurrentDirectory cwd(faces.path());
  // An empty output directory makes a bare SRF file name as well.
  ASSERT_EQ(RunMuscleMode(run, "base.3ds", "faces.SRF"), S_OK);
  EXPECT_EQ(MuscleLog(),
            (std::vector<std::string>{Processing("base.3ds"), Working("smile.3ds"), Working("old/grin.3ds")}));
  EXPECT_EQ(VariantNames(ReadBytes(faces.File("faces.SRF"))), (std::vector<std::string>{"grin", "smile"}));
}

TEST_F(MuscleRunTest, SrfThatCannotBeCreatedFailsTheRun) {
  Put("base.3ds", BoxScene());
  Put("smile.3ds", BoxScene());
  std::string missing = out.File("missing/faces.SRF");
  EXPECT_EQ(RunMuscleMode(run, BasePath(), missing), E_ACCESSDENIED);
  EXPECT_FALSE(FileExists(missing));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "File Error");
  EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(MuscleRunTest, BoxTextsAreCutAt511Characters) {
  Put("base.3ds", BoxScene());
  std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f') + "/";
  std::string corrupt = Put(deep + "bad.3ds", "");
  std::string fewer =
      Put(deep + "fewer.3ds", SceneWith(EngineMesh("Face", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));

  ASSERT_EQ(Run(), S_OK);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, ("'" + corrupt + "' corrupt - skipping").substr(0, 511));
  EXPECT_EQ(host.messages[1].text, ("'" + fewer + "':\nVertex data not matching").substr(0, 511));
  EXPECT_EQ(host.messages[0].text.size(), 511u);
  // The log keeps the whole path.
  EXPECT_NE(host.log.find(Working(corrupt) + "\n"), std::string::npos);
}

TEST_F(MuscleRunTest, VariantsAreFilesOfTheBasesOwnFormat) {
  auto form = [](SceneForm f, const std::string& name, const std::map<int, Vector3>& moved = {}) {
    SceneBuilder b;
    b.Mesh(EngineMesh("Face", BoxPoints(moved), kBoxFaces));
    return b.BuildAs(f, name);
  };
  // A glTF base takes both glTF forms; an OBJ base only OBJ files; neither
  // takes .3ds files.
  const std::string glb = Put("base.glb", form(SceneForm::Glb, "base").front().bytes);
  const std::vector<SceneFile> smile = form(SceneForm::Gltf, "smile", {{0, {12, 10, 20}}});
  Put("smile.GLTF", smile[0].bytes);
  Put(smile[1].name, smile[1].bytes);
  Put("old/frown.glb", form(SceneForm::Glb, "frown", {{7, {1, 2, 3}}}).front().bytes);
  Put("grin.obj", form(SceneForm::Obj, "grin", {{3, {0, 0, 0}}}).front().bytes);
  Put("pout.3ds", BoxScene({{3, {0, 0, 0}}}));

  ASSERT_EQ(RunMuscleMode(run, glb, srfPath), S_OK);
  EXPECT_EQ(MuscleLog(), (std::vector<std::string>{Processing(glb), Working(faces.File("smile.GLTF")),
                                                   Working(faces.File("old/frown.glb"))}));
  std::string srf = ReadBytes(srfPath);
  EXPECT_EQ(VariantNames(srf), (std::vector<std::string>{"frown", "smile"}));
  EXPECT_EQ(BasePositions(srf), InBaseBox(BoxPoints()));

  TempDir objFaces;
  const std::string obj = objFaces.File("base.obj");
  WriteBytes(obj, form(SceneForm::Obj, "base").front().bytes);
  WriteBytes(objFaces.File("wink.obj"), form(SceneForm::Obj, "wink", {{1, {2, 2, 2}}}).front().bytes);
  WriteBytes(objFaces.File("squint.glb"), form(SceneForm::Glb, "squint").front().bytes);
  WriteBytes(objFaces.File("pout.3ds"), BoxScene());
  host.log.clear();
  ASSERT_EQ(RunMuscleMode(run, obj, srfPath), S_OK);
  EXPECT_EQ(MuscleLog(), (std::vector<std::string>{Processing(obj), Working(objFaces.File("wink.obj"))}));
  EXPECT_EQ(VariantNames(ReadBytes(srfPath)), (std::vector<std::string>{"wink"}));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace brix

namespace brix {
namespace {

// A variant whose reading runs out of memory stops the run as memory
// running out anywhere does: the one text, no box, no SRF file.
TEST(MuscleMemoryTest, AVariantBeyondTheMemoryLeftStopsTheRun) {
#ifdef BRIX_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory rules out an address space limit";
#endif
  TempDir dir;
  WriteBytes(dir.File("a.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\no Base\nf 1 2 3\n");
  WriteBytes(dir.File("b.obj"), ObjOfManyPositions(std::size_t(4) << 20, "Pose"));
  // The variant's 32 MB are read, its positions (48 MB) are not laid out.
  if (!MemoryLimitBinds(std::size_t(36) << 20)) GTEST_SKIP() << "the memory limit does not bind in this process";
  EXPECT_TRUE(WithinMemory(std::size_t(36) << 20, [&] {
    RecordingHost host;
    RunContext run(host);
    run.workers = nullptr;
    const Status status = RunMuscleMode(run, dir.File("a.obj"), dir.File("m.SRF"));
    return Failed(status) &&
           host.log.ends_with("Working on muscle " + dir.File("b.obj") + "\r\nOut of memory: the run is stopped\r\n") &&
           host.messages.empty() && !std::filesystem::exists(dir.File("m.SRF"));
  }));
}

}  // namespace
}  // namespace brix
