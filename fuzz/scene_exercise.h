// The scene targets' common work: OpenScene on a file, then every scene
// operation on what it opened as the runs use them, and the mesh steps on
// every mesh it gives, failing on any broken promise of the interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/recording_host.h"
#include "fuzz/sandbox.h"

namespace brix::fuzz {

void ExerciseScene(const std::string& path, RecordingHost& host);

// The part of an input before marker; the part after it, when the input
// holds the marker, is written into the sandbox as the file companion.
std::string_view WithCompanion(Sandbox& sandbox, std::string_view bytes, std::string_view marker,
                               const std::string& companion);

// One input of a scene target: prepare writes it into the sandbox and
// returns the scene's path; the scene is exercised within a heap bound of
// heapFactor times the input's size and heapSlack bytes, and the reference
// scene must read as before.
using PrepareScene = std::string (*)(Sandbox& sandbox, std::string_view bytes);
int FuzzSceneTarget(const std::uint8_t* data, std::size_t size, PrepareScene prepare, std::size_t heapFactor,
                    std::size_t heapSlack = std::size_t(4) << 20);

}  // namespace brix::fuzz
