/*
 * Counts a building's sides by kind and its regions' objects, and measures every side with known
 * corners to list those that are not flat.
 */
#include "readers/bldg_summary.h"

#include <algorithm>
#include <cmath>

namespace brix {

// Adds up Newell's normal over the four edges, then projects each corner's offset from the centre
// on it. A unit square with its third corner lifted by 1 gives the normal (-1, -1, 2) and a
// distance of about 0.204.
double DistanceFromPlane(const TextPoint (&c)[4]) {
  double nx = 0, ny = 0, nz = 0, cx = 0, cy = 0, cz = 0;
  for (int i = 0; i < 4; ++i) {
    const TextPoint& a = c[i];
    const TextPoint& b = c[(i + 1) % 4];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
    cx += a.x / 4, cy += a.y / 4, cz += a.z / 4;
  }
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Written as a negation so that NaN is caught too.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  double farthest = 0;
  for (const TextPoint& p : c)
    farthest = std::max(farthest, std::fabs((p.x - cx) * nx + (p.y - cy) * ny + (p.z - cz) * nz) / length);
  return farthest;
}

BldgSummary SummarizeBldg(const BldgFile& bldg) {
  BldgSummary s;
  for (std::size_t r = 0; r < bldg.regions.size(); ++r) {
    const BldgRegion& region = bldg.regions[r];
    s.regionObjects += region.objects.size();
    for (std::size_t i = 0; i < region.sides.size(); ++i) {
      const BldgSide& side = region.sides[i];
      if (side.kind == kBldgExterior) ++s.exteriorSides;
      if (side.kind == kBldgInterior) ++s.interiorSides;
      if (side.kind == kBldgPortal) ++s.portals;
      TextPoint corners[4];
      bool known = true;
      for (int k = 0; k < 4; ++k) {
        const std::int32_t index = side.corners[k];
        known = known && index >= 0 && std::size_t(index) < bldg.vertices.size();
        if (known) corners[k] = bldg.vertices[std::size_t(index)];
      }
      // Such a side is counted above but not measured, because its corners are incomplete.
      if (!known) continue;
      const double distance = DistanceFromPlane(corners);
      if (distance > kSidePlaneTolerance) s.bentSides.push_back({r, i, distance});
    }
  }
  return s;
}

}  // namespace brix
