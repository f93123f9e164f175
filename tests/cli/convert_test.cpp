// End-to-end runs of the built brix-convert on scenes of the fixture builder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "app/dispatch.h"
#include "common/recording_host.h"
#include "examples/example_scenes.h"
#include "tests/cli/run_program.h"
#include "tests/support/scene_builder.h"
#include "tests/support/system_texts.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::vector<std::string> Names(const Files& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

// The example scenes in a scene directory, an empty output directory, and
// the dispatch run in this process as the oracle of what brix-convert does.
class ConvertTest : public ::testing::Test {
protected:
  ConvertTest() {
    EXPECT_TRUE(examples::WriteExampleFiles(scenes.path()));
    fs::create_directory(out);
  }

  // What the dispatch does for the request here: its log as brix-convert
  // prints it, its message boxes as the stderr lines, its status as the
  // exit status, and the files it wrote (removed again).
  ProgramResult Dispatch(ConversionRequest request, const JointDescList* descs, Files& files) {
    const fs::path saved = fs::current_path();
    fs::current_path(scenes.path());
    RecordingHost host;
    Status status;
    {
      RunContext run(host);
      status = DispatchRun(run, request, descs);
    }
    fs::current_path(saved);
    ProgramResult result{Failed(status) ? 1 : 0, ConsoleLines(host.log), {}};
    for (const RecordedMessage& m : host.messages) result.err += m.caption + ": " + m.text + "\n";
    files = FilesBelow(out);
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    return result;
  }

  // brix-convert in the scene directory.
  ProgramResult Convert(const std::vector<std::string>& args, Files& files) {
    ProgramResult result = RunConvert(args, scenes.path());
    files = FilesBelow(out);
    return result;
  }

  TempDir scenes;
  TempDir work;
  const std::string out = work.File("out");  // -o without a final separator
};

ConversionRequest Request(const std::string& input, const std::string& outputDir) {
  ConversionRequest r;
  r.inputPath = input;
  r.outputDir = outputDir;
  r.soulClass = "SoulFurniture";
  return r;
}

