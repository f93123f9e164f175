#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include "common/recording_host.h"
#include "examples/example_scenes.h"
#include "inspect/inspect_options.h"
#include "muscle/muscle_run.h"
#include "tests/cli/run_program.h"
#include "tests/support/main_path_scenes.h"
#include "tests/support/text_mode.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"
#include "writers/joint_descs.h"
#include "writers/srf_writer.h"
#include "tests/support/system_texts.h"

namespace brix {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

ProgramResult RunInspectProgram(const std::vector<std::string>& args) { return RunProgram(BRIX_INSPECT_PATH, args); }

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> paths;
  for (const auto& [relative, bytes] : FilesBelow(dir)) paths.push_back(dir + relative);
  return paths;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(InspectExamplesTest, CheckPassesOnEverythingTheExamplesWrite) {
  TempDir examples, out;
  ASSERT_TRUE(examples::WriteExampleFiles(examples.path()));
  const std::vector<std::vector<std::string>> conversions = {
      {"--srf", "--uni", "--joints", examples.File("figure/JointInfo.txt"), "-o", out.File("figure"),
       examples.File("figure/figure.3ds")},
      {"--furn", "-o", out.File("chair"), examples.File("chair/chair.3ds")},
      {"--bldg", "-o", out.File("house"), examples.File("house/house.3ds")},
      {"--muscle", "-o", out.File("face"), examples.File("face/face.3ds")},
  };
  for (const auto& args : conversions) {
    std::filesystem::create_directories(args[args.size() - 2]);
    ASSERT_EQ(RunConvert(args).exitStatus, 0) << args.back();
  }
  std::vector<std::string> files = FilesIn(out.path());
  ASSERT_EQ(files.size(), 16u);

  std::vector<std::string> args{"--check"};
  args.insert(args.end(), files.begin(), files.end());
  const ProgramResult check = RunInspectProgram(args);
  EXPECT_EQ(check.exitStatus, 0);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "");

  // The summary and the JSON form say the same of every file.
  args.front() = "--json";
  const ProgramResult json = RunInspectProgram(args);
  EXPECT_EQ(json.exitStatus, 0);
  const nlohmann::json top = nlohmann::json::parse(json.out);
  EXPECT_EQ(top["formatVersion"], 1);
  const nlohmann::json& doc = top["files"];
  ASSERT_EQ(doc.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(doc[i]["file"], files[i]);
    EXPECT_EQ(doc[i]["wellFormed"], true);
    EXPECT_TRUE(doc[i]["problems"].empty());
    EXPECT_TRUE(doc[i]["summary"].is_object());
  }
  const nlohmann::json& face = doc[7];
  EXPECT_EQ(face["kind"], "SRF");
  ASSERT_EQ(face["summary"]["variants"].size(), 2u);
  EXPECT_EQ(face["summary"]["variants"][0]["name"], "frown");
  EXPECT_EQ(face["summary"]["variants"][0]["largestMove"], 6.25);
  // Every key of every file in one style: letters and digits in camelCase.
  const std::function<void(const nlohmann::json&)> camelCase = [&](const nlohmann::json& value) {
    if (value.is_array())
      for (const nlohmann::json& element : value) camelCase(element);
    if (!value.is_object()) return;
    for (const auto& [key, member] : value.items()) {
      EXPECT_TRUE(!key.empty() && key[0] >= 'a' && key[0] <= 'z' && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
      })) << key;
      camelCase(member);
    }
  };
  camelCase(top);

  const ProgramResult summary = RunInspectProgram(files);
  EXPECT_EQ(summary.exitStatus, 0);
  EXPECT_NE(summary.out.find(out.File("house/house.Bldg") + ": Bldg\n  building: house\n"), std::string::npos);
  EXPECT_NE(summary.out.find("  sides not in one plane: none\n"), std::string::npos);
}

// Each shell word ending in "/*" stands for the files of that folder.
std::vector<std::string> Expanded(const std::vector<std::string>& words, const std::string& top) {
  std::vector<std::string> out;
  for (const std::string& word : words) {
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "/*") == 0) {
      for (const std::string& path : FilesIn(top + word.substr(0, word.size() - 1))) out.push_back(path);
      continue;
    }
    out.push_back(word.rfind("out/", 0) == 0 ? top + word : word);
  }
  return out;
}

