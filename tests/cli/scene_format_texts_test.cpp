// The texts that name the scene formats of the build, from the one table:
// brix-convert's help names every format it reads and none it does not.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_options.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/scene_format_texts.h"
#include "scene/scene_formats.h"

namespace brix::cli {
namespace {

std::string Help() {
  std::vector<const char*> argv{"brix-convert", "--help"};
  std::ostringstream out, err;
  EXPECT_EQ(ParseCommandLine(2, argv.data(), out, err).exitStatus, kExitSuccess);
  EXPECT_EQ(err.str(), "");
  return out.str();
}

TEST(SceneFormatTextsTest, HelpNamesTheFormatsOfTheBuild) {
  const std::string help = Help();
  const bool assimp = AssimpScenesRead();
  const std::string description =
      assimp ? "Converts scenes (3D Studio .3ds, glTF 2.0 .gltf/.glb, Wavefront .obj, FBX .fbx, Collada .dae)\n"
             : "Converts scenes (3D Studio .3ds, glTF 2.0 .gltf/.glb, Wavefront .obj)\n";
  EXPECT_EQ(help.rfind(description + "into the engine's asset files, as the dialog's \"Create!\" does, without a "
                                     "window. Writes no settings.\n",
                       0),
            0u)
      << help;
  const std::string input = assimp ? "The scenes to convert (.3ds, .gltf, .glb, .obj, .fbx, .dae), each on its own\n"
                                   : "The scenes to convert (.3ds, .gltf, .glb, .obj), each on its own\n";
  EXPECT_NE(help.find("  INPUT FILE ... REQUIRED     " + input), std::string::npos) << help;

  // Whatever the table holds: each format the build reads is described
  // with its extensions, and one it does not read has none of them named.
  for (const SceneFormatRow& row : SceneFormatTable()) {
    const std::vector<std::string_view> extensions = RowExtensions(row);
    if (row.read) {
      EXPECT_NE(help.find(std::string(row.longName) + " " + std::string(extensions.front())), std::string::npos)
          << row.longName;
    } else {
      for (std::string_view extension : extensions) EXPECT_EQ(help.find(extension), std::string::npos) << extension;
    }
  }
}

// The names the scene reader's refusal lists the formats by.
TEST(SceneFormatTextsTest, NamesOfTheFormatsRead) {
  EXPECT_EQ(SceneFormatNames(), AssimpScenesRead() ? "3DS, glTF 2.0, OBJ, FBX, Collada" : "3DS, glTF 2.0, OBJ");
}

}  // namespace
}  // namespace brix::cli