TEST_F(ConvertTest, EachKindOfRunDoesWhatTheDispatchDoes) {
  JointDescList descs;
  ASSERT_TRUE(LoadJointDescs(descs, scenes.File("figure/JointInfo.txt")));
  ASSERT_EQ(descs.size(), 2u);

  struct Case {
    const char* what;
    std::vector<std::string> args;
    ConversionRequest request;
    bool joints;
    int exitStatus;
    std::vector<std::string> files;
    std::string told = "";  // brix-convert's own line after the run's message boxes
  };
  auto with = [&](const std::string& input, auto change) {
    ConversionRequest r = Request(input, out);
    change(r);
    return r;
  };
  const std::vector<std::string> figureParts = {"arm_l.SRF", "arm_r.SRF", "body.SRF", "head.SRF"};
  const std::vector<std::string> chairParts = {"1seat.SRF", "2back.SRF", "3leg.SRF",
                                               "4leg.SRF",  "5leg.SRF",  "6leg.SRF"};
  const std::vector<Case> cases = {
      {"general import with joint descriptions",
       {"--srf", "--uni", "--joints", "figure/JointInfo.txt", "-o", out, "figure/figure.3ds"},
       with("figure/figure.3ds", [](auto& r) { r.genSrf = r.genTemplate = r.useJointInfo = true; }),
       true,
       0,
       {"arm_l.SRF", "arm_r.SRF", "body.SRF", "figure.UNI", "head.SRF"}},
      {"general import of the template alone",
       {"--uni", "--output-dir", out + "/", "figure/figure.3ds"},
       with("figure/figure.3ds", [&](auto& r) { r.genTemplate = true, r.outputDir = out + "/"; }),
       false,
       0,
       {"figure.UNI"}},
      {"general import with a prefix",
       {"--srf", "-p", "fig_", "-o", out, "figure/figure.3ds"},
       with("figure/figure.3ds", [](auto& r) { r.genSrf = true, r.namePrefix = "fig_"; }),
       false,
       0,
       {"fig_arm_l.SRF", "fig_arm_r.SRF", "fig_body.SRF", "fig_head.SRF"}},
      {"furniture",
       {"--furn", "-o", out, "chair/chair.3ds"},
       with("chair/chair.3ds", [](auto& r) { r.genFurn = true; }),
       false,
       0,
       [&] {
         auto names = chairParts;
         names.push_back("chair.Furn");
         return names;
       }()},
      {"furniture over building, with prefix and soul",
       {"--bldg", "--furn", "--soul", "SoulChair", "--prefix=club", "-o", out, "chair/chair.3ds"},
       with("chair/chair.3ds",
            [](auto& r) { r.genFurn = r.genBldg = true, r.soulClass = "SoulChair", r.namePrefix = "club"; }),
       false,
       0,
       {"club.Furn", "club1seat.SRF", "club2back.SRF", "club3leg.SRF", "club4leg.SRF", "club5leg.SRF", "club6leg.SRF"}},
      {"building",
       {"--bldg", "--srf", "-o", out, "house/house.3ds"},
       with("house/house.3ds", [](auto& r) { r.genBldg = r.genSrf = true; }),
       false,
       0,
       {"chimney.SRF", "house.Bldg", "table.SRF"}},
      {"muscle mode over everything",
       {"--muscle", "--furn", "--bldg", "--srf", "-o", out, "face/face.3ds"},
       with("face/face.3ds",
            [](auto& r) { r.muscleMode = r.genFurn = r.genBldg = r.genSrf = true, r.namePrefix = "face"; }),
       false,
       0,
       {"face.SRF"}},
      {"muscle mode named by the prefix",
       {"--muscle", "-p", "FACE", "-o", out, "face/face.3ds"},
       with("face/face.3ds", [](auto& r) { r.muscleMode = true, r.namePrefix = "FACE"; }),
       false,
       0,
       {"FACE.SRF"}},
      {"muscle mode with an empty prefix",
       {"--muscle", "-p", "", "-o", out, "face/face.3ds"},
       with("face/face.3ds", [](auto& r) { r.muscleMode = true, r.namePrefix = "face"; }),
       false,
       0,
       {"face.SRF"}},
      {"a missing scene",
       {"--srf", "-o", out, "missing.3ds"},
       with("missing.3ds", [](auto& r) { r.genSrf = true; }),
       false,
       1,
       {},
       "brix-convert: 'missing.3ds': " + NotFoundText() + "\n"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files expectedFiles;
    const ProgramResult expected = Dispatch(c.request, c.joints ? &descs : nullptr, expectedFiles);
    Files files;
    const ProgramResult result = Convert(c.args, files);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(expected.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, expected.err + c.told);
    EXPECT_EQ(Names(files), c.files);
    EXPECT_EQ(files, expectedFiles);
    // One closing line, the last.
    const char* closing = c.exitStatus == 0 ? ">>Import & creation successful\n" : ">>Import or creation FAILED!\n";
    ASSERT_GE(result.out.size(), std::strlen(closing));
    EXPECT_EQ(result.out.substr(result.out.size() - std::strlen(closing)), closing);
    EXPECT_EQ(result.out.find(">>"), result.out.size() - std::strlen(closing));
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
  }
}

TEST_F(ConvertTest, GeneralImportAsItPrintsAndWrites) {
  Files files;
  const ProgramResult result =
      Convert({"--uni", "--joints", "figure/JointInfo.txt", "-o", out, "figure/figure.3ds"}, files);
  EXPECT_EQ(result.exitStatus, 0);
  std::string log = "Reading figure/figure.3ds\nContains 7 meshes\n";
  for (int i = 0; i < 7; ++i) log += "Converting mesh...\n...8 vertices\n...12 polygons\n";
  EXPECT_EQ(result.out, log + ">>Import & creation successful\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(files["figure.UNI"],
            "TEMPLATE figure\r\n\r\n"
            "PART body\r\n\tDIM 20.00 40.00 10.00\r\n\tORIGIN 10.00 0.00 5.00\r\n\r\n"
            "PART head\r\n\tDIM 12.00 12.00 12.00\r\n\tORIGIN 5.00 0.00 7.00\r\n\r\n"
            "PART arm_l\r\n\tDIM 24.00 6.00 6.00\r\n\tORIGIN 0.00 2.00 4.00\r\n\r\n"
            "PART arm_r\r\n\tDIM 24.00 6.00 6.00\r\n\tORIGIN 23.00 2.00 4.00\r\n\r\n"
            "\r\n"
            "JOINT Neck\r\n\tFROM body -1.00 40.00 1.00\r\n\tAXES X Y Z\r\n"
            "\tRANGE -30.00,30.00 -70.00,70.00 -20.00,20.00\r\n\tTO head 0 0 0\r\n\r\n"
            "JOINT LeftShoulder\r\n\tFROM body 10.00 28.00 1.00\r\n\tAXES X -Y Z\r\n"
            "\tRANGE 0.00,160.00 -90.00,90.00 -40.00,120.00\r\n\tTO arm_l 0 0 0\r\n\r\n"
            "JOINT body_arm_r\r\n\tFROM body -11.00 28.00 1.00\r\n\tAXES X, Y, Z\r\n\tTO arm_r 0 0 0\r\n");
}

TEST_F(ConvertTest, WithoutOutputDirectoryTheFilesGoToTheCurrentOne) {
  const ProgramResult result = RunConvert({"--srf", scenes.File("house/house.3ds"), "--bldg"}, out);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(Names(FilesBelow(out)), (std::vector<std::string>{"chimney.SRF", "house.Bldg", "table.SRF"}));
  EXPECT_NE(result.out.find("\nCreating 'house.Bldg'\n"), std::string::npos);

  // Muscle Mode too: NAME.SRF, not /NAME.SRF.
  const ProgramResult muscle = RunConvert({"--muscle", scenes.File("face/face.3ds")}, out);
  EXPECT_EQ(muscle.exitStatus, 0);
  EXPECT_NE(muscle.out.find("\nWriting SRF 'face.SRF'\n"), std::string::npos);
  EXPECT_TRUE(FileExists(out + "/face.SRF"));
}

TEST_F(ConvertTest, MessageBoxesGoToStderrWithTheirLineBreaks) {
  // A variant whose vertices do not match, and one that is no scene.
  WriteBytes(scenes.File("face/poses/odd.3ds"),
             SceneBuilder().Mesh(TriangleMesh("face", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})).Build());
  WriteBytes(scenes.File("face/broken.3ds"), "not a scene");
  const ProgramResult result = RunConvert({"--muscle", "-o", out, "face/face.3ds"}, scenes.path());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err,
            "Brix: 'face/broken.3ds' corrupt - skipping\n"
            "Brix: 'face/poses/odd.3ds':\nVertex data not matching\n");
  EXPECT_NE(result.out.find("Working on muscle face/poses/odd.3ds\n"), std::string::npos);

  // Every SRF file's name is taken by a directory, so none can be put in place.
  for (const char* part : {"body", "head", "arm_l", "arm_r"}) fs::create_directories(out + "/taken/" + part + ".SRF");
  const ProgramResult lost = RunConvert({"--srf", "-o", out + "/taken/", "figure/figure.3ds"}, scenes.path());
  EXPECT_EQ(lost.exitStatus, 1);
  std::string errors;
  for (const char* part : {"body", "head", "arm_l", "arm_r"})
    errors += "File Error: File: " + out + "/taken/" + part + ".SRF\nError: " + IsDirectoryText() + "\n";
  EXPECT_EQ(lost.err, errors);
  EXPECT_EQ(lost.out.substr(lost.out.size() - 29), ">>Import or creation FAILED!\n");
}