TEST(InspectReadmeTest, TheCommandsOfItsSectionRunAfterTheQuickStart) {
  const std::string readme = ReadBytes(std::string(BRIX_SOURCE_DIR) + "/README.md");
  TempDir top;
  FolderAlsoAt(std::string(BRIX_SOURCE_DIR) + "/examples", top.File("examples"));
  for (const std::string& command : CommandsUnder(readme, "## The four runs")) {
    std::vector<std::string> words = Words(command);
    if (words[0] == "mkdir") {
      for (std::size_t i = 2; i < words.size(); ++i) std::filesystem::create_directories(top.File(words[i]));
      continue;
    }
    words.erase(words.begin());
    ASSERT_EQ(RunConvert(words, top.path()).exitStatus, 0) << command;
  }
  const std::vector<std::string> commands =
      CommandsUnder(ReadBytes(std::string(BRIX_SOURCE_DIR) + "/docs/engine-files.md"), "## What is in a file");
  ASSERT_EQ(commands.size(), 2u);
  for (const std::string& command : commands) {
    std::vector<std::string> words = Words(command);
    ASSERT_EQ(words.front(), "build/brix-inspect");
    words.erase(words.begin());
    const ProgramResult result = RunInspectProgram(Expanded(words, top.path()));
    EXPECT_EQ(result.exitStatus, 0) << command << "\n" << result.out;
    EXPECT_EQ(result.err, "") << command;
  }
}

class InspectRunsTest : public ::testing::Test {
protected:
  // brix-inspect --check over everything in the output folder, in process.
  void ExpectCheckPasses() {
    inspect::InspectOptions options;
    options.check = true;
    options.files = FilesIn(out.path());
    ASSERT_FALSE(options.files.empty());
    std::ostringstream text;
    EXPECT_EQ(inspect::RunInspect(options, text), inspect::kExitWellFormed);
    EXPECT_EQ(text.str(), "");
  }
  std::string Scene(const std::string& name, const SceneBuilder& scene) {
    WriteBytes(dir.File(name), scene.Build());
    return dir.File(name);
  }

  TempDir dir, out;
  RecordingHost host;
  RunContext run{host};
};

TEST_F(InspectRunsTest, CheckPassesOnTheMainPathScenesOfEveryRunKind) {
  JointDescList joints{{"body", "arm", "Elbow", true, false, false, {0, 90, 0, 0, -5, 5}}};
  ASSERT_EQ(RunGeneralImport(run, Scene("figure.3ds", TexturedFigureScene()), std::string("f_"), out.path(), true, true,
                             &joints),
            S_OK);
  ASSERT_EQ(RunFurniture(run, Scene("table.3ds", TableScene()), std::nullopt, out.path(), "SoulFurniture"), S_OK);
  ASSERT_EQ(RunBuilding(run, Scene("house.3ds", RegionsScene()), std::string("ab"), out.path(), ""), S_OK);
  TempDir faces;
  ASSERT_TRUE(examples::WriteExampleFiles(faces.path()));
  ASSERT_EQ(RunMuscleMode(run, faces.File("face/face.3ds"), out.File("face.SRF")), S_OK);
  ASSERT_EQ(FilesIn(out.path()).size(), 10u);
  ExpectCheckPasses();
}

// A triangle with one variant, as the writer writes it: 173 bytes of base
// and a block of 45 for the variant "smile".
std::string TriangleSrf(const TempDir& dir) {
  RecordingHost host;
  RunContext run(host);
  PolyMesh mesh;
  mesh.vertices = {{{-50, -50, 0}, {0, 0, 1}, {}}, {{50, -50, 0}, {0, 0, 1}, {}}, {{0, 50, 0}, {0, 0, 1}, {}}};
  mesh.vertexCount = 3;
  mesh.indices = {0, 1, 2};
  mesh.indexCount = 3;
  auto smile = std::make_unique<PolyMesh>();
  smile->name = "smile";
  smile->vertices = mesh.vertices;
  smile->vertices[2].position.y = 60;
  smile->vertexCount = 3;
  mesh.nextVariant = std::move(smile);
  EXPECT_TRUE(WriteSrf(run, dir.File("good.SRF"), mesh));
  return ReadBytes(dir.File("good.SRF"));
}

const std::string kUni = Crlf(
    "TEMPLATE figure\n\nPART body\n\tDIM 4.00 4.00 2.00\n\tORIGIN 2.00 0.00 1.00\n\n"
    "PART arm\n\tDIM 4.00 2.00 1.00\n\tORIGIN 0.00 1.00 0.50\n\n"
    "\nJOINT body_arm\n\tFROM body 2.00 1.00 0.50\n\tAXES X, Y, Z\n\tTO arm 0 0 0\n");

