// glTF primitive topologies turned into triangle corners.
#include "scene/gltf/gltf_topology.h"

#include "scene/gltf/tinygltf.h"

namespace brix::gltf {

bool HoldsTriangles(int mode) {
  return mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN;
}

std::size_t TriangleCount(int mode, std::size_t count) {
  if (mode == TINYGLTF_MODE_TRIANGLES) return count / 3;
  if (HoldsTriangles(mode)) return count < 3 ? 0 : count - 2;
  return 0;
}

std::vector<std::uint32_t> TriangleCorners(int mode, const std::vector<std::uint32_t>& indexes) {
  std::vector<std::uint32_t> corners;
  const std::size_t triangles = TriangleCount(mode, indexes.size());
  corners.reserve(3 * triangles);
  for (std::size_t i = 0; i < triangles; ++i) {
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      corners.insert(corners.end(), {indexes[3 * i], indexes[3 * i + 1], indexes[3 * i + 2]});
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
      const std::size_t odd = i % 2;
      corners.insert(corners.end(), {indexes[i], indexes[i + 1 + odd], indexes[i + 2 - odd]});
    } else {
      corners.insert(corners.end(), {indexes[i + 1], indexes[i + 2], indexes[0]});
    }
  }
  return corners;
}

}  // namespace brix::gltf