TEST_F(ConvertTest, UsageErrorsExitWithTwoAndOneLine) {
  fs::create_directory(scenes.File("adir"));
  // Without a writer: opening it to read must not wait for one.
#ifdef _WIN32
  // Windows has no FIFOs: a device stands for a file that is not regular.
  const std::string pipe = "NUL";
#else
  ASSERT_EQ(::mkfifo(scenes.File("pipe.txt").c_str(), 0600), 0);
  const std::string pipe = "pipe.txt";
#endif
  const std::string kNothingToMake =
      "brix-convert: nothing to make: the general import needs --srf, --uni or both (see brix-convert --help)\n";
  const std::string kNameRule =
      "cannot be used: a name holds no path separator and no control character, and is not \".\" or \"..\"\n";
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, "brix-convert: INPUT is required (see brix-convert --help)\n"},
      {{"--srf"}, "brix-convert: INPUT is required (see brix-convert --help)\n"},
      {{"--bogus", "figure/figure.3ds"},
       "brix-convert: The following argument was not expected: --bogus (see brix-convert --help)\n"},
      {{"-o"}, ""},
      {{"-j", "0", "figure/figure.3ds"},
       "brix-convert: --jobs: '0' is not a whole number of at least 1 (see brix-convert --help)\n"},
      {{"--jobs=many", "figure/figure.3ds"},
       "brix-convert: --jobs: 'many' is not a whole number of at least 1 (see brix-convert --help)\n"},
      {{"--joints", "missing.txt", "figure/figure.3ds"},
       "brix-convert: cannot read the joint descriptions 'missing.txt': " + NotFoundText() + "\n"},
      {{"--joints", "adir", "--uni", "figure/figure.3ds"},
       "brix-convert: cannot read the joint descriptions 'adir': " + IsDirectoryText() + "\n"},
      {{"--joints", pipe, "--uni", "figure/figure.3ds"},
       "brix-convert: cannot read the joint descriptions '" + pipe + "': it is not a regular file\n"},
      {{"--srf", "-o", "missing/", "figure/figure.3ds"}, "brix-convert: output directory 'missing/' does not exist\n"},
      // A general import asked to make nothing, with or without joints.
      {{"-o", out, "figure/figure.3ds"}, kNothingToMake},
      {{"--strict", "--joints", "figure/JointInfo.txt", "-p", "fig", "figure/figure.3ds"}, kNothingToMake},
      {{"--list-outputs", "figure/figure.3ds"}, kNothingToMake},
      {{"--muscle", "--output-dir=adir/missing", "face/face.3ds"},
       "brix-convert: output directory 'adir/missing' does not exist\n"},
      {{"--furn", "-o", "figure/figure.3ds", "figure/figure.3ds"},
       "brix-convert: output directory 'figure/figure.3ds' is not a directory\n"},
      // Names from the command line are names: nothing of them leads out of
      // the output directory or into a line of its own.
      {{"--furn", "-o", out, "--prefix", "../", "chair/chair.3ds"}, "brix-convert: the name prefix '../' " + kNameRule},
      {{"--srf", "-o", out, "-p", "a\\b", "figure/figure.3ds"}, "brix-convert: the name prefix 'a\\b' " + kNameRule},
      {{"--muscle", "-o", out, "--prefix=..", "face/face.3ds"}, "brix-convert: the name prefix '..' " + kNameRule},
      {{"--furn", "-o", out, "-p", "x\ny", "chair/chair.3ds"}, "brix-convert: the name prefix 'x\\x0Ay' " + kNameRule},
      {{"--bldg", "-o", out, "--soul", "Soul\x1b[2J", "house/house.3ds"},
       "brix-convert: the soul class 'Soul\\x1B[2J' " + kNameRule},
      {{"--furn", "-o", out, "--soul", "../Soul", "chair/chair.3ds"},
       "brix-convert: the soul class '../Soul' " + kNameRule},
      {{"--srf", "-o", out, "figure/figure.3ds", "fig\x01.3ds"},
       "brix-convert: the input 'fig\\x01.3ds' holds a control character\n"},
      {{"--muscle", "-o", out, "face/face\r.3ds"},
       "brix-convert: the input 'face/face\\x0D.3ds' holds a control character\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
    const ProgramResult result = RunConvert(c.args, scenes.path());
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    if (!c.reason.empty()) {
      EXPECT_EQ(result.err, c.reason);
    }
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("brix-convert: ", 0), 0u) << result.err;
    EXPECT_TRUE(FilesBelow(work.path()).empty());
  }
}