const std::string kBldg = Crlf(
    "BUILDING house\n\n\tSOUL SoulFurniture\n\n"
    "\tVERTEX 0.000 0.000 0.000 // 0\n\tVERTEX 10.000 0.000 0.000 // 1\n"
    "\tVERTEX 10.000 10.000 0.000 // 2\n\tVERTEX 0.000 10.000 0.000 // 3\n\n"
    "\r\nREGION\t// 1\r\n\tESIDE 0, 3, 2, 1 \t//zminus (E1)\n\n\n\n");

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(InspectCheckTest, BrokenFilesFailWithTheRightLine) {
  TempDir dir;
  const std::string srf = TriangleSrf(dir);
  ASSERT_EQ(srf.size(), 173u + 45u);
  std::string pastCount = srf;
  pastCount[48] = 3;  // corner 1 of polygon 0 names vertex 3
  struct Case {
    std::string name;
    std::string bytes;
    std::string line;  // after "PATH: "
  };
  const std::vector<Case> cases = {
      {"truncated.SRF", srf.substr(0, 100),
       "offset 100: file cut short: 1 polygons and 3 vertices need 173 bytes before the variants, the file has 100"},
      {"header.SRF", srf.substr(0, 5), "offset 5: file cut short: the header needs 8 bytes, the file has 5"},
      {"variant.SRF", srf.substr(0, 200),
       "offset 182: variant 0 'smile' cut short: its 3 positions need 36 bytes, 18 are left"},
      {"length.SRF", srf.substr(0, 175),
       "offset 173: variant 0 block cut short: its name length needs 4 bytes, 2 are left"},
      {"index.SRF", pastCount, "offset 48: polygon 0 corner 1 names vertex 3, past the vertex count 3"},
      {"from.UNI", Replaced(kUni, "FROM body", "FROM chest"),
       "line 13: joint 'body_arm' comes FROM 'chest', which is no PART of the file"},
      {"to.UNI", Replaced(kUni, "TO arm", "TO leg"),
       "line 15: joint 'body_arm' goes TO 'leg', which is no PART of the file"},
      {"side.Bldg", Replaced(kBldg, "ESIDE 0, 3, 2, 1", "ESIDE 0, 3, 2, 4"),
       "line 12: corner 3 names vertex 4, but the file has 4 vertices"},
      {"notes.txt", "hello\n", "is of no kind Brix writes: the name ends in none of .SRF, .UNI, .Furn, .Bldg"},
  };
  WriteBytes(dir.File("good.UNI"), kUni);
  WriteBytes(dir.File("good.Bldg"), kBldg);
  std::vector<std::string> all{"--check", dir.File("good.SRF"), dir.File("good.UNI"), dir.File("good.Bldg")};
  ASSERT_EQ(RunInspectProgram(all).exitStatus, 0);
  Lines expected;
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.name), c.bytes);
    const ProgramResult result = RunInspectProgram({"--check", dir.File(c.name)});
    EXPECT_EQ(result.exitStatus, 1) << c.name;
    EXPECT_EQ(result.out, dir.File(c.name) + ": " + c.line + "\n") << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    all.push_back(dir.File(c.name));
    expected.push_back(dir.File(c.name) + ": " + c.line);
  }
  // Together: one line per problem in the order of the files, the good
  // files silent.
  const ProgramResult together = RunInspectProgram(all);
  EXPECT_EQ(together.exitStatus, 1);
  EXPECT_EQ(SplitLines(together.out), expected);

  const ProgramResult missing = RunInspectProgram({"--check", dir.File("missing.SRF")});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.out, dir.File("missing.SRF") + ": cannot be opened: " + NotFoundText() + "\n");
}

