// The way back: the files a scene converts to, turned into glTF by
// brix-inspect --gltf and converted again with the same options, give the
// same files. Text files byte for byte; SRF files with every integer the
// same, positions and texture coordinates within kMaxUlps units in the last
// place (the box normalisation runs again on positions that went from the
// box to their place and back; texture coordinates pass through 1 - v
// twice), and normals within kMaxNormalUlps units of the last place of 1:
// the run computes them again from those positions, so a small component
// moves by units of the length's last place, not of its own. The scenes
// here come back with the same floats; meshes far from their box's middle
// and small within it move more (the README's table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>

#include "common/ascii.h"
#include "common/path.h"

#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"
#include "tests/support/main_path_scenes.h"
#include "tests/readers/encode_records.h"
#include "tests/support/srf_records.h"

namespace brix {
namespace {

using namespace test;

constexpr std::int64_t kMaxUlps = 2;
constexpr double kMaxNormalUlps = 16;

ProgramResult RunInspectProgram(const std::vector<std::string>& args) { return RunProgram(BRIX_INSPECT_PATH, args); }

// How many floats lie between a and b (0 for equal ones, +0 and -0 alike).
std::int64_t UlpDistance(float a, float b) {
  const auto ordered = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? std::int64_t(std::numeric_limits<std::int32_t>::min()) - i : std::int64_t(i);
  };
  return std::llabs(ordered(a) - ordered(b));
}

// The largest distance between the positions, texture coordinates and
// variants of two SRF files whose integers agree, or the largest distance
// there is when a normal is further off than kMaxNormalUlps; -1 when the
// counts or indexes differ.
std::int64_t SrfDistance(const SrfFile& a, const SrfFile& b) {
  if (a.positions.size() != b.positions.size() || a.polygons != b.polygons || a.variants.size() != b.variants.size())
    return -1;
  std::int64_t most = 0;
  const auto points = [&](const std::vector<Vector3>& p, const std::vector<Vector3>& q) {
    for (std::size_t i = 0; i < p.size(); ++i)
      most = std::max({most, UlpDistance(p[i].x, q[i].x), UlpDistance(p[i].y, q[i].y), UlpDistance(p[i].z, q[i].z)});
  };
  points(a.positions, b.positions);
  for (std::size_t i = 0; i < a.normals.size(); ++i) {
    const double off = std::max({std::fabs(double(a.normals[i].x) - b.normals[i].x),
                                 std::fabs(double(a.normals[i].y) - b.normals[i].y),
                                 std::fabs(double(a.normals[i].z) - b.normals[i].z)});
    if (off > kMaxNormalUlps * std::numeric_limits<float>::epsilon()) return std::numeric_limits<std::int64_t>::max();
  }
  for (std::size_t k = 0; k < a.cornerUVs.size(); ++k)
    for (std::size_t p = 0; p < a.cornerUVs[k].size(); ++p)
      most = std::max({most, UlpDistance(a.cornerUVs[k][p].u, b.cornerUVs[k][p].u),
                       UlpDistance(a.cornerUVs[k][p].v, b.cornerUVs[k][p].v)});
  for (std::size_t v = 0; v < a.variants.size(); ++v) {
    if (a.variants[v].name != b.variants[v].name) return -1;
    points(a.variants[v].positions, b.variants[v].positions);
  }
  return most;
}

// Every file of the first directory is in the second: text ones byte for
// byte, SRF ones within kMaxUlps.
void ExpectSameFiles(const std::string& first, const std::string& second) {
  const std::map<std::string, std::string> before = FilesBelow(first), after = FilesBelow(second);
  for (const auto& [name, bytes] : before) {
    SCOPED_TRACE(name);
    auto found = after.find(name);
    ASSERT_NE(found, after.end());
    if (!EndsWithNoCase(name, ".srf")) {
      EXPECT_EQ(found->second, bytes);
      continue;
    }
    const std::int64_t distance = SrfDistance(ParsedSrf(bytes), ParsedSrf(found->second));
    EXPECT_GE(distance, 0);
    EXPECT_LE(distance, kMaxUlps);
  }
}

struct Trip {
  std::string name;
  std::vector<std::string> options;  // the run's, the same both ways
  std::string scene;                 // the input scene's path
  // The files brix-inspect --gltf takes from the first output, each
  // converted back on its own; none: every file written.
  std::vector<std::string> exported;
  std::vector<std::string> inspectOptions = {};  // besides --gltf
};

// .3ds -> files -> glTF -> files again.
void RoundTrip(const Trip& trip) {
  SCOPED_TRACE(trip.name);
  TempDir first, second, scenes;
  std::vector<std::string> forward = trip.options;
  forward.insert(forward.end(), {"-o", first.path(), trip.scene});
  ASSERT_EQ(RunConvert(forward).exitStatus, 0);
  std::vector<std::string> exported = trip.exported;
  if (exported.empty())
    for (const auto& [file, bytes] : FilesBelow(first.path())) exported.push_back(file);
  for (const std::string& file : exported) {
    const std::string glb = scenes.File(BaseName(file) + ".glb");
    std::vector<std::string> inspect = trip.inspectOptions;
    inspect.insert(inspect.end(), {"--gltf", glb, first.File(file)});
    const ProgramResult written = RunInspectProgram(inspect);
    ASSERT_EQ(written.exitStatus, 0) << file << "\n" << written.out << written.err;
    std::vector<std::string> back = trip.options;
    back.insert(back.end(), {"-o", second.path(), glb});
    const ProgramResult converted = RunConvert(back);
    ASSERT_EQ(converted.exitStatus, 0) << file << "\n" << converted.out << converted.err;
  }
  ExpectSameFiles(first.path(), second.path());
}

TEST(GltfRoundTripTest, EverySrfFileOfAFigureComesBack) {
  TempDir scenes;
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.path()));
  const std::string textured = WriteSceneFiles(scenes.path(), TexturedFigureScene().BuildAs(SceneForm::ThreeDs, "textured"));
  RoundTrip({"example figure", {"--srf"}, scenes.File("figure/figure.3ds"), {}});
  RoundTrip({"textured figure", {"--srf"}, textured, {}});
}