TEST_F(ConvertTest, HelpAndVersion) {
  for (const char* flag : {"--help", "-h"}) {
    const ProgramResult help = RunConvert({"--srf", flag, "--bogus-ignored-after-help"});
    EXPECT_EQ(help.exitStatus, 0) << flag;
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("Usage: brix-convert [OPTIONS] INPUT..."), std::string::npos);
    for (const char* text :
         {"--muscle", "--furn", "--bldg", "--srf", "--uni", "--joints FILE", "-o,--output-dir DIR", "-p,--prefix TEXT",
          "--soul CLASS ", "(default:\n                              SoulFurniture)", "-j,--jobs N ", "(default: 1)",
          "--version", "Exit status:", "  2  usage error"})
      EXPECT_NE(help.out.find(text), std::string::npos) << text;
    // Within 80 columns, and the option column holds options only.
    for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
    EXPECT_EQ(help.out.find("Excludes:"), std::string::npos);
    EXPECT_EQ(help.out.find("Needs:"), std::string::npos);
  }
  // "/?" asks for the help where Windows users type it; elsewhere it is a
  // path like any other.
  const ProgramResult slashQuery = RunConvert({"--furn", "/?"});
#ifdef _WIN32
  EXPECT_EQ(slashQuery.exitStatus, 0);
  EXPECT_NE(slashQuery.out.find("Usage: brix-convert [OPTIONS] INPUT..."), std::string::npos) << slashQuery.out;