TEST(InspectCommandLineTest, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--check"}, {"--frobnicate", "a.SRF"}, {"--check", "--dump", "a.SRF"}}) {
    const ProgramResult result = RunInspectProgram(args);
    EXPECT_EQ(result.exitStatus, 2) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("brix-inspect: ", 0), 0u) << result.err;
  }
  const ProgramResult help = RunInspectProgram({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--check"), std::string::npos);
  EXPECT_NE(help.out.find("\n  2  usage error"), std::string::npos) << help.out;
  for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
}

TEST(InspectSummaryTest, SurfaceFindings) {
  // Vertex 0 has a zero normal, vertex 1 one of length 2; triangle 1 names a
  // vertex twice; triangle 2 lies on a line; corner UVs: vertex 3's u is 1.5.
  RecordingHost host;
  RunContext run(host);
  TempDir dir;
  PolyMesh mesh;
  mesh.vertices = {{{0, 0, 0}, {0, 0, 0}, {0, 0}},
                   {{10, 0, 0}, {0, 2, 0}, {1, 1}},
                   {{0, 10, 0}, {0, 0, 1}, {0, 1}},
                   {{20, 0, 0}, {0, 0, 1}, {1.5f, 0}}};
  mesh.vertexCount = 4;
  mesh.indices = {0, 1, 2, 0, 1, 1, 0, 1, 3};
  mesh.indexCount = 9;
  auto variant = std::make_unique<PolyMesh>();
  variant->name = "lift";
  variant->vertices = mesh.vertices;
  variant->vertices[2].position.z = 3;
  variant->vertexCount = 4;
  mesh.nextVariant = std::move(variant);
  ASSERT_TRUE(WriteSrf(run, dir.File("m.SRF"), mesh));

  inspect::InspectOptions options;
  options.files = {dir.File("m.SRF")};
  std::ostringstream text;
  EXPECT_EQ(inspect::RunInspect(options, text), inspect::kExitWellFormed);
  EXPECT_EQ(text.str(), dir.File("m.SRF") +
                            ": SRF\n"
                            "  vertices: 4\n  polygons: 3\n"
                            "  bounds:\n    min: 0 0 0\n    max: 20 10 0\n"
                            "  zero normals: 1\n  normals not of unit length: 1\n  degenerate triangles: 2\n"
                            "  quads: 0\n  corner UVs outside 0..1: 2\n"
                            "  variants:\n    - name: lift\n      largest move: 3\n      at vertex: 2\n"
                            "      vertices moved: 1\n");
}

TEST(InspectSummaryTest, PartsNamedTwice) {
  TempDir dir;
  WriteBytes(dir.File("twice.UNI"), Replaced(kUni, "PART arm", "PART body") +
                                        Crlf("\nPART arm\n\tDIM 1.00 1.00 1.00\n\tORIGIN 0.00 0.00 0.00\n"));
  WriteBytes(dir.File("good.UNI"), kUni);
  inspect::InspectOptions options;
  options.files = {dir.File("twice.UNI"), dir.File("good.UNI")};
  std::ostringstream text;
  EXPECT_EQ(inspect::RunInspect(options, text), inspect::kExitWellFormed);
  EXPECT_NE(text.str().find("  parts named twice: body\n" + dir.File("good.UNI")), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("  parts named twice: none\n"), std::string::npos) << text.str();
}

TEST(InspectSummaryTest, SideNotInOnePlane) {
  TempDir dir;
  WriteBytes(dir.File("b.Bldg"), Replaced(kBldg, "0.000 10.000 0.000 // 3", "0.000 10.000 0.500 // 3"));
  inspect::InspectOptions options;
  options.files = {dir.File("b.Bldg")};
  std::ostringstream text;
  EXPECT_EQ(inspect::RunInspect(options, text), inspect::kExitWellFormed);
  EXPECT_NE(text.str().find("  sides not in one plane:\n    - region: 1\n      kind: exterior side\n"
                            "      mesh: E1\n      line: 12\n      farthest corner from the plane: 0.12"),
            std::string::npos)
      << text.str();
}

TEST(InspectDumpTest, TwoVersionsDifferInTheChangedValueOnly) {
  TempDir dir;
  const std::string srf = TriangleSrf(dir);
  std::string moved = srf;
  const float y = 51;
  std::memcpy(&moved[8 + 12 + 4], &y, 4);  // vertex 1's y
  WriteBytes(dir.File("moved.SRF"), moved);
  const Lines before = SplitLines(RunInspectProgram({"--dump", dir.File("good.SRF")}).out);
  const Lines after = SplitLines(RunInspectProgram({"--dump", dir.File("moved.SRF")}).out);
  ASSERT_EQ(before.size(), after.size());
  Lines changed;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changed.push_back(before[i] + " | " + after[i]);
  EXPECT_EQ(changed, Lines{"positions[1] = 50 -50 0 | positions[1] = 50 51 0"});
  EXPECT_EQ(before[0], "kind = SRF");
  EXPECT_NE(std::find(before.begin(), before.end(), "variants[0].name = smile"), before.end());
}

}  // namespace
}  // namespace brix
