// The fixture of the scene tests: scenes written into a temporary directory
// and opened from there, with a host that records the log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/recording_host.h"
#include "scene/scene.h"
#include "tests/support/scene_builder.h"
#include "tests/support/scene_calls.h"

namespace brix::test {

class SceneTest : public ::testing::Test {
protected:
  std::string Write(const std::string& bytes, const std::string& name = "scene.3ds") {
    std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  OpenResult Open(const std::string& bytes) { return OpenAsRun(run, Write(bytes), scene); }

  TempDir dir;
  RecordingHost host;
  RunContext run{host};
  ScenePtr scene;
};

}  // namespace brix::test
