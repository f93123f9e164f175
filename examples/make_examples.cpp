// Writes the example scenes into a directory (examples/ by default):
//   brix_make_examples [DIRECTORY]
// or, with --describe, each example scene's data as PATH.json below the
// directory, for building the scenes in another modelling tool:
//   brix_make_examples --describe DIRECTORY
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "examples/example_scenes.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--describe") == 0) {
    for (const brix::examples::ExampleScene& example : brix::examples::ExampleScenes()) {
      const std::filesystem::path path = std::filesystem::path(argv[2]) / (example.path + ".json");
      std::error_code ignored;
      std::filesystem::create_directories(path.parent_path(), ignored);
      try {
        brix::test::WriteBytes(path.string(), example.scene.Describe());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "brix_make_examples: %s\n", e.what());
        return 1;
      }
    }
    return 0;
  }
  const char* directory = argc > 1 ? argv[1] : "examples";
  if (!brix::examples::WriteExampleFiles(directory)) {
    std::fprintf(stderr, "brix_make_examples: cannot write the examples into '%s'\n", directory);
    return 1;
  }
  return 0;
}
