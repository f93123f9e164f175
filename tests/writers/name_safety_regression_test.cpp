// Names taken from a scene never steer a path or break a line of a text
// file, in the general import, the furniture and the building run (Muscle
// Mode writes no scene name: tests/muscle/name_safety_regression_test.cpp):
// a mesh, object or seat name that holds a path separator or a control
// character, or is "." or "..", and a texture map name that holds a control
// character, is refused with a message and a negative status, and everything the run writes is exactly
// what it writes for the same scene without the refused mesh or material.
// The output directory lies three folders deep in the test's tree, so that a
// name climbing out of it with "../" would leave a file the test finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "writers/building_run.h"
#include "writers/furniture_run.h"
#include "writers/general_import.h"

namespace brix {
namespace {

using namespace test;
namespace fs = std::filesystem;

enum class Run { General, Furniture, Building };

Status Convert(const RunContext& run, Run kind, const std::string& input, const std::string& outputDir) {
  switch (kind) {
    case Run::General: return RunGeneralImport(run, input, std::nullopt, outputDir, true, true, nullptr);
    case Run::Furniture: return RunFurniture(run, input, std::nullopt, outputDir, "CChair");
    case Run::Building: return RunBuilding(run, input, std::nullopt, outputDir, "CHouse");
  }
  return E_FAIL;
}

// Every name that must not reach a path or a line.
const std::vector<std::string> kUnsafe = {"..", ".", "../escape", "a/b", "a\\b", "a\rb", "a\nb", "a\r\nPART b", "\x01"};
// What follows a role's leading characters ("1" for a furniture part):
// whole names such as "." are then no longer unsafe.
const std::vector<std::string> kUnsafeTails = {"/x", "\\x", "/../escape", "\rx", "\nx", "\r\n_2:\tSCALE 1 1 1"};

MeshSpec Quad(const std::string& name, float z) {
  return QuadMesh(name, {{{0, 0, z}, {10, 0, z}, {10, 0, z + 10}, {0, 0, z + 10}}});
}

// One way of using a scene name: the run, and the scene with the name in
// that role, or the same scene without it.
struct Role {
  const char* what;
  Run run;
  std::function<std::string(const std::optional<std::string>& name)> scene;
  std::vector<std::string> names;
};

std::vector<std::string> Prefixed(const std::string& head, const std::vector<std::string>& tails) {
  std::vector<std::string> names;
  for (const std::string& tail : tails) names.push_back(head + tail);
  return names;
}

std::vector<Role> Roles() {
  return {
      {"general import part", Run::General,
       [](const std::optional<std::string>& name) {
         SceneBuilder b;
         b.Mesh(BoxMesh("body", {0, 0, 0}, {2, 2, 2})).Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""});
         if (name) {
           b.Mesh(BoxMesh(*name, {2, 0, 0}, {3, 1, 1}))
               .Mesh(TriangleMesh("_" + *name, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}))
               .Node({chunk::kObjectNode, *name, 0, 1, ""});
         }
         return b.Build();
       },
       kUnsafe},
      {"furniture part", Run::Furniture,
       [](const std::optional<std::string>& name) {
         SceneBuilder b;
         b.Mesh(BoxMesh("BBOX", {0, 0, 0}, {100, 100, 100})).Mesh(BoxMesh("1top", {0, 0, 90}, {100, 100, 100}));
         if (name) b.Mesh(BoxMesh(*name, {0, 0, 0}, {10, 10, 90}));
         return b.Build();
       },
       Prefixed("1", kUnsafeTails)},
      {"furniture seat", Run::Furniture,
       [](const std::optional<std::string>& name) {
         SceneBuilder b;
         b.Mesh(BoxMesh("1top", {0, 0, 90}, {100, 100, 100}));
         if (name) b.Mesh(BoxMesh(*name, {10, 10, 40}, {90, 60, 45}));
         return b.Build();
       },
       Prefixed("SIT_", kUnsafeTails)},
      {"furniture texture map",
       Run::Furniture,
       [](const std::optional<std::string>& name) {
         MeshSpec top = BoxMesh("1top", {0, 0, 90}, {100, 100, 100});
         top.groups = {{"oak", {0, 1}}};
         SceneBuilder b;
         b.Mesh(top);
         if (name) b.Material({"oak", std::array<std::uint8_t, 3>{1, 2, 3}, {}, *name});
         return b.Build();
       },
       // Only quoted in the PAINT line, never a path: only line breaks and
       // other control characters are refused.
       {"a\rb", "a\nb", "a\r\nPART b", "\x01", "maps\\\x7f"}},
      {"building side", Run::Building,
       [](const std::optional<std::string>& name) {
         SceneBuilder b;
         b.Mesh(Quad("I2", 0));
         if (name) b.Mesh(Quad(*name, 20));
         return b.Build();
       },
       [] {
         std::vector<std::string> names = Prefixed("E1", kUnsafeTails);
         for (const std::string& n : Prefixed("I1", kUnsafeTails)) names.push_back(n);
         return names;
       }()},
      {"building object", Run::Building,
       [](const std::optional<std::string>& name) {
         SceneBuilder b;
         b.Mesh(Quad("I3", 0)).Mesh(BoxMesh("O_lamp", {0, 4, 1}, {2, 6, 3}));
         if (name) b.Mesh(BoxMesh(*name, {0, 0, 0}, {1, 1, 1}));
         return b.Build();
       },
       [] {
         std::vector<std::string> names = Prefixed("O_", kUnsafe);
         for (const std::string& n : Prefixed("O3_", kUnsafe)) names.push_back(n);
         return names;
       }()},
  };
}

