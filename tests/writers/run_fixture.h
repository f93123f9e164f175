// What the furniture and building run tests share: a scene written to an
// input folder, an output folder of its own, and a recording host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_host.h"
#include "tests/support/output_checks.h"
#include "tests/support/scene_builder.h"

namespace brix::test {

class RunFixture : public ::testing::Test {
protected:
  // Writes the scene as dir/fileName and returns its path (also in input).
  const std::string& WriteInput(const SceneBuilder& scene, const std::string& fileName) {
    input = dir.File(fileName);
    WriteBytes(input, scene.Build());
    return input;
  }
  // The names in the output directory, to see that nothing else was left.
  std::vector<std::string> OutputNames() const { return DirectoryEntries(out.path()); }

  TempDir dir;
  TempDir out;
  std::string input;
  RecordingHost host;
  RunContext run{host};
};

}  // namespace brix::test
