// Every example scene converted from its .gltf, .glb and .obj gives the
// files its .3ds gives (SRF floats within a few ULP, text files byte for
// byte) and the same log apart from the file names; --unit-scale reaches
// the positions of every form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "examples/example_scenes.h"
#include "scene/assimp/assimp_scene.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t w = 0;
  std::memcpy(&w, bytes.data() + at, 4);
  return w;
}

std::int64_t UlpDistance(std::uint32_t a, std::uint32_t b) {
  auto ordered = [](std::uint32_t bits) {
    const std::int32_t i = std::int32_t(bits);
    return i < 0 ? std::int64_t(INT32_MIN) - i : std::int64_t(i);
  };
  return std::llabs(ordered(a) - ordered(b));
}

// Which 4-byte words of an SRF file are floats: positions, normals and
// corner texture coordinates of the base, positions of each variant.
std::vector<bool> SrfFloatWords(const std::string& srf) {
  std::vector<bool> floats(srf.size() / 4, false);
  if (srf.size() < 8) return floats;
  const std::size_t polygons = Word(srf, 0), vertices = Word(srf, 4);
  auto mark = [&](std::size_t at, std::size_t count) {
    for (std::size_t i = 0; i < count && at / 4 + i < floats.size(); ++i) floats[at / 4 + i] = true;
  };
  std::size_t at = 8;
  mark(at, 3 * vertices);
  at += 12 * vertices + 16 * polygons;
  mark(at, 3 * vertices);
  at += 12 * vertices + 12;
  mark(at, 8 * polygons);
  at += 32 * polygons + polygons + 32;
  while (at + 4 <= srf.size()) {  // variants: name length, name, positions
    at += 4 + Word(srf, at);
    if (at % 4 != 0) break;  // positions off the word grid are compared bytewise
    mark(at, 3 * vertices);
    at += 12 * vertices;
  }
  return floats;
}

void ExpectSrfNear(const std::string& got, const std::string& want, const std::string& name) {
  SCOPED_TRACE(name);
  ASSERT_EQ(got.size(), want.size());
  const std::vector<bool> floats = SrfFloatWords(want);
  for (std::size_t i = 0; i + 4 <= want.size(); i += 4) {
    const std::uint32_t g = Word(got, i), w = Word(want, i);
    if (floats[i / 4]) EXPECT_LE(UlpDistance(g, w), 4) << "float at byte " << i;
    else EXPECT_EQ(g, w) << "word at byte " << i;
  }
  EXPECT_EQ(got.substr(want.size() / 4 * 4), want.substr(want.size() / 4 * 4));
}

// The same files: SRF floats within a few ULP, every other byte the same.
void ExpectSameFiles(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [name, bytes] : want) {
    ASSERT_TRUE(got.count(name)) << name;
    if (fs::path(name).extension() == ".SRF") ExpectSrfNear(got.at(name), bytes, name);
    else EXPECT_EQ(got.at(name), bytes) << name;
  }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct Conversion {
  ProgramResult result;
  std::map<std::string, std::string> files;
};

bool ReadThroughAssimp(SceneForm form) { return form == SceneForm::Collada || form == SceneForm::Fbx; }

// The scenes of one example folder written in a form below a fresh folder
// (with their points in first-use order when firstUse is set, as FBX and
// Collada are read), converted with the given options; paths in the log
// made neutral.
Conversion Convert(const std::vector<examples::ExampleScene>& scenes, SceneForm form, bool keyframer,
                   const std::string& input, std::vector<std::string> options, bool firstUse = false) {
  TempDir top;
  for (const examples::ExampleScene& example : scenes) {
    const fs::path path = fs::path(top.path()) / example.path;
    fs::create_directories(path.parent_path());
    examples::ExampleScene copy = example;
    if (!keyframer) copy.scene.WithoutKeyframer();
    if (firstUse) copy.scene = copy.scene.InFirstUseOrder();
    WriteSceneFiles(path.parent_path().string() + "/", copy.scene.BuildAs(form, path.filename().string()));
  }
  WriteBytes(top.File("JointInfo.txt"), ReadBytes(std::string(BRIX_SOURCE_DIR) + "/examples/figure/JointInfo.txt"));
  fs::create_directory(top.File("out"));
  options.insert(options.end(), {"-o", top.File("out"), top.File(input + ExtensionOf(form))});
  Conversion c;
  c.result = RunConvert(options, top.path());
  c.result.out = Replaced(Replaced(c.result.out, top.path(), "<top>/"), ExtensionOf(form), ".3ds");
  c.result.err = Replaced(Replaced(c.result.err, top.path(), "<top>/"), ExtensionOf(form), ".3ds");
  c.files = FilesBelow(top.File("out"));
  return c;
}

