/*
 * Copies a surface's positions and normals unchanged, in the same order, so that the polygons'
 * indexes still fit them.
 */
#include "previews/srf_preview.h"

namespace brix::preview {

PreviewMesh PreviewOfSrf(const SrfFile& srf) {
  PreviewMesh mesh;
  mesh.positions = srf.positions;
  mesh.normals = srf.normals;
  mesh.triangles.reserve(srf.polygons.size());
  for (const auto& polygon : srf.polygons) mesh.triangles.push_back({polygon[0], polygon[1], polygon[2]});
  return mesh;
}

}  // namespace brix::preview
