// brix-convert for build systems: --list-outputs, --depfile and --report
// against what the runs really read and write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "cli/depfile.h"
#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::set<std::string> Sorted(const std::vector<std::string>& list) { return {list.begin(), list.end()}; }

// Every file below a directory, as "DIR/relative path".
std::set<std::string> WrittenBelow(const std::string& dir) {
  std::set<std::string> paths;
  for (const auto& [name, bytes] : FilesBelow(dir)) paths.insert(dir + name);
  return paths;
}

// The example scenes and fixture scenes with refused names, malformed
// meshes and a Muscle Mode directory with poses that are skipped.
class BuildOutputsTest : public ::testing::Test {
protected:
  BuildOutputsTest() {
    EXPECT_TRUE(examples::WriteExampleFiles(scenes.path()));
    MeshSpec malformed = TriangleMesh("bad", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    malformed.faces[0][1] = 7;
    fs::create_directories(scenes.File("fixtures/poses"));
    WriteBytes(scenes.File("fixtures/refused.3ds"), SceneBuilder()
                                                        .Mesh(BoxMesh("BBOX", {0, 0, 0}, {2, 2, 2}))
                                                        .Mesh(BoxMesh("1good", {0, 0, 0}, {1, 1, 1}))
                                                        .Mesh(BoxMesh("../2out", {0, 0, 0}, {1, 1, 1}))
                                                        .Mesh(BoxMesh("3part/x", {0, 0, 0}, {1, 1, 1}))
                                                        .Mesh(BoxMesh("E1wall", {0, 0, 0}, {1, 1, 1}))
                                                        .Mesh(BoxMesh("O_x/y", {0, 0, 0}, {1, 1, 1}))
                                                        .Build());
    WriteBytes(scenes.File("fixtures/malformed.3ds"), SceneBuilder()
                                                          .Mesh(BoxMesh("1first", {0, 0, 0}, {1, 1, 1}))
                                                          .Mesh(BoxMesh("BBOX", {0, 0, 0}, {2, 2, 2}))
                                                          .Mesh(malformed)
                                                          .Mesh(BoxMesh("O_last", {0, 0, 0}, {1, 1, 1}))
                                                          .Build());
    WriteBytes(scenes.File("fixtures/poses/other.3ds"),
               SceneBuilder().Mesh(TriangleMesh("t", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})).Build());
    WriteBytes(scenes.File("fixtures/poses/broken.3ds"), "not a scene");
    WriteBytes(scenes.File("fixtures/empty.3ds"), "");
  }

  TempDir scenes;
  TempDir work;
};

TEST_F(BuildOutputsTest, ListedOutputsAreTheFilesTheRunWrites) {
  const std::vector<std::vector<std::string>> kinds = {{"--srf", "--uni", "--joints", "figure/JointInfo.txt"},
                                                       {"--srf"},
                                                       {"--uni", "-p", "t_"},
                                                       {"--furn"},
                                                       {"--bldg", "--soul", "SoulHouse"},
                                                       {"--muscle"},
                                                       {"--muscle", "-p", "M"}};
  const std::vector<std::string> inputs = {"figure/figure.3ds",      "chair/chair.3ds",         "house/house.3ds",
                                           "face/face.3ds",          "face/smile.3ds",          "fixtures/refused.3ds",
                                           "fixtures/malformed.3ds", "fixtures/poses/other.3ds"};
  int index = 0;
  for (const auto& kind : kinds) {
    for (const std::string& input : inputs) {
      SCOPED_TRACE(kind[0] + " " + input);
      const std::string out = work.File("out" + std::to_string(index++) + "/");
      fs::create_directory(out);
      std::vector<std::string> args = kind;
      args.insert(args.end(), {"-o", out, input});

      std::vector<std::string> listArgs = args;
      listArgs.insert(listArgs.begin(), "--list-outputs");
      const ProgramResult listed = RunConvert(listArgs, scenes.path());
      EXPECT_EQ(listed.exitStatus, 0) << listed.err;
      EXPECT_TRUE(FilesBelow(out).empty()) << "a listing writes nothing";

      const ProgramResult run = RunConvert(args, scenes.path());
      const std::vector<std::string> list = Lines(listed.out);
      EXPECT_EQ(Sorted(list).size(), list.size()) << "each file once";
      EXPECT_EQ(Sorted(list), WrittenBelow(out)) << run.out;
      // The listing's log lines and message boxes all go to stderr.
      const std::vector<std::string> said = Lines(listed.err), runSaid = Lines(run.out + run.err);
      EXPECT_EQ(std::multiset<std::string>(said.begin(), said.end()),
                std::multiset<std::string>(runSaid.begin(), runSaid.end()));
    }
  }
}