struct Example {
  const char* folder;  // the scenes of examples/ below it
  const char* input;
  std::vector<std::string> options;
};

const Example kExamples[] = {
    {"figure/", "figure/figure", {"--srf", "--uni", "--joints", "JointInfo.txt"}},
    {"chair/", "chair/chair", {"--furn"}},
    {"house/", "house/house", {"--bldg"}},
    {"face/", "face/face", {"--muscle"}},
};

std::vector<examples::ExampleScene> ScenesBelow(const std::string& folder) {
  std::vector<examples::ExampleScene> scenes;
  for (const examples::ExampleScene& example : examples::ExampleScenes())
    if (example.path.compare(0, folder.size(), folder) == 0) scenes.push_back(example);
  return scenes;
}

class ExampleInEveryForm : public ::testing::TestWithParam<SceneForm> {};

TEST_P(ExampleInEveryForm, GivesTheFilesAndTheLogOfTheThreeDs) {
  const SceneForm form = GetParam();
  if (ReadThroughAssimp(form) && !AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.input);
    const std::vector<examples::ExampleScene> scenes = ScenesBelow(example.folder);
    // OBJ holds no hierarchy: its files are those of a .3ds without one.
    const Conversion want = Convert(scenes, SceneForm::ThreeDs, form != SceneForm::Obj, example.input, example.options,
                                    ReadThroughAssimp(form));
    const Conversion got = Convert(scenes, form, true, example.input, example.options);
    ASSERT_EQ(want.result.exitStatus, 0) << want.result.out << want.result.err;
    EXPECT_EQ(got.result.exitStatus, 0);
    EXPECT_EQ(got.result.out, want.result.out);
    EXPECT_EQ(got.result.err, want.result.err);
    ExpectSameFiles(got.files, want.files);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ExampleInEveryForm,
                         ::testing::Values(SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj, SceneForm::Collada,
                                           SceneForm::Fbx),
                         [](const ::testing::TestParamInfo<SceneForm>& form) {
                           return ExtensionOf(form.param).substr(1);
                         });

TEST(SceneFormsTest, UnitScaleReachesEveryFormAsTheThreeDsScaledByHand) {
  // The house at a quarter of its size, converted with a factor of 4, gives
  // the files of the house as it is: the building run merges corners within
  // 1 unit, so the factor decides the result. (A power of two keeps every
  // position exact.)
  std::vector<examples::ExampleScene> house = ScenesBelow("house/");
  std::vector<examples::ExampleScene> metres = house;
  auto quarter = [](Vector3 v) { return Vector3{v.x / 4, v.y / 4, v.z / 4}; };
  auto side = [&](const std::string& name, std::array<Vector3, 4> corners) {
    for (Vector3& c : corners) c = quarter(c);
    return QuadMesh(name, corners);
  };
  SceneBuilder small;
  small.Mesh(side("E1front", {{{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}}}))
      .Mesh(side("E1right", {{{10, 0, 0}, {10, 10, 0}, {10, 10, 3}, {10, 0, 3}}}))
      .Mesh(side("E1back", {{{10, 10, 0}, {0, 10, 0}, {0, 10, 3}, {10, 10, 3}}}))
      .Mesh(side("E1left", {{{0, 10, 0}, {0, 0, 0}, {0, 0, 3}, {0, 10, 3}}}))
      .Mesh(side("I1floor", {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}}))
      .Mesh(side("P1door", {{{4, 0, 0}, {6, 0, 0}, {6, 0, 2}, {4, 0, 2}}}))
      .Mesh(BoxMesh("O1_table", quarter({4, 4, 0}), quarter({6, 6, 1})))
      .Mesh(BoxMesh("O_chimney", quarter({8, 8, 3}), quarter({9, 9, 5})));
  metres.front().scene = small;
  for (SceneForm form : {SceneForm::ThreeDs, SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj, SceneForm::Collada,
                         SceneForm::Fbx}) {
    SCOPED_TRACE(ExtensionOf(form));
    if (ReadThroughAssimp(form) && !AssimpScenesRead()) continue;
    const Conversion want = Convert(house, SceneForm::ThreeDs, true, "house/house", {"--bldg"}, ReadThroughAssimp(form));
    ASSERT_EQ(want.result.exitStatus, 0);
    const Conversion got = Convert(metres, form, true, "house/house", {"--bldg", "--unit-scale", "4"});
    EXPECT_EQ(got.result.exitStatus, 0);
    EXPECT_EQ(got.result.out, want.result.out);
    ExpectSameFiles(got.files, want.files);
  }
}

