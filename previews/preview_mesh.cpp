/*
 * Grows bounding boxes and blends a mesh's positions towards another shape.
 */
#include "previews/preview_mesh.h"

#include <algorithm>
#include <cmath>

namespace brix::preview {

void Include(Bounds& bounds, const Vector3& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  // The first finite point becomes both corners; the old min and max are not looked at while empty
  // is set.
  if (bounds.empty) {
    bounds.min = bounds.max = p;
    bounds.empty = false;
    return;
  }
  bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
  bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
}

void Include(Bounds& bounds, const std::vector<Vector3>& points) {
  for (const Vector3& p : points) Include(bounds, p);
}

PreviewMesh Blended(const PreviewMesh& mesh, const std::vector<Vector3>& target, float t) {
  PreviewMesh blended = mesh;
  if (target.size() != mesh.positions.size()) return blended;
  for (std::size_t i = 0; i < target.size(); ++i) {
    const Vector3& a = mesh.positions[i];
    const Vector3& b = target[i];
    // From 2 towards 6 with t = 0.25 gives 3. t is not clamped, so values outside 0 to 1 go past
    // the ends. Normals and triangles stay those of mesh.
    blended.positions[i] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  return blended;
}

}  // namespace brix::preview