TEST(GltfRoundTripTest, MuscleVariantsComeBackFromMorphTargets) {
  TempDir scenes;
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.path()));
  RoundTrip({"example face", {"--muscle"}, scenes.File("face/face.3ds"), {}});
#ifndef _WIN32
  // A variant named by bytes that are no UTF-8 (a file name in a code page)
  // keeps them: glTF holds them as "\xHH".
  std::filesystem::copy_file(scenes.File("face/smile.3ds"), scenes.File("face/sm\xe9\x9b.3ds"));
  RoundTrip({"face with a variant named in a code page", {"--muscle"}, scenes.File("face/face.3ds"), {}});
#endif
}

TEST(GltfRoundTripTest, AFigureComesBackAssembledFromItsUni) {
  TempDir scenes;
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.path()));
  const std::string textured = WriteSceneFiles(scenes.path(), TexturedFigureScene().BuildAs(SceneForm::ThreeDs, "textured"));
  const std::string joints = scenes.File("figure/JointInfo.txt");
  RoundTrip({"example figure", {"--srf", "--uni", "--joints", joints}, scenes.File("figure/figure.3ds"), {"figure.UNI"}});
  RoundTrip({"textured figure", {"--srf", "--uni"}, textured, {"textured.UNI"}});
  RoundTrip({"prefixed figure",
             {"--srf", "--uni", "--prefix", "fig_"},
             scenes.File("figure/figure.3ds"),
             {"figure.UNI"},
             {"--prefix", "fig_"}});
}

TEST(GltfRoundTripTest, APieceOfFurnitureComesBackAssembledFromItsFurn) {
  TempDir scenes;
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.path()));
  const std::string table = WriteSceneFiles(scenes.path(), TableScene().BuildAs(SceneForm::ThreeDs, "table"));
  RoundTrip({"example chair", {"--furn"}, scenes.File("chair/chair.3ds"), {"chair.Furn"}});
  RoundTrip({"table", {"--furn", "--soul", "SoulTable"}, table, {"table.Furn"}});
  RoundTrip({"prefixed chair", {"--furn", "--prefix", "chair"}, scenes.File("chair/chair.3ds"), {"chair.Furn"}});
}

TEST(GltfRoundTripTest, ABuildingComesBackFromItsSidesAndObjects) {
  TempDir scenes;
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.path()));
  const std::string regions = WriteSceneFiles(scenes.path(), RegionsScene().BuildAs(SceneForm::ThreeDs, "regions"));
  RoundTrip({"example house", {"--bldg"}, scenes.File("house/house.3ds"), {"house.Bldg"}});
  RoundTrip({"regions", {"--bldg", "--soul", "SoulHouse"}, regions, {"regions.Bldg"}});
  // A building of nothing: its glTF holds a scene without nodes.
  const std::string nothing = WriteSceneFiles(scenes.path(), SceneBuilder().BuildAs(SceneForm::ThreeDs, "nothing"));
  RoundTrip({"empty building", {"--bldg"}, nothing, {"nothing.Bldg"}});
  // With a prefix the building is named by it.
  RoundTrip({"prefixed house", {"--bldg", "--prefix", "h_"}, scenes.File("house/house.3ds"), {"h_.Bldg"}, {"--prefix", "h_"}});
}