#else
  EXPECT_EQ(slashQuery.exitStatus, 1);
  EXPECT_EQ(slashQuery.out.find("Usage: brix-convert"), std::string::npos) << slashQuery.out;
#endif
  // The version first, alone on its line (scripts and help2man read it),
  // then the commit and build, the formats read and the libraries.
  const ProgramResult version = RunConvert({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  const std::regex versionText(
      "brix-convert 1\\.0\n"
      "commit ([0-9a-f]{12}(-modified)?|unknown), [A-Za-z]+ build\n"
      "reads 3DS, glTF 2\\.0, OBJ(, FBX, Collada)?\n"
      "with tinygltf [0-9.]+, tinyobjloader [0-9.]+(, Draco [0-9.]+, meshoptimizer [0-9.]+)?(, assimp [0-9.]+)?\n");
  EXPECT_TRUE(std::regex_match(version.out, versionText)) << version.out;
}

TEST_F(ConvertTest, WritesNoSettings) {
  TempDir home;
  const ProgramResult result = RunConvert({"--srf", "-o", out, "figure/figure.3ds"}, scenes.path(),
                                          {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.File("config")}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(FilesBelow(home.path()).empty());
  EXPECT_FALSE(fs::exists(home.File("config")));
}

TEST_F(ConvertTest, ALogThatCannotBeWrittenFailsTheCommand) {
  const ProgramResult result = RunConvert({"--srf", "-o", out, "figure/figure.3ds"}, scenes.path(), {}, "/dev/full");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "brix-convert: the log could not be written in full\n");
  EXPECT_EQ(Names(FilesBelow(out)), (std::vector<std::string>{"arm_l.SRF", "arm_r.SRF", "body.SRF", "head.SRF"}));
}

TEST_F(ConvertTest, AnInputThatCannotBeReadIsToldWhy) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: its inputs are a FIFO and a file without permissions, with POSIX error texts";
#else
  fs::create_directory(scenes.File("adir"));
  ASSERT_EQ(::mkfifo(scenes.File("pipe.3ds").c_str(), 0600), 0);
  WriteBytes(scenes.File("locked.3ds"), ReadBytes(scenes.File("chair/chair.3ds")));
  fs::permissions(scenes.File("locked.3ds"), fs::perms::none);
  const bool privileged = ::access(scenes.File("locked.3ds").c_str(), R_OK) == 0;
  const struct {
    std::vector<std::string> args;
    std::string log;
    std::string err;
  } cases[] = {
      {{"--srf", "missing.3ds"}, "Reading missing.3ds\n", "brix-convert: 'missing.3ds': " + NotFoundText() + "\n"},
      {{"--furn", "adir"}, "Reading adir\n", "brix-convert: 'adir' is a directory\n"},
      {{"--bldg", "pipe.3ds"}, "Reading pipe.3ds\n", "brix-convert: 'pipe.3ds' is not a regular file\n"},
      {{"--srf", ""}, "Reading \n", "brix-convert: '': " + NotFoundText() + "\n"},
      {{"--srf", "--", "-"}, "Reading -\n", "brix-convert: '-': " + NotFoundText() + "\n"},
      {{"--muscle", "adir"},
       "Processing base mesh adir\n",
       "Brix: 'adir' not found or corrupt\nbrix-convert: 'adir' is a directory\n"},
      {{"--furn", "locked.3ds"},
       "Reading locked.3ds\n",
       privileged ? "" : "brix-convert: 'locked.3ds': Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    if (c.err.empty()) continue;  // run as root: the locked file opens
    std::vector<std::string> args{"-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunConvert(args, scenes.path());
    EXPECT_EQ(r.exitStatus, 1);
    // The run's log is the run's alone.
    EXPECT_EQ(r.out, c.log + ">>Import or creation FAILED!\n");
    EXPECT_EQ(r.err, c.err);
  }
  // A scene that opens but is no scene is the run's own matter.
  WriteBytes(scenes.File("junk.3ds"), "not a scene");
  EXPECT_EQ(RunConvert({"--srf", "-o", out, "junk.3ds"}, scenes.path()).err.find("brix-convert:"), std::string::npos);
#endif
}

// Several inputs: failing and succeeding ones, and two of one base name
// whose parts share names, so that they write the same files.
class SeveralInputsTest : public ConvertTest {
protected:
  SeveralInputsTest() {
    fs::create_directory(scenes.File("a"));
    fs::create_directory(scenes.File("b"));
    WriteBytes(
        scenes.File("a/fig.3ds"),
        SceneBuilder().Mesh(BoxMesh("body", {0, 0, 0}, {1, 2, 3})).Mesh(BoxMesh("leg", {0, 0, 0}, {1, 1, 1})).Build());
    WriteBytes(
        scenes.File("b/fig.3ds"),
        SceneBuilder().Mesh(BoxMesh("body", {0, 0, 0}, {3, 2, 1})).Mesh(BoxMesh("arm", {0, 0, 0}, {1, 4, 1})).Build());
    WriteBytes(scenes.File("broken.3ds"), "not a scene at all");
  }

  const std::vector<std::string> inputs = {"figure/figure.3ds", "a/fig.3ds",       "missing.3ds", "chair/chair.3ds",
                                           "broken.3ds",        "house/house.3ds", "b/fig.3ds",   "face/face.3ds"};
};

TEST_F(SeveralInputsTest, EachInputsLinesTogetherInInputOrderWhateverTheJobs) {
  // Each input on its own, one after the other.
  std::string expectedOut, expectedErr;
  for (const std::string& input : inputs) {
    Files ignored;
    const ProgramResult single = Convert({"--srf", "--uni", "-o", out, input}, ignored);
    expectedOut += single.out;
    expectedErr += single.err;
  }
  for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());

  std::vector<std::string> args = {"--srf", "--uni", "-o", out, "--jobs", "1"};
  args.insert(args.end(), inputs.begin(), inputs.end());
  Files serialFiles;
  const ProgramResult serial = Convert(args, serialFiles);
  EXPECT_EQ(serial.exitStatus, 1);  // the missing and the broken scene
  EXPECT_EQ(serial.out, expectedOut);
  EXPECT_EQ(serial.err, expectedErr);
  // The later of the two fig.3ds wrote fig.UNI and body.SRF last.
  EXPECT_NE(serialFiles["fig.UNI"].find("PART arm"), std::string::npos);
  EXPECT_TRUE(serialFiles.count("leg.SRF"));

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    args[5] = round % 2 ? "4" : "8";
    Files files;
    const ProgramResult parallel = Convert(args, files);
    EXPECT_EQ(parallel.exitStatus, serial.exitStatus);
    EXPECT_EQ(parallel.out, serial.out);
    EXPECT_EQ(parallel.err, serial.err);
    EXPECT_EQ(files, serialFiles);
  }
}

