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
  if (length == 0.0) return {};
  return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

}  // namespace brix