TEST_F(BuildOutputsTest, ListingInTheOrderWrittenForSeveralInputs) {
  const std::string out = work.File("not yet/");  // need not exist
  const ProgramResult listed = RunConvert(
      {"--list-outputs", "--furn", "-j", "3", "-o", out, "chair/chair.3ds", "house/house.3ds", "chair/chair.3ds"},
      scenes.path());
  EXPECT_EQ(listed.exitStatus, 0);
  EXPECT_EQ(Lines(listed.out),
            (std::vector<std::string>{out + "1seat.SRF", out + "2back.SRF", out + "3leg.SRF", out + "4leg.SRF",
                                      out + "5leg.SRF", out + "6leg.SRF", out + "chair.Furn", out + "house.Furn"}));
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(BuildOutputsTest, ListingAnUnreadableSceneFails) {
  for (const char* input : {"missing.3ds", "fixtures/empty.3ds", "fixtures"}) {
    SCOPED_TRACE(input);
    const ProgramResult listed =
        RunConvert({"--list-outputs", "--furn", "-o", work.path(), "chair/chair.3ds", input}, scenes.path());
    EXPECT_EQ(listed.exitStatus, 1);
    EXPECT_NE(listed.err.find(std::string("Reading ") + input + "\n"), std::string::npos) << listed.err;
    EXPECT_NE(listed.err.find(">>Import or creation FAILED!\n"), std::string::npos);
  }
  const ProgramResult muscle =
      RunConvert({"--list-outputs", "--muscle", "-o", work.path(), "missing.3ds"}, scenes.path());
  EXPECT_EQ(muscle.exitStatus, 1);
  EXPECT_EQ(muscle.out, "");
  EXPECT_NE(muscle.err.find("'missing.3ds' not found or corrupt"), std::string::npos) << muscle.err;
}

TEST_F(BuildOutputsTest, ListingExcludesWritingOptions) {
  for (const char* option : {"--depfile", "--report"}) {
    const ProgramResult r = RunConvert({"--list-outputs", option, "x", "chair/chair.3ds"}, scenes.path());
    EXPECT_EQ(r.exitStatus, 2) << option;
    EXPECT_TRUE(FilesBelow(work.path()).empty());
  }
}

TEST_F(BuildOutputsTest, DepfileNamesWhatTheRunWroteAndRead) {
  const std::string out = work.File("out/");
  fs::create_directory(out);
  const std::string depfile = work.File("face.d");
  const ProgramResult r = RunConvert({"--muscle", "--depfile", depfile, "-o", out, "face/face.3ds"}, scenes.path());
  EXPECT_EQ(r.exitStatus, 0);
  // Every directory of the scanned tree and every scene in it: adding a pose
  // changes a directory.
  EXPECT_EQ(ReadBytes(depfile), *cli::DepfileWord(out) +
                                    "face.SRF: \\\n  face \\\n  face/face.3ds \\\n  face/smile.3ds \\\n"
                                    "  face/poses \\\n  face/poses/frown.3ds\n"
                                    "\nface:\n\nface/face.3ds:\n\nface/smile.3ds:\n\nface/poses:\n"
                                    "\nface/poses/frown.3ds:\n");

  // The joints file, and several inputs.
  const ProgramResult general = RunConvert({"--uni", "--joints", "figure/JointInfo.txt", "--depfile", depfile, "-o",
                                            out, "-j", "2", "figure/figure.3ds", "house/house.3ds"},
                                           scenes.path());
  EXPECT_EQ(general.exitStatus, 0);
  EXPECT_EQ(ReadBytes(depfile), *cli::DepfileWord(out) + "figure.UNI \\\n" + *cli::DepfileWord(out) +
                                    "house.UNI: \\\n  figure/figure.3ds \\\n"
                                    "  house/house.3ds \\\n  figure/JointInfo.txt\n\nfigure/figure.3ds:\n"
                                    "\nhouse/house.3ds:\n\nfigure/JointInfo.txt:\n");
}

TEST_F(BuildOutputsTest, NoDepfileWhenAnInputCannotBeRead) {
  const std::string depfile = work.File("x.d");
  WriteBytes(depfile, "earlier");
  const ProgramResult r =
      RunConvert({"--furn", "--depfile", depfile, "-o", work.path(), "chair/chair.3ds", "missing.3ds"}, scenes.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(ReadBytes(depfile), "earlier");

  // A run that fails after reading its scene knows its outputs.
  const ProgramResult malformed =
      RunConvert({"--furn", "--depfile", depfile, "-o", work.path(), "fixtures/malformed.3ds"}, scenes.path());
  EXPECT_EQ(malformed.exitStatus, 1);
  EXPECT_EQ(ReadBytes(depfile), *cli::DepfileWord(work.path()) +
                                    "1first.SRF: \\\n  fixtures/malformed.3ds\n"
                                    "\nfixtures/malformed.3ds:\n");
}

TEST_F(BuildOutputsTest, DepfileRefusesAPathItCannotHold) {
  fs::copy_file(scenes.File("chair/chair.3ds"), scenes.File("it's.3ds"));
  const std::string depfile = work.File("x.d");
  const ProgramResult r = RunConvert({"--furn", "--depfile", depfile, "-o", work.path(), "it's.3ds"}, scenes.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_FALSE(FileExists(depfile));
  EXPECT_NE(r.err.find("it's.Furn'"), std::string::npos) << r.err;
}

TEST_F(BuildOutputsTest, DepfileOrReportNamingAFileOfTheRunsIsAUsageError) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: some of its names are symbolic links";
#else
  const std::string out = work.File("out/");
  fs::create_directory(out);
  fs::create_symlink(scenes.File("chair/chair.3ds"), work.File("to-scene"));
  fs::create_symlink(out + "chair.Furn", work.File("to-output"));
  const std::map<std::string, std::string> scenesBefore = FilesBelow(scenes.path());
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"--furn", "--depfile", "./chair/chair.3ds", "chair/chair.3ds"},
       "--depfile './chair/chair.3ds' names the input 'chair/chair.3ds'"},
      {{"--furn", "--report", work.File("to-scene"), "chair/chair.3ds"},
       "--report '" + work.File("to-scene") + "' names the input 'chair/chair.3ds'"},
      {{"--srf", "--joints", "figure/JointInfo.txt", "--report", "figure/JointInfo.txt", "figure/figure.3ds"},
       "--report 'figure/JointInfo.txt' names the input 'figure/JointInfo.txt'"},
      // Files that do not exist yet, found by the dry run.
      {{"--furn", "--depfile", out + "1seat.SRF", "chair/chair.3ds"},
       "--depfile '" + out + "1seat.SRF' names '" + out + "1seat.SRF', a file the runs write"},
      {{"--furn", "--report", work.File("to-output"), "chair/chair.gltf"},
       "--report '" + work.File("to-output") + "' names '" + out + "chair.Furn', a file the runs write"},
      {{"--furn", "--depfile", "chair/chair.bin", "chair/chair.gltf"},
       "--depfile 'chair/chair.bin' names 'chair/chair.bin', a file the runs read"},
      {{"--muscle", "--report", "face/poses/frown.3ds", "face/face.3ds"},
       "--report 'face/poses/frown.3ds' names 'face/poses/frown.3ds', a file the runs read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> args{"-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunConvert(args, scenes.path());
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brix-convert: " + c.reason + "\n");
    EXPECT_TRUE(FilesBelow(out).empty());
    EXPECT_EQ(FilesBelow(scenes.path()), scenesBefore);
  }
#endif
}

