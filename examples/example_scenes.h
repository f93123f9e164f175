// The example scenes of the quick start, one for each kind of run, made by
// the fixture builder. examples/ holds what this makes; a test checks that
// it still does.
#pragma once

#include <string>
#include <vector>

namespace brix::examples {

struct ExampleFile {
  std::string path;   // relative to examples/
  std::string bytes;
};

std::vector<ExampleFile> ExampleFiles();

// Writes every example file below directory. False when one cannot be written.
bool WriteExampleFiles(const std::string& directory);

}  // namespace brix::examples
