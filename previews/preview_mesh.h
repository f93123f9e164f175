// The plain triangles a preview draws: positions and normals per vertex and
// three vertex indexes per triangle, in the engine's frame (y up).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scene/vector3.h"

namespace brix::preview {

struct PreviewMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // one per position; a missing one counts as (0, 0, 0)
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

struct Bounds {
  Vector3 min;
  Vector3 max;
  bool empty = true;
};

// Grows bounds by every finite point of points.
void Include(Bounds& bounds, const std::vector<Vector3>& points);
void Include(Bounds& bounds, const Vector3& point);

// The mesh with each position moved by t of the way towards target (same
// vertex order; a target of another size leaves the mesh as it is).
PreviewMesh Blended(const PreviewMesh& mesh, const std::vector<Vector3>& target, float t);

}  // namespace brix::preview
