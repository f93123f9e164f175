// Writes the example scenes into a directory (examples/ by default):
//   brix_make_examples [DIRECTORY]
#include <cstdio>

#include "examples/example_scenes.h"

int main(int argc, char** argv) {
  const char* directory = argc > 1 ? argv[1] : "examples";
  if (!brix::examples::WriteExampleFiles(directory)) {
    std::fprintf(stderr, "brix_make_examples: cannot write the examples into '%s'\n", directory);
    return 1;
  }
  return 0;
}