// An FBX or Collada scene stored in centimetres, saying so, gives the SRF
// files of the same scene in metres byte for byte, and one log line more;
// --unit-scale multiplies on top. (Numbers that the unit turns exactly.)
TEST(SceneFormsTest, TheUnitAnFbxOrColladaDeclaresGivesTheSizeOfTheThreeDs) {
  if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  const auto scene = [](float scale) {
    const auto at = [scale](Vector3 v) { return Vector3{v.x * scale, v.y * scale, v.z * scale}; };
    SceneBuilder b;
    b.Mesh(BoxMesh("Box", at({0.25f, -0.5f, 0}), at({1.5f, 2, 0.75f})))
        .Mesh(TriangleMesh("Tri", at({-1, 0, 0.5f}), at({3, 0.25f, 0}), at({0, 1.25f, 2})));
    return b;
  };
  const std::string fbxUnit = "\"UnitScaleFactor\", \"double\", \"Number\", \"\",";
  const std::string line = "The scene's unit is 0.01 m: its positions are multiplied by 0.01\n";
  const struct {
    const char* what;
    SceneForm form;
    float scale;  // of the numbers stored
    std::string from, to;
    std::vector<std::string> options;
    float referenceScale;
    std::string extraLine;
  } cases[] = {
      {"FBX in metres", SceneForm::Fbx, 1, "", "", {}, 1, ""},
      {"FBX in centimetres", SceneForm::Fbx, 100, fbxUnit + "100", fbxUnit + "1", {}, 1, line},
      {"Collada in metres", SceneForm::Collada, 1, "", "", {}, 1, ""},
      {"Collada in centimetres", SceneForm::Collada, 100, "meter=\"1\"", "meter=\"0.01\"", {}, 1, line},
      {"FBX in centimetres, scaled by 4", SceneForm::Fbx, 100, fbxUnit + "100", fbxUnit + "1",
       {"--unit-scale", "4"}, 4, line},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir top;
    fs::create_directories(top.File("want"));
    fs::create_directories(top.File("got"));
    const std::string reference =
        WriteSceneFiles(top.path(), scene(c.referenceScale).InFirstUseOrder().BuildAs(SceneForm::ThreeDs, "s"));
    std::vector<SceneFile> files = scene(c.scale).BuildAs(c.form, "s");
    if (!c.from.empty()) {
      const std::string before = files.front().bytes;
      files.front().bytes = Replaced(before, c.from, c.to);
      ASSERT_NE(files.front().bytes, before);
    }
    const std::string input = WriteSceneFiles(top.path(), files);
    const ProgramResult want = RunConvert({"--srf", "-o", "want", reference}, top.path());
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--srf", "-o", "got", input});
    const ProgramResult got = RunConvert(options, top.path());
    ASSERT_EQ(want.exitStatus, 0) << want.out;
    EXPECT_EQ(got.exitStatus, 0) << got.out;
    // The log of the .3ds, naming the input and the folder, with the unit's
    // line after the one that names the input.
    std::string wantLog =
        Replaced(Replaced(want.out, "s.3ds", fs::path(input).filename().string()), "SRF 'want/", "SRF 'got/");
    const std::size_t reading = wantLog.find('\n', wantLog.find("Reading "));
    ASSERT_NE(reading, std::string::npos) << wantLog;
    wantLog.insert(reading + 1, c.extraLine);
    EXPECT_EQ(got.out, wantLog);
    const auto wantFiles = FilesBelow(top.File("want")), gotFiles = FilesBelow(top.File("got"));
    EXPECT_EQ(gotFiles.size(), 2u);
    EXPECT_EQ(gotFiles, wantFiles);
  }
}