TEST_F(BuildOutputsTest, DepfileAndReportWriteThroughAFifoAndFollowALink) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: it writes through FIFOs and symbolic links";
#else
  const std::string out = work.File("out/");
  fs::create_directory(out);
  fs::create_directory(work.File("real"));
  const std::vector<std::string> run = {"--furn", "-o", out, "chair/chair.3ds"};
  auto with = [&run](const std::string& option, const std::string& path) {
    std::vector<std::string> args{option, path};
    args.insert(args.end(), run.begin(), run.end());
    return args;
  };
  for (const std::string option : {"--depfile", "--report"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(RunConvert(with(option, work.File("plain")), scenes.path()).exitStatus, 0);
    // Every run takes its own time: the report's durations are left out of
    // the comparison.
    const auto timeless = [](const std::string& text) {
      static const std::regex duration("\"durationSeconds\": [0-9.e+-]+");
      return std::regex_replace(text, duration, "\"durationSeconds\": 0");
    };
    const std::string expected = timeless(ReadBytes(work.File("plain")));

    // A FIFO is written through: its reader gets the text, and it stays a FIFO.
    const std::string fifo = work.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RunConvert(with(option, fifo), scenes.path()).exitStatus, 0);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
    ::close(reader);
    EXPECT_EQ(timeless(received), expected);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    // Without a reader it is an error at once, not a wait.
    const ProgramResult unread = RunConvert(with(option, fifo), scenes.path());
    EXPECT_EQ(unread.exitStatus, 1);
    EXPECT_NE(unread.err.find("No such device or address"), std::string::npos) << unread.err;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    fs::remove(fifo);

    // A link is followed, to an existing target and to one still to be made;
    // the target is replaced, the link stays.
    for (const bool targetExists : {true, false}) {
      const std::string link = work.File("link"), target = work.File("real/target");
      if (targetExists) WriteBytes(target, "old");
      fs::create_symlink("real/target", link);
      EXPECT_EQ(RunConvert(with(option, link), scenes.path()).exitStatus, 0);
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
      EXPECT_EQ(fs::read_symlink(link), "real/target");
      EXPECT_EQ(timeless(ReadBytes(target)), expected);
      EXPECT_EQ(std::distance(fs::directory_iterator(work.File("real")), fs::directory_iterator()), 1);
      fs::remove(link);
      fs::remove(target);
    }

    // A directory is an error.
    const ProgramResult folder = RunConvert(with(option, work.File("real")), scenes.path());
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_NE(folder.err.find("cannot write the"), std::string::npos) << folder.err;
  }
