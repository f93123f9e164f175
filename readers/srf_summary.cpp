/*
 * Boils decoded records down to counts, bounds and movements, leaving the records unchanged.
 * SummarizeSrf walks positions, normals, polygons, texture coordinates and variants in separate
 * passes, and measures lengths in double from the stored values. It does not depend on the records
 * having come from a reader: polygons with unusable indexes are left out of the triangle test, and
 * position lists of different lengths are compared up to the shorter.
 */
#include "readers/srf_summary.h"

#include <algorithm>
#include <cmath>

namespace brix {
namespace {

double Distance(const Vector3& a, const Vector3& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Written as a negated range test so that NaN, which fails both comparisons, counts as outside.
bool Outside(float value) { return !(value >= 0.0f && value <= 1.0f); }

}  // namespace

SrfSummary SummarizeSrf(const SrfFile& srf) {
  SrfSummary s;
  s.vertexCount = srf.positions.size();
  s.polygonCount = srf.polygons.size();
  for (std::size_t i = 0; i < srf.positions.size(); ++i) {
    const Vector3& p = srf.positions[i];
    // Starting from the first point rather than zero keeps the origin out of the bounds: x values
    // 5 and 7 give 5 to 7, not 0 to 7.
    if (i == 0) s.boundsMin = s.boundsMax = p;
    s.boundsMin = {std::min(s.boundsMin.x, p.x), std::min(s.boundsMin.y, p.y), std::min(s.boundsMin.z, p.z)};
    s.boundsMax = {std::max(s.boundsMax.x, p.x), std::max(s.boundsMax.y, p.y), std::max(s.boundsMax.z, p.z)};
  }
  for (const Vector3& n : srf.normals) {
    const double length = Distance(n, {});
    if (length == 0) ++s.zeroNormals;
    else if (std::fabs(length - 1.0) > 0.001) ++s.nonUnitNormals;
  }
  for (const auto& polygon : srf.polygons) {
    if (polygon[3] != polygon[2]) ++s.quads;
    if (polygon[0] >= srf.positions.size() || polygon[1] >= srf.positions.size() || polygon[2] >= srf.positions.size())
      continue;  // a reader's records never hold such a polygon
    const Vector3 n = TriangleNormal(srf.positions[polygon[0]], srf.positions[polygon[1]], srf.positions[polygon[2]]);
    if (polygon[0] == polygon[1] || polygon[1] == polygon[2] || polygon[0] == polygon[2] || n == Vector3{})
      ++s.degenerateTriangles;
  }
  for (const auto& corner : srf.cornerUVs)
    for (const TexCoord& t : corner)
      if (Outside(t.u) || Outside(t.v)) ++s.uvsOutside;
  for (const SrfVariant& variant : srf.variants) {
    SrfVariantSummary v;
    v.name = variant.name;
    const std::size_t count = std::min(variant.positions.size(), srf.positions.size());
    for (std::size_t i = 0; i < count; ++i) {
      const double move = Distance(variant.positions[i], srf.positions[i]);
      if (move > 0) ++v.movedVertices;
      // The strict comparison keeps the earliest of equal moves: moves of 0, 2, 2 give movedVertex
      // 1 and movedVertices 2.
      if (move > v.largestMove) {
        v.largestMove = move;
        v.movedVertex = static_cast<std::uint32_t>(i);
      }
    }
    s.variants.push_back(std::move(v));
  }
  return s;
}

}  // namespace brix
