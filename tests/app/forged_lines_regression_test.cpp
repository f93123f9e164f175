// A name from a scene, a pose file or the directory tree can hold line
// breaks. Shown raw, a mesh named "P1", LF, ">>Import & creation successful"
// would put a forged closing line into the log, which scripts and authors
// read as the outcome. Every log line and message box shows such a name with
// its control characters escaped: each failing run below logs one ">>" line,
// its failure line, last, and no box gains a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "tests/support/platform_skips.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

const std::string kForged = "\n>>Import & creation successful\r\nX";

bool HasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

struct Case {
  const char* what;
  std::function<void(const TempDir& dir, ConversionRequest& request)> setUp;
  std::vector<std::string> expectedTexts;  // every box's text, in order
  bool logQuotesTheName = true;
};

std::vector<Case> Cases() {
  // Face 0 uses vertex 3 of 3: a malformed mesh that stops the run.
  MeshSpec malformed = TriangleMesh("P1" + kForged, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  malformed.faces = {{0, 1, 3}};
  return {
      {"general import, malformed mesh",
       [malformed](const TempDir& dir, ConversionRequest& r) {
         WriteBytes(dir.File("in.3ds"), SceneBuilder().Mesh(malformed).Build());
         r.genSrf = r.genTemplate = true;
       },
       {}},
      {"general import, unusable part name",
       [](const TempDir& dir, ConversionRequest& r) {
         WriteBytes(dir.File("in.3ds"), SceneBuilder().Mesh(BoxMesh("b" + kForged, {0, 0, 0}, {1, 1, 1})).Build());
         r.genSrf = true;
       },
       {"The mesh name 'b\\x0A>>Import & creation successful\\x0D\\x0AX' cannot be used in a file name; the mesh "
        "is left out."},
       false},
      {"furniture, mesh of no role, a replaced seat and a flat box",
       [](const TempDir& dir, ConversionRequest& r) {
         WriteBytes(dir.File("in.3ds"), SceneBuilder()
                                            .Mesh(BoxMesh("x" + kForged, {0, 0, 0}, {1, 1, 1}))
                                            .Mesh(BoxMesh("SIT" + kForged, {0, 0, 0}, {1, 1, 1}))
                                            .Mesh(BoxMesh("SIT_F", {0, 0, 0}, {1, 1, 1}))
                                            .Mesh(BoxMesh("BBOX", {0, 0, 0}, {1, 1, 0}))
                                            .Build());
         r.genFurn = true;
       },
       {"The mesh name 'SIT\\x0A>>Import & creation successful\\x0D\\x0AX' cannot be used in a file name; the mesh "
        "is left out.",
        "The box mesh 'BBOX' is flat: its extent on an axis is below 0.001"}},
      {"building, side without four vertices and an unusable side name",
       [](const TempDir& dir, ConversionRequest& r) {
         WriteBytes(dir.File("in.3ds"),
                    SceneBuilder()
                        .Mesh(TriangleMesh("P1" + kForged, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}))
                        .Mesh(QuadMesh("E1" + kForged, {{{0, 0, 0}, {9, 0, 0}, {9, 0, 9}, {0, 0, 9}}}))
                        .Build());
         r.genBldg = true;
       },
       {"Wrong number of vertices",
        "The mesh name 'E1\\x0A>>Import & creation successful\\x0D\\x0AX' cannot be used in a file name; the mesh "
        "is left out."}},
      {"muscle mode, corrupt pose and missing base",
       [](const TempDir& dir, ConversionRequest& r) {
         WriteBytes(dir.File("pose" + kForged + ".3ds"), "no scene");
         r.inputPath = dir.File("base" + kForged + ".3ds");
         r.muscleMode = true;
         r.namePrefix = "face";
       },
       {"'" + std::string() + "BASEPATH' not found or corrupt"}},
  };
}

TEST(ForgedLinesRegressionTest, NamesWithLineBreaksAddNoLineToTheLogOrABox) {
  BRIX_SKIP_ON_WINDOWS("file names cannot hold line breaks");
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir.File("out"));
    ConversionRequest request;
    request.inputPath = dir.File("in.3ds");
    request.outputDir = dir.File("out/");
    request.soulClass = "SoulFurniture";
    c.setUp(dir, request);

    RecordingHost host;
    Status status;
    {
      RunContext run(host);
      status = DispatchRun(run, request, nullptr);
    }
    EXPECT_LT(status, 0);

    // Every line ends in CR LF and holds no other control character; the
    // closing line alone begins with ">>".
    ASSERT_GE(host.log.size(), 2u);
    ASSERT_EQ(host.log.substr(host.log.size() - 2), "\r\n");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < host.log.size();) {
      const std::size_t end = host.log.find("\r\n", at);
      lines.push_back(host.log.substr(at, end - at));
      at = end + 2;
    }
    for (const std::string& line : lines) EXPECT_FALSE(HasControlCharacter(line)) << line;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_NE(lines[i].rfind(">>", 0), 0u) << lines[i];
    EXPECT_EQ(lines.back(), ">>Import or creation FAILED!");
    if (c.logQuotesTheName) {
      EXPECT_NE(host.log.find("\\x0A>>Import & creation successful\\x0D\\x0AX"), std::string::npos) << host.log;
    }

    ASSERT_EQ(host.messages.size(), c.expectedTexts.size());
    for (std::size_t i = 0; i < host.messages.size(); ++i) {
      const RecordedMessage& m = host.messages[i];
      EXPECT_FALSE(HasControlCharacter(m.caption)) << m.caption;
      EXPECT_FALSE(HasControlCharacter(m.text)) << m.text;
      std::string expected = c.expectedTexts[i];
      if (const std::size_t at = expected.find("BASEPATH"); at != std::string::npos)
        expected.replace(at, 8, dir.File("base\\x0A>>Import & creation successful\\x0D\\x0AX.3ds"));
      EXPECT_EQ(m.text, expected);
    }
  }
}

}  // namespace
}  // namespace brix
