#include "scene/vector3.h"

#include <cmath>

namespace brix {

Vector3 VecSub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 VecCross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  Vector3 n = VecCross(VecSub(p0, p1), VecSub(p0, p2));
  double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
  if (!std::isfinite(length)) {
    // Corners so far apart that the single-precision cross product
    // overflows: the same steps in double precision, which cannot. A
    // triangle that is flat even so (or has a corner that is no number)
    // counts as degenerate: a normal is a unit vector or (0, 0, 0).
    const double ax = double(p0.x) - p1.x, ay = double(p0.y) - p1.y, az = double(p0.z) - p1.z;
    const double bx = double(p0.x) - p2.x, by = double(p0.y) - p2.y, bz = double(p0.z) - p2.z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double wide = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (!std::isfinite(wide) || wide == 0.0) return {};
    return {float(cx / wide), float(cy / wide), float(cz / wide)};
  }
  if (length == 0.0) return {};
  return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

}  // namespace brix