TEST_F(SeveralInputsTest, AllSucceedingGivesZero) {
  Files files;
  const ProgramResult result =
      Convert({"-j", "4", "--srf", "-o", out, "figure/figure.3ds", "a/fig.3ds", "chair/chair.3ds"}, files);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '>'), 6);  // three closing lines
  EXPECT_EQ(result.out.find("Reading figure/figure.3ds\n"), 0u);
}

TEST_F(ConvertTest, StrictFailsARunThatWarnsAndWritesTheSameFiles) {
  WriteBytes(scenes.File("copies.3ds"), SceneBuilder()
                                            .Mesh(BoxMesh("BBOX", {0, 0, 0}, {10, 10, 10}))
                                            .Mesh(BoxMesh("1seat", {0, 0, 0}, {10, 10, 2}))
                                            .Mesh(BoxMesh("BBOX.001", {0, 0, 0}, {20, 20, 20}))
                                            .Build());
  WriteBytes(scenes.File("cube.3ds"), SceneBuilder()
                                          .Mesh(BoxMesh("body", {0, 0, 0}, {2, 2, 6}))
                                          .Mesh(BoxMesh("arm", {2, 0, 4}, {5, 1, 5}))
                                          .Mesh(BoxMesh("Cube", {-1, -1, -1}, {1, 1, 1}))
                                          .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
                                          .Node({chunk::kObjectNode, "arm", 0, 1, ""})
                                          .Build());
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> warnings;  // none: the examples, which warn of nothing
  } cases[] = {
      {{"--furn", "copies.3ds"},
       {"Mesh 'BBOX.001' looks like a modeller's copy of 'BBOX'", "Mesh 'BBOX.001' has no role; left out"}},
      {{"--srf", "--uni", "cube.3ds"}, {"Mesh 'Cube' is a part without a joint"}},
      {{"--srf", "--uni", "--joints", "figure/JointInfo.txt", "figure/figure.3ds"}, {}},
      {{"--furn", "chair/chair.3ds"}, {}},
      {{"--furn", "chair/chair.gltf"}, {}},
      {{"--bldg", "house/house.3ds"}, {}},
      {{"--muscle", "face/face.3ds"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Files lenientFiles;
    const ProgramResult lenient = Convert(args, lenientFiles);
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    args.insert(args.begin(), "--strict");
    Files strictFiles;
    const ProgramResult strict = Convert(args, strictFiles);
    for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());

    EXPECT_EQ(lenient.exitStatus, 0);
    EXPECT_EQ(strict.exitStatus, c.warnings.empty() ? 0 : 1);
    EXPECT_EQ(strictFiles, lenientFiles);
    EXPECT_FALSE(lenientFiles.empty());
    EXPECT_EQ(strict.err, lenient.err);
    // The same log but for its closing line.
    const std::string success = ">>Import & creation successful\n";
    ASSERT_GE(lenient.out.size(), success.size());
    const std::string body = lenient.out.substr(0, lenient.out.size() - success.size());
    EXPECT_EQ(lenient.out, body + success);
    EXPECT_EQ(strict.out, body + (c.warnings.empty() ? success : ">>Import or creation FAILED!\n"));
    std::string warned;
    for (const std::string& line : c.warnings) warned += line + "\n";
    std::string found;
    for (const char* kind : {"' is a part without a joint\n", "' looks like a modeller's copy of '", "' has no role",
                             "' moves no vertex", "' is named like a backup"})
      for (std::size_t at = body.find(kind); at != std::string::npos; at = body.find(kind, at + 1)) {
        const std::size_t start = body.rfind('\n', at) + 1;
        found += body.substr(start, body.find('\n', at) + 1 - start);
      }
    EXPECT_EQ(found, warned);
  }
}

}  // namespace
}  // namespace brix