TEST(SceneFormsTest, UnitScaleMustBeANumberAboveZero) {
  const std::string kTooSmall = "is below 1.17549435e-38, the smallest normal single-precision number";
  const struct {
    const char* factor;
    std::string why;  // after the quoted factor
  } cases[] = {
      {"0", "is not a number above 0"},
      {"-1", "is not a number above 0"},
      {"abc", "is not a number above 0"},
      {"inf", "is not a number above 0"},
      {"nan", "is not a number above 0"},
      {"", "is not a number above 0"},
      // Every position would be 0, or a number of a few bits.
      {"1e-300", kTooSmall},
      {"1e-38", kTooSmall},
      {"1.1754942e-38", kTooSmall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    const ProgramResult result = RunConvert({"--unit-scale", c.factor, "scene.gltf"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "brix-convert: --unit-scale: '" + std::string(c.factor) + "' " + c.why +
                              " (see brix-convert --help)\n");
  }
}

TEST(SceneFormsTest, UnitScaleThatTakesAPositionBeyondSinglePrecisionFailsThatScene) {
  // The smallest normal factor itself is taken; one that makes a position
  // infinite fails the scene it does, with the mesh and the point named,
  // in every form.
  TempDir top;
  SceneBuilder b;
  b.Mesh(TriangleMesh("tri", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  fs::create_directory(top.File("out"));
  for (SceneForm form : {SceneForm::ThreeDs, SceneForm::Gltf, SceneForm::Glb, SceneForm::Obj, SceneForm::Collada,
                         SceneForm::Fbx}) {
    SCOPED_TRACE(ExtensionOf(form));
    if (ReadThroughAssimp(form) && !AssimpScenesRead()) continue;
    const std::string scene = WriteSceneFiles(top.path(), b.BuildAs(form, "tri"));
    const ProgramResult tiny = RunConvert({"--srf", "--unit-scale", "1.17549435e-38", "-o", "out", scene}, top.path());
    EXPECT_EQ(tiny.exitStatus, 0) << tiny.out << tiny.err;
    const ProgramResult huge = RunConvert({"--srf", "--unit-scale", "1e300", "-o", "out", scene}, top.path());
    EXPECT_EQ(huge.exitStatus, 1);
    // An OBJ file names the line of the point's "v" statement too.
    const std::string line = form == SceneForm::Obj ? "line 4: " : "";
    EXPECT_NE(huge.out.find("Mesh 'tri' is malformed: " + line +
                            "point 1 has a coordinate that is not a finite number\n"
                            ">>Import or creation FAILED!\n"),
              std::string::npos)
        << huge.out;
  }
}

TEST(SceneFormsTest, AScenesCompanionFilesAreWhatItDependsOn) {
  TempDir top;
  const examples::ExampleScene chair = ScenesBelow("chair/").front();
  WriteSceneFiles(top.path(), chair.scene.BuildAs(SceneForm::Gltf, "chair"));
  WriteSceneFiles(top.path(), chair.scene.BuildAs(SceneForm::Obj, "chair"));
  fs::create_directory(top.File("out"));
  for (const char* scene : {"chair.gltf", "chair.obj"}) {
    SCOPED_TRACE(scene);
    const std::string companion = fs::path(scene).extension() == ".gltf" ? "chair.bin" : "chair.mtl";
    const ProgramResult r = RunConvert({"--furn", "--depfile", "chair.d", "-o", "out", scene}, top.path());
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    const std::string depfile = ReadBytes(top.File("chair.d"));
    EXPECT_NE(depfile.find("\n  " + std::string(scene)), std::string::npos) << depfile;
    EXPECT_NE(depfile.find("\n  " + companion), std::string::npos) << depfile;
  }
}

// An FBX or Collada scene is one file: nothing beside it is read, so it is
// all the run depends on, and its outputs are listed as any scene's.
TEST(SceneFormsTest, AnFbxOrColladaSceneIsAllItDependsOn) {
  if (!AssimpScenesRead()) GTEST_SKIP() << "built without assimp";
  TempDir top;
  const examples::ExampleScene chair = ScenesBelow("chair/").front();
  WriteSceneFiles(top.path(), chair.scene.BuildAs(SceneForm::Fbx, "chair"));
  WriteSceneFiles(top.path(), chair.scene.BuildAs(SceneForm::Collada, "chair"));
  fs::create_directory(top.File("out"));
  for (const char* scene : {"chair.fbx", "chair.dae"}) {
    SCOPED_TRACE(scene);
    const ProgramResult listed = RunConvert({"--furn", "--list-outputs", "-o", "out", scene}, top.path());
    ASSERT_EQ(listed.exitStatus, 0) << listed.out << listed.err;
    EXPECT_NE(listed.out.find("chair.Furn"), std::string::npos) << listed.out;
    const ProgramResult r = RunConvert({"--furn", "--depfile", "chair.d", "-o", "out", scene}, top.path());
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    const std::string depfile = ReadBytes(top.File("chair.d"));
    EXPECT_NE(depfile.find("\n  " + std::string(scene)), std::string::npos) << depfile;
    EXPECT_EQ(depfile.find(".bin"), std::string::npos) << depfile;
    EXPECT_EQ(depfile.find(".mtl"), std::string::npos) << depfile;
  }
}

}  // namespace
}  // namespace brix
