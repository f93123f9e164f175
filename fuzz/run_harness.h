// What every run target does around its run: the input becomes a scene in
// the sandbox, the run writes into the sandbox's output directory with a
// recording host, and afterwards
// - nothing was written outside the output directory, no temporary file is
//   left and the text outputs hold only whole lines;
// - no text output holds a scene name with a line break in it;
// - the heap stayed within a bound that grows with the input;
// - the wait cursor is off again;
// - the same run on the reference scene gives what it gave at first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/reference_scene.h"
#include "fuzz/sandbox.h"

namespace brix::fuzz {

// Every text of a scene that a run may write: mesh names, their material
// names and texture map names, node and parent names.
std::vector<std::string> SceneTexts(const std::string& path);

// A bit of the scene file's size, which the targets use to pick among the
// forms of a run's arguments (a prefix or none, a soul class or none).
bool PickedBit(const std::string& scenePath, int bit);

// Writes the input files of a run and gives the scene path to run on.
using PrepareInput = std::function<std::string(Sandbox& sandbox, std::string_view bytes)>;

// The scene as "scene.3ds".
std::string WriteScene(Sandbox& sandbox, std::string_view bytes);

// The whole of a run target's LLVMFuzzerTestOneInput: one sandbox and one
// reference run for the process (a target binary fuzzes one run), then the
// run on the input with the checks above. Returns 0.
int FuzzRunTarget(const std::uint8_t* data, std::size_t size, const RunOnScene& run,
                  const PrepareInput& prepare = WriteScene);

}  // namespace brix::fuzz
