// The traps a run goes past with a warning line: a part no joint names in a
// figure, a mesh of no role, a name like a modeller's copy of a role name.
// A strict run writes the same files and the same log, and fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;

enum class RunKind { General, Furniture, Building };

struct TrapCase {
  const char* name;
  RunKind kind;
  std::function<SceneBuilder()> scene;
  std::vector<std::string> warnings;  // the warning lines, in order; none: the run is clean
};

SceneBuilder Figure(bool withCube) {
  SceneBuilder b;
  b.Mesh(BoxMesh("body", {-1, -2, 0}, {1, 2, 6})).Mesh(BoxMesh("arm", {1, -0.5f, 4}, {4, 0.5f, 5}));
  if (withCube) b.Mesh(BoxMesh("Cube", {-1, -1, -1}, {1, 1, 1}));
  b.Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""}).Node({chunk::kObjectNode, "arm", 0, 1, ""});
  return b;
}

SceneBuilder Meshes(const std::vector<std::string>& names) {
  SceneBuilder b;
  float at = 0;
  for (const std::string& name : names) {
    // A building's sides are quads; every other mesh a box.
    if (name[0] == 'E' || name[0] == 'e')
      b.Mesh(QuadMesh(name, {Vector3{at, 0, 0}, Vector3{at + 10, 0, 0}, Vector3{at + 10, 10, 0}, Vector3{at, 10, 0}}));
    else b.Mesh(BoxMesh(name, {at, 0, 0}, {at + 10, 10, 10}));
    at += 20;
  }
  return b;
}

const TrapCase kCases[] = {
    {"FigureWithoutCube", RunKind::General, [] { return Figure(false); }, {}},
    {"DefaultCubeInAFigure", RunKind::General, [] { return Figure(true); }, {"Mesh 'Cube' is a part without a joint"}},
    // Without a joint the scene is no figure: its parts are not joined to anything.
    {"PartsWithoutAnyJoint",
     RunKind::General,
     [] {
       return Meshes({"body", "Cube"});
     },
     {}},
    {"FurnitureClean",
     RunKind::Furniture,
     [] {
       return Meshes({"BBOX", "1seat", "SIT_F", "_note", "2back.001"});
     },
     {}},
    {"CopiedBoxAndSeat",
     RunKind::Furniture,
     [] {
       return Meshes({"BBOX", "BBOX.001", "1seat", "SIT_F.001"});
     },
     {"Mesh 'BBOX.001' looks like a modeller's copy of 'BBOX'",
      "Mesh 'SIT_F.001' looks like a modeller's copy of 'SIT_F'", "Mesh 'BBOX.001' has no role; left out"}},
    {"CopyEndingsThatAreNoCopy",
     RunKind::Furniture,
     [] {
       return Meshes({"bbox", "BBOX.01", "BBOX.0001", "BBOX_001", "1leg.002"});
     },
     {"Mesh 'BBOX.01' has no role; left out", "Mesh 'BBOX.0001' has no role; left out",
      "Mesh 'BBOX_001' has no role; left out"}},
    {"FurnitureCube",
     RunKind::Furniture,
     [] {
       return Meshes({"BBOX", "Cube"});
     },
     {"Mesh 'Cube' has no role; left out"}},
    {"BuildingClean",
     RunKind::Building,
     [] {
       return Meshes({"E1", "O1_chair"});
     },
     {}},
    {"BuildingCubeAndCopies",
     RunKind::Building,
     [] {
       return Meshes({"E1", "Cube", "e1.001", "O1_chair.003", "Ochair"});
     },
     {"Mesh 'Cube' has no role; left out", "Mesh 'e1.001' looks like a modeller's copy of 'e1'",
      "Mesh 'O1_chair.003' looks like a modeller's copy of 'O1_chair'",
      "Object mesh 'Ochair' has no '_' before the object's name; skipped"}},
};

// What one run gave: its status, its log, and every output file's bytes.
struct Outcome {
  Status status = S_OK;
  std::string log;
  std::map<std::string, std::string> files;
};

// In the same folders each time, so that the logs name the same paths; the
// output files are taken away after each run.
Outcome RunCase(const TrapCase& c, bool strict, const TempDir& dir, const TempDir& out) {
  const std::string input = dir.File("scene.3ds");
  WriteBytes(input, c.scene().Build());
  RecordingHost host;
  RunContext run(host);
  run.strict = strict;
  Outcome outcome;
  switch (c.kind) {
    case RunKind::General:
      outcome.status = RunGeneralImport(run, input, std::nullopt, out.path(), true, true, nullptr);
      break;
    case RunKind::Furniture:
      outcome.status = RunFurniture(run, input, std::nullopt, out.path(), "SoulFurniture");
      break;
    case RunKind::Building: outcome.status = RunBuilding(run, input, std::nullopt, out.path(), "SoulHouse"); break;
  }
  outcome.log = host.log;
  for (const std::string& name : DirectoryEntries(out.path())) {
    outcome.files[name] = ReadBytes(out.File(name));
    std::filesystem::remove(out.File(name));
  }
  EXPECT_TRUE(host.messages.empty()) << c.name;
  return outcome;
}

// The lines of a log that are warnings of the case, in log order.
std::vector<std::string> LinesAmong(const std::string& log, const std::vector<std::string>& known) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", start)) {
    const std::string line = log.substr(start, end - start);
    for (const std::string& k : known)
      if (line == k) found.push_back(line);
    start = end + 2;
  }
  return found;
}

TEST(TrapWarningsTest, EachTrapIsOneLineAndAStrictRunFailsWithTheSameFiles) {
  for (const TrapCase& c : kCases) {
    TempDir dir;
    TempDir out;
    const Outcome lenient = RunCase(c, false, dir, out);
    const Outcome strict = RunCase(c, true, dir, out);
    EXPECT_EQ(lenient.status, S_OK) << c.name;
    EXPECT_EQ(strict.status, c.warnings.empty() ? S_OK : E_FAIL) << c.name;
    EXPECT_EQ(LinesAmong(lenient.log, c.warnings), c.warnings) << c.name;
    EXPECT_EQ(strict.log, lenient.log) << c.name;
    EXPECT_EQ(strict.files, lenient.files) << c.name;
    EXPECT_FALSE(lenient.files.empty()) << c.name;
    // No other line of those kinds: each is in the log as often as the case has it.
    for (const char* kind : {"' is a part without a joint", "' looks like a modeller's copy of '", "' has no role"}) {
      std::size_t inLog = 0;
      for (std::size_t at = lenient.log.find(kind); at != std::string::npos; at = lenient.log.find(kind, at + 1))
        ++inLog;
      const auto expected = std::count_if(c.warnings.begin(), c.warnings.end(),
                                          [&](const std::string& w) { return w.find(kind) != std::string::npos; });
      EXPECT_EQ(inLog, std::size_t(expected)) << c.name << ": " << kind;
    }
  }
}

}  // namespace
}  // namespace brix
