/*
 * Builds the list of library names and versions that a caller can print. The two header-only
 * readers are put in unconditionally and the optional ones are appended under the build's
 * switches, so the order of the statements is the order of the list.
 */
#include "scene/reader_libraries.h"

#if BRIX_READS_COMPRESSED_GLTF
#include <draco/core/draco_version.h>
#include <meshoptimizer.h>
#endif
#if BRIX_READS_ASSIMP
#include <assimp/version.h>
#endif

// The header-only readers say their version only in a comment: the build
// reads it from there.
#ifndef BRIX_TINYGLTF_VERSION
#define BRIX_TINYGLTF_VERSION "unknown"
#endif
#ifndef BRIX_TINYOBJLOADER_VERSION
#define BRIX_TINYOBJLOADER_VERSION "unknown"
#endif

namespace brix {

std::vector<ReaderLibrary> ReaderLibraries() {
  std::vector<ReaderLibrary> libraries{{"tinygltf", BRIX_TINYGLTF_VERSION},
                                       {"tinyobjloader", BRIX_TINYOBJLOADER_VERSION}};
#if BRIX_READS_COMPRESSED_GLTF
  libraries.push_back({"Draco", draco::kDracoVersion});
  // The macro is one number, thousands for the major part and tens for the minor: 220 gives 220 /
  // 1000 = 0 and 220 % 1000 / 10 = 22, so "0.22".
  libraries.push_back({"meshoptimizer", std::to_string(MESHOPTIMIZER_VERSION / 1000) + "." +
                                            std::to_string(MESHOPTIMIZER_VERSION % 1000 / 10)});
#endif
#if BRIX_READS_ASSIMP
  // Asked of the linked library through its functions, not taken from header constants.
  libraries.push_back({"assimp", std::to_string(aiGetVersionMajor()) + "." + std::to_string(aiGetVersionMinor()) + "." +
                                     std::to_string(aiGetVersionPatch())});
#endif
  return libraries;
}

}  // namespace brix