std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadBytes(entry.path().generic_string());
  return files;
}

// Shown in failure messages: control characters as escapes.
std::string Shown(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

TEST(NameSafetyRegressionTest, TextureMapNamesMayNameFolders) {
  for (const std::string& map : {std::string("maps\\oak.bmp"), std::string("../maps/oak.bmp"), std::string("..")}) {
    SCOPED_TRACE(map);
    MeshSpec top = BoxMesh("1top", {0, 0, 90}, {100, 100, 100});
    top.groups = {{"oak", {0, 1}}};
    TempDir dir;
    WriteBytes(dir.File("chair.3ds"),
               SceneBuilder().Mesh(top).Material({"oak", std::array<std::uint8_t, 3>{1, 2, 3}, {}, map}).Build());
    RecordingHost host;
    RunContext run(host);
    EXPECT_EQ(Convert(run, Run::Furniture, dir.File("chair.3ds"), dir.path()), S_OK);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_NE(ReadBytes(dir.File("chair.Furn")).find("\tPAINT " + map + "\r\n"), std::string::npos);
  }
}

TEST(NameSafetyRegressionTest, UnsafeSceneNamesChangeNoPathAndNoLineInAnyRun) {
  for (const Role& role : Roles()) {
    for (const std::string& name : role.names) {
      SCOPED_TRACE(std::string(role.what) + " '" + Shown(name) + "'");
      TempDir root;
      fs::create_directories(root.File("in"));
      fs::create_directories(root.File("clean"));
      const std::string out = root.File("a/b/c/out/");
      const std::string cleanOut = root.File("a/b/c/clean-out/");
      fs::create_directories(out);
      fs::create_directories(cleanOut);
      const std::string input = root.File("in/figure.3ds");
      const std::string cleanInput = root.File("clean/figure.3ds");
      WriteBytes(input, role.scene(name));
      WriteBytes(cleanInput, role.scene(std::nullopt));

      RecordingHost cleanHost;
      Status cleanStatus;
      {
        RunContext run(cleanHost);
        cleanStatus = Convert(run, role.run, cleanInput, cleanOut);
      }
      ASSERT_EQ(cleanStatus, S_OK);
      ASSERT_TRUE(cleanHost.messages.empty());

      RecordingHost host;
      Status status;
      {
        RunContext run(host);
        status = Convert(run, role.run, input, out);
      }
      EXPECT_TRUE(Failed(status));
      ASSERT_FALSE(host.messages.empty());
      EXPECT_EQ(host.messages[0].caption, "Unusable name");
      EXPECT_EQ(host.waitDepth, 0);

      // The tree holds the two inputs, the two output folders and their
      // files, nothing more.
      for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
        const std::string path = entry.path().generic_string();
        if (entry.is_directory()) continue;
        const std::string folder = entry.path().parent_path().generic_string() + "/";
        EXPECT_TRUE(path == input || path == cleanInput || folder == out || folder == cleanOut)
            << "written outside the output directory: " << Shown(path);
      }
      EXPECT_EQ(Files(out), Files(cleanOut));
    }
  }
}

}  // namespace
}  // namespace brix