TEST(GltfRoundTripTest, TheReadmeRoundTripRunsAfterTheQuickStart) {
  const std::string readme = ReadBytes(std::string(BRIX_SOURCE_DIR) + "/README.md");
  const std::string guide = ReadBytes(std::string(BRIX_SOURCE_DIR) + "/docs/back-to-the-modeller.md");
  TempDir top;
  // A copy, not a link: making links needs a privilege on Windows.
  std::filesystem::copy(std::string(BRIX_SOURCE_DIR) + "/examples", top.File("examples"),
                        std::filesystem::copy_options::recursive);
  std::vector<std::string> commands = CommandsUnder(readme, "## The four runs");
  const std::vector<std::string> back = CommandsUnder(guide, "## The round trip");
  ASSERT_EQ(back.size(), 4u);
  commands.insert(commands.end(), back.begin(), back.end());
  for (const std::string& command : commands) {
    std::vector<std::string> words = Words(command);
    const std::string program = words.front();
    words.erase(words.begin());
    if (program == "mkdir") {
      for (std::size_t i = 1; i < words.size(); ++i) std::filesystem::create_directories(top.File(words[i]));
    } else if (program == "cmp") {
      ASSERT_EQ(words.size(), 2u);
      EXPECT_FALSE(ReadBytes(top.File(words[0])).empty()) << command;
      EXPECT_EQ(ReadBytes(top.File(words[0])), ReadBytes(top.File(words[1]))) << command;
    } else {
      const ProgramResult result =
          RunProgram(program == "build/brix-inspect" ? BRIX_INSPECT_PATH : BRIX_CONVERT_PATH, words, top.path());
      ASSERT_EQ(result.exitStatus, 0) << command << "\n" << result.out << result.err;
    }
  }
}

TEST(GltfRoundTripTest, AnSrfWithoutVerticesOrTrianglesIsReadBackAsSuch) {
  // glTF has no mesh without vertices, nor an empty index list: the node
  // stays without a mesh, vertices without triangles are points. Reading
  // the glTF finds the one and leaves the other out, as it would a .3ds
  // mesh without vertices: no run makes an SRF of either.
  TempDir dir;
  std::filesystem::create_directory(dir.File("back"));
  SrfFile empty, points;
  points.positions = {{0, 0, 0}, {1, 0, 0}};
  points.normals = {{0, 0, 1}, {0, 0, 1}};
  const struct {
    const char* name;
    SrfFile srf;
    std::string read;  // a line of the run's log
  } cases[] = {
      {"empty", empty, "Contains 0 meshes\n"},
      {"points", points, "Mesh 'points': primitive 0 holds no triangle list and is left out\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string srf = dir.File(std::string(c.name) + ".SRF"), glb = dir.File(std::string(c.name) + ".glb");
    WriteBytes(srf, EncodeSrf(c.srf));
    ASSERT_EQ(RunInspectProgram({"--gltf", glb, srf}).exitStatus, 0);
    const ProgramResult back = RunConvert({"--srf", "-o", dir.File("back/"), glb});
    EXPECT_NE(back.out.find("Reading " + glb + "\n" + c.read), std::string::npos) << back.out;
    EXPECT_FALSE(FileExists(dir.File("back/") + c.name + ".SRF"));
  }
}

TEST(GltfRoundTripTest, AUniOrFurnWhosePartFilesAreMissingNamesThem) {
  TempDir dir;
  WriteBytes(dir.File("pair.UNI"), "TEMPLATE pair\n\nPART a\n\tDIM 1 1 1\n\tORIGIN 0 0 0\n\nPART b\n\tDIM 1 1 1\n\tORIGIN 0 0 0\n");
  WriteBytes(dir.File("pair.Furn"), "ASM pair\nCAT FUR\nSOUL S\nSCALE 1 1 1\n\n_1a:\tSCALE 1 1 1\n\tSRF a\n\n"
                                    "_2b:\tSCALE 1 1 1\n\tSRF b\n\n");
  for (const char* file : {"pair.UNI", "pair.Furn"}) {
    SCOPED_TRACE(file);
    const ProgramResult result = RunInspectProgram({"--gltf", dir.File("pair.glb"), dir.File(file)});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.out.find(dir.File("a.SRF")), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(dir.File("b.SRF")), std::string::npos) << result.out;
    EXPECT_FALSE(FileExists(dir.File("pair.glb")));
  }
}

}  // namespace
}  // namespace brix
