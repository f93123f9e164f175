// The examples, and the commands of the README and the guide that convert them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

const std::string kSourceDir = BRIX_SOURCE_DIR;

TEST(ExamplesTest, TheFilesAreWhatTheBuilderMakes) {
  std::map<std::string, std::string> expected;
  for (const examples::ExampleFile& file : examples::ExampleFiles()) expected[file.path] = file.bytes;
  std::map<std::string, std::string> stored;
  for (const auto& [path, bytes] : FilesBelow(kSourceDir + "/examples")) {
    // The builder's own sources live beside what it makes, and so do the
    // build projects that convert the scenes (pipeline/, BUILD.bazel).
    const std::string extension = fs::path(path).extension().string();
    if (extension == ".cpp" || extension == ".h" || path.rfind("pipeline/", 0) == 0 || path == "BUILD.bazel") continue;
    stored[path] = bytes;
  }
  EXPECT_EQ(stored, expected) << "regenerate them: build/tests/cli/brix_make_examples examples";
}

TEST(ExamplesTest, TheReadmesQuickStartConvertsEveryOne) {
  const std::vector<std::string> commands =
      CommandsUnder(ReadBytes(kSourceDir + "/README.md"), "## The four runs");
  ASSERT_EQ(commands.size(), 5u);

  // The commands run from the top of a source tree; out/ is made there.
  TempDir top;
  FolderAlsoAt(kSourceDir + "/examples", top.File("examples"));
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    std::vector<std::string> words = Words(command);
    if (words.size() > 2 && words[0] == "mkdir" && words[1] == "-p") {
      for (std::size_t i = 2; i < words.size(); ++i) fs::create_directories(top.File(words[i]));
      continue;
    }
    ASSERT_EQ(words.front(), "build/brix-convert");
    words.erase(words.begin());
    const ProgramResult result = RunConvert(words, top.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find(">>"), result.out.size() - 31);
    EXPECT_EQ(result.out.substr(result.out.size() - 31), ">>Import & creation successful\n");
  }

  auto names = [&](const std::string& dir) {
    std::vector<std::string> list;
    for (const auto& [path, bytes] : FilesBelow(top.File(dir))) list.push_back(path);
    return list;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names("out/figure"), (Names{"arm_l.SRF", "arm_r.SRF", "body.SRF", "figure.UNI", "head.SRF"}));
  EXPECT_EQ(names("out/chair"),
            (Names{"1seat.SRF", "2back.SRF", "3leg.SRF", "4leg.SRF", "5leg.SRF", "6leg.SRF", "chair.Furn"}));
  EXPECT_EQ(names("out/house"), (Names{"chimney.SRF", "house.Bldg", "table.SRF"}));
  EXPECT_EQ(names("out/face"), Names{"face.SRF"});

  // Each shows what its run is for: named joints, a seat, a region with a
  // door, and both muscle poses.
  const std::string uni = ReadBytes(top.File("out/figure/figure.UNI"));
  EXPECT_NE(uni.find("JOINT Neck\r\n"), std::string::npos);
  EXPECT_NE(uni.find("JOINT LeftShoulder\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(top.File("out/chair/chair.Furn")).find("MEMBER m_fSit := TRUE\r\n"), std::string::npos);
  const std::string bldg = ReadBytes(top.File("out/house/house.Bldg"));
  EXPECT_NE(bldg.find("REGION\t// 1\r"), std::string::npos);
  EXPECT_NE(bldg.find("\tPORTAL "), std::string::npos);
  const std::string srf = ReadBytes(top.File("out/face/face.SRF"));
  EXPECT_NE(srf.find("smile"), std::string::npos);
  EXPECT_NE(srf.find("frown"), std::string::npos);
}

TEST(ExamplesTest, TheReadmesGltfRunGivesTheFilesOfTheThreeDs) {
  const std::vector<std::string> commands =
      CommandsUnder(ReadBytes(kSourceDir + "/docs/scene-formats.md"), "## How the format is chosen");
  ASSERT_EQ(commands.size(), 2u);
  TempDir top;
  FolderAlsoAt(kSourceDir + "/examples", top.File("examples"));
  std::vector<std::string> words = Words(commands[0]);
  ASSERT_EQ(words.size(), 3u);
  fs::create_directories(top.File(words[2]));
  words = Words(commands[1]);
  ASSERT_EQ(words.front(), "build/brix-convert");
  words.erase(words.begin());
  const ProgramResult gltf = RunConvert(words, top.path());
  EXPECT_EQ(gltf.exitStatus, 0);
  EXPECT_EQ(gltf.err, "");

  fs::create_directories(top.File("out/chair"));
  const ProgramResult threeDs = RunConvert({"--furn", "-o", "out/chair", "examples/chair/chair.3ds"}, top.path());
  ASSERT_EQ(threeDs.exitStatus, 0);
  EXPECT_EQ(FilesBelow(top.File("out/chair-gltf")), FilesBelow(top.File("out/chair")));
}

}  // namespace
}  // namespace brix
