// The libraries this build reads scenes with, and their versions, for the
// programs' --version.
#pragma once

#include <string>
#include <vector>

namespace brix {

struct ReaderLibrary {
  std::string name;     // "assimp"
  std::string version;  // "5.2.5"
};

// In the order: tinygltf, tinyobjloader, then what this build has of Draco,
// meshoptimizer and assimp.
std::vector<ReaderLibrary> ReaderLibraries();

}  // namespace brix
