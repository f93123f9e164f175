// The example scenes of the quick start, one for each kind of run, made by
// the fixture builder. examples/ holds what this makes; a test checks that
// it still does.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scene_builder.h"

namespace brix::examples {

struct ExampleFile {
  std::string path;  // relative to examples/
  std::string bytes;
};

// One example scene: its path relative to examples/ without extension, and
// the builder that makes it in every form.
struct ExampleScene {
  std::string path;
  test::SceneBuilder scene;
};

std::vector<ExampleScene> ExampleScenes();

// What examples/ holds: every example scene as .3ds, the chair also as
// .gltf with its .bin, and the figure's joint descriptions.
std::vector<ExampleFile> ExampleFiles();

// Writes every example file below directory. False when one cannot be written.
bool WriteExampleFiles(const std::string& directory);

}  // namespace brix::examples
