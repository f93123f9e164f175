// A sound scene made by the test fixture builder. Each target reads it, or
// converts it, before its first input and again after every input: it must
// give the same every time, so no input leaves state behind that changes a
// later run.
#pragma once

#include <functional>
#include <string>

#include "common/status.h"
#include "fuzz/sandbox.h"
#include "tests/support/scene_builder.h"

namespace brix::fuzz {

std::string ReferenceSceneBytes();
// The fixture builder's scene behind ReferenceSceneBytes, for its other forms.
test::SceneBuilder ReferenceSceneBuilder();

// Everything the scene operations give for the scene at path, as one text.
std::string SceneFingerprint(const std::string& path);

class ReferenceScene {
public:
  explicit ReferenceScene(Sandbox& sandbox);
  void Check() const;  // fails unless the scene reads as it did at first

private:
  std::string path_;
  std::string fingerprint_;
};

// A run over the reference scene: given the scene's path and the output
// directory.
using RunOnScene =
    std::function<Status(const RunContext& run, const std::string& scenePath, const std::string& outputDir)>;

class ReferenceRun {
public:
  ReferenceRun(Sandbox& sandbox, RunOnScene run);
  // Fails unless the run gives the same status, messages and output files
  // as at first. Leaves the output directory empty.
  void Check();

private:
  std::string Fingerprint();
  Sandbox& sandbox_;
  RunOnScene run_;
  std::string path_;
  std::string fingerprint_;
};

}  // namespace brix::fuzz