#endif
}

TEST(DepfileWordTest, EscapesAsNinjaAndMakeReadThem) {
  struct Case {
    std::string path;
    std::optional<std::string> word;
  };
  const std::vector<Case> cases = {
      {"out/a.SRF", "out/a.SRF"},
      {"my scenes/a b.3ds", "my\\ scenes/a\\ b.3ds"},
      {"$HOME/#1:x", "$$HOME/\\#1\\:x"},
      {"a\\b", "a\\b"},
      {"a\\ b", "a\\\\\\ b"},
      {"a\\\\ b", "a\\\\\\\\\\ b"},
      {"a\\b#c:d", "a\\b\\#c\\:d"},
      {"a\\#b", std::nullopt},
      {"a\\\\#b", std::nullopt},
      {"a\\:b", std::nullopt},
      {"a\\$b", std::nullopt},
      {"dir:", std::nullopt},
      {"\xE9t\xE9(1)[2]{3}~!@+,-.3ds", "\xE9t\xE9(1)[2]{3}~!@+,-.3ds"},
      {"a\nb", std::nullopt},
      {"a\tb", std::nullopt},
      {"dir\\", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::DepfileWord(c.path), c.word) << c.path;
  for (char c : std::string("*?|&'\";<>^`%=")) EXPECT_EQ(cli::DepfileWord(std::string("a") + c), std::nullopt) << c;
}

TEST(DepfileTextTest, NamesThePathItCannotHold) {
  EXPECT_EQ(cli::DepfileText({"out/a.SRF"}, {"in/a.3ds"}).value(), "out/a.SRF: \\\n  in/a.3ds\n\nin/a.3ds:\n");
  for (const auto& [targets, prerequisites] :
       {std::pair{std::vector<std::string>{"out/it's.SRF"}, std::vector<std::string>{"in/a.3ds"}},
        std::pair{std::vector<std::string>{"out/a.SRF"}, std::vector<std::string>{"in/it's.3ds"}}}) {
    const Result<std::string> text = cli::DepfileText(targets, prerequisites);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind, ErrorKind::Refused);
    EXPECT_NE(text.error().name.find("it's"), std::string::npos);
  }
}

