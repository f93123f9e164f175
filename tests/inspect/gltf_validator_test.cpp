// The Khronos glTF validator finds no error and no warning in any glTF file
// Brix writes (brix-inspect --gltf of everything the example and main-path
// scenes convert to, and of files --check accepts that no run writes, in
// both forms), in the examples' own glTF files, or in
// the glTF forms of the fixture builder's scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ascii.h"
#include "common/path.h"
#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"
#include "tests/readers/encode_records.h"
#include "tests/support/main_path_scenes.h"
#include "tests/support/text_mode.h"

namespace brix {
namespace {

using namespace test;

bool IsGltf(const std::string& path) { return EndsWithNoCase(path, ".gltf") || EndsWithNoCase(path, ".glb"); }

// The validator's lines for the files: empty when none has an error or a
// warning.
ProgramResult Validate(const std::vector<std::string>& files) {
  std::vector<std::string> args{BRIX_SOURCE_DIR "/tools/gltf-validate.js", BRIX_GLTF_VALIDATOR_DIR};
  args.insert(args.end(), files.begin(), files.end());
  return RunProgram(BRIX_NODE_PATH, args);
}

TEST(GltfValidatorTest, NoErrorOrWarningInAnyGltfFile) {
  TempDir scenes, converted, exported;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIX_SOURCE_DIR "/examples"))
    if (entry.is_regular_file() && IsGltf(entry.path().string())) files.push_back(entry.path().string());
  ASSERT_FALSE(files.empty());

  // The fixture builder's glTF forms of every example and main-path scene.
  std::vector<std::pair<std::string, SceneBuilder>> builders;
  for (const examples::ExampleScene& example : examples::ExampleScenes())
    builders.emplace_back(BaseName(example.path), example.scene);
  builders.emplace_back("textured", TexturedFigureScene());
  builders.emplace_back("table", TableScene());
  builders.emplace_back("regions", RegionsScene());
  for (const auto& [name, scene] : builders)
    for (SceneForm form : {SceneForm::Gltf, SceneForm::Glb}) {
      const std::string dir = scenes.File(name + ExtensionOf(form) + "/");
      std::filesystem::create_directories(dir);
      files.push_back(WriteSceneFiles(dir, scene.BuildAs(form, name)));
    }

  // What brix-inspect --gltf writes of every file the scenes convert to.
  ASSERT_TRUE(examples::WriteExampleFiles(scenes.File("examples/")));
  const std::string textured = WriteSceneFiles(scenes.path(), TexturedFigureScene().BuildAs(SceneForm::ThreeDs, "textured"));
  const std::string table = WriteSceneFiles(scenes.path(), TableScene().BuildAs(SceneForm::ThreeDs, "table"));
  const std::string regions = WriteSceneFiles(scenes.path(), RegionsScene().BuildAs(SceneForm::ThreeDs, "regions"));
  const std::vector<std::vector<std::string>> conversions = {
      {"--srf", "--uni", "--joints", scenes.File("examples/figure/JointInfo.txt"), scenes.File("examples/figure/figure.3ds")},
      {"--furn", scenes.File("examples/chair/chair.3ds")},
      {"--bldg", scenes.File("examples/house/house.3ds")},
      {"--muscle", scenes.File("examples/face/face.3ds")},
      {"--srf", "--uni", textured},
      {"--furn", table},
      {"--bldg", regions},
  };
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    const std::string out = converted.File(std::to_string(i) + "/");
    std::filesystem::create_directories(out);
    std::vector<std::string> args = conversions[i];
    args.insert(args.end() - 1, {"-o", out});
    ASSERT_EQ(RunConvert(args).exitStatus, 0) << args.back();
    for (const auto& [relative, bytes] : FilesBelow(out)) {
      if (!EndsWithNoCase(relative, ".srf") && !EndsWithNoCase(relative, ".uni") &&
          !EndsWithNoCase(relative, ".furn") && !EndsWithNoCase(relative, ".bldg"))
        continue;
      for (const char* form : {".glb", ".gltf"}) {
        const std::string gltf = exported.File(std::to_string(i) + "-" + BaseName(relative) + form);
        ASSERT_EQ(RunProgram(BRIX_INSPECT_PATH, {"--gltf", gltf, out + relative}).exitStatus, 0) << relative;
        files.push_back(gltf);
      }
    }
  }

  // Files --check accepts that no run writes: an SRF without vertices (with
  // and without variants), one of vertices without triangles, one whose
  // variant is named in a code page, and a building of nothing.
  SrfFile empty, points;
  points.positions = {{0, 0, 0}, {1, 0, 0}};
  points.normals = {{0, 0, 1}, {0, 0, 1}};
  SrfFile emptyWithVariants = empty;
  emptyWithVariants.variants = {{"smile", {}, 0}, {"frown", {}, 0}};
  SrfFile codePage = points;
  codePage.variants = {{"sm\xe9\x9b", points.positions, 0}};
  const std::vector<std::pair<std::string, std::string>> unusual = {
      {"empty.SRF", EncodeSrf(empty)},
      {"emptyvariants.SRF", EncodeSrf(emptyWithVariants)},
      {"points.SRF", EncodeSrf(points)},
      {"codepage.SRF", EncodeSrf(codePage)},
      {"empty.Bldg", Crlf("BUILDING empty\n\n\tSOUL SoulFurniture\n\n")},
  };
  for (const auto& [name, bytes] : unusual) {
    WriteBytes(converted.File(name), bytes);
    const ProgramResult checked = RunProgram(BRIX_INSPECT_PATH, {"--check", converted.File(name)});
    ASSERT_EQ(checked.exitStatus, 0) << name << "\n" << checked.out;
    for (const char* form : {".glb", ".gltf"}) {
      const std::string gltf = exported.File("unusual-" + BaseName(name) + form);
      const ProgramResult written = RunProgram(BRIX_INSPECT_PATH, {"--gltf", gltf, converted.File(name)});
      ASSERT_EQ(written.exitStatus, 0) << name << "\n" << written.err;
      files.push_back(gltf);
    }
  }

  // The table's texture map, which its PAINT names, is a file of the
  // asset's beside its scene, as the fixture builder's glTF has it.
  WriteBytes(exported.File("maps\\oak.bmp"), ReadBytes(scenes.File("table.gltf/maps\\oak.bmp")));
  ASSERT_FALSE(ReadBytes(exported.File("maps\\oak.bmp")).empty());
  const ProgramResult validated = Validate(files);
  EXPECT_EQ(validated.exitStatus, 0) << validated.err;
  EXPECT_EQ(validated.out, "");
}

}  // namespace
}  // namespace brix