TEST_F(BuildOutputsTest, ReportAccountsForEachInput) {
  // A name that is no UTF-8, and a refused one with a message box.
  WriteBytes(scenes.File("latin.3ds"), SceneBuilder()
                                           .Mesh(BoxMesh("BBOX", {0, 0, 0}, {2, 2, 2}))
                                           .Mesh(BoxMesh("1caf\xE9\xFF", {0, 0, 0}, {1, 1, 1}))
                                           .Build());
  const std::string out = work.File("out/");
  fs::create_directory(out);
  const std::string report = work.File("r.json");
  const ProgramResult r = RunConvert(
      {"--furn", "--report", report, "-j", "2", "-o", out, "latin.3ds", "fixtures/refused.3ds"}, scenes.path());
  EXPECT_EQ(r.exitStatus, 1);
  const std::string text = ReadBytes(report);
  ASSERT_TRUE(nlohmann::json::accept(text)) << text;
  const nlohmann::json j = nlohmann::json::parse(text);
  ASSERT_EQ(j["inputs"].size(), 2u);
  EXPECT_EQ(j["inputCount"], 2);
  EXPECT_EQ(j["succeededCount"], 1);
  EXPECT_EQ(j["failedCount"], 1);

  const nlohmann::json& latin = j["inputs"][0];
  EXPECT_EQ(latin["input"], "latin.3ds");
  EXPECT_EQ(latin["run"], "furniture");
  EXPECT_EQ(latin["options"]["soulClass"], "SoulFurniture");
  EXPECT_EQ(latin["options"]["unitScale"], 1.0);
  EXPECT_EQ(latin["status"], "0x00000000");
  EXPECT_EQ(latin["statusCode"], 0);
  EXPECT_EQ(latin["succeeded"], true);
  EXPECT_TRUE(latin["reason"].is_null());
  EXPECT_GE(latin["durationSeconds"].get<double>(), 0.0);
  EXPECT_EQ(latin["closingLine"], ">>Import & creation successful");
  EXPECT_EQ(latin["log"][0], "Reading latin.3ds");
  EXPECT_EQ(latin["read"], nlohmann::json::array({"latin.3ds"}));
  ASSERT_EQ(latin["files"].size(), 2u);
  EXPECT_EQ(latin["files"][0]["path"], out + "1caf\xEF\xBF\xBD\xEF\xBF\xBD.SRF");
  EXPECT_EQ(latin["files"][1]["path"], out + "latin.Furn");
  const std::string furn = ReadBytes(out + "latin.Furn");
  EXPECT_EQ(latin["files"][1]["size"], furn.size());
  EXPECT_EQ(latin["files"][1]["sha256"].get<std::string>().size(), 64u);

  const nlohmann::json& refused = j["inputs"][1];
  EXPECT_EQ(refused["status"], "0x80004005");
  EXPECT_EQ(refused["statusCode"], std::int32_t(0x80004005));
  EXPECT_EQ(refused["succeeded"], false);
  EXPECT_EQ(refused["closingLine"], ">>Import or creation FAILED!");
  ASSERT_FALSE(refused["messages"].empty());
  EXPECT_EQ(refused["messages"][0]["caption"], "Unusable name");
  // The reason is the refusal, and stderr names the input with it.
  const std::string reason = refused["reason"];
  EXPECT_EQ(reason.rfind("Unusable name: ", 0), 0u) << reason;
  EXPECT_NE(r.err.find("brix-convert: 'fixtures/refused.3ds': the run failed: " + reason + "\n"), std::string::npos)
      << r.err;
}

TEST_F(BuildOutputsTest, ARunThatWritesNothingOfAScenesMeshesTellsWhy) {
  WriteBytes(scenes.File("empty.3ds"), SceneBuilder().Build());
  WriteBytes(scenes.File("markers.3ds"), SceneBuilder().Mesh(BoxMesh("_mark", {0, 0, 0}, {1, 1, 1})).Build());
  const std::string out = work.File("out/");
  fs::create_directory(out);
  const struct {
    std::vector<std::string> options;
    const char* input;
    std::string reason;
  } cases[] = {
      {{"--srf"}, "empty.3ds", "The scene holds no mesh"},
      {{"--srf"}, "markers.3ds", "The scene holds no part to write: its meshes are markers or hold no vertices"},
      {{"--muscle"}, "empty.3ds", "The scene holds no mesh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string report = work.File("r.json");
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--report", report, "-o", out, c.input, "empty.3ds"});
    const ProgramResult r = RunConvert(args, scenes.path());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("brix-convert: '" + std::string(c.input) + "': the run failed: " + c.reason + "\n"),
              std::string::npos)
        << r.err;
    const nlohmann::json j = nlohmann::json::parse(ReadBytes(report));
    EXPECT_EQ(j["inputs"][0]["reason"], c.reason);
  }
}

TEST_F(BuildOutputsTest, ReportDigestsAreTheFilesBytes) {
  // The template file of an empty scene, a known text.
  WriteBytes(scenes.File("abc.3ds"), SceneBuilder().Build());
  const std::string report = work.File("r.json");
  ASSERT_EQ(RunConvert({"--uni", "--report", report, "-o", work.path(), "abc.3ds"}, scenes.path()).exitStatus, 0);
  const nlohmann::json j = nlohmann::json::parse(ReadBytes(report));
  const nlohmann::json& file = j["inputs"][0]["files"][0];
  EXPECT_EQ(file["path"], work.path() + "abc.UNI");
  EXPECT_EQ(ReadBytes(work.File("abc.UNI")), "TEMPLATE abc\r\n\r\n");
  EXPECT_EQ(file["size"], 16);
  EXPECT_EQ(file["sha256"], "cb9f13c26e1610287670d1ec9f557dc87bc32adf46a23324a0adbb7f04357346");
}

}  // namespace
}  // namespace brix
