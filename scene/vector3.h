// Three single-precision floats, and the vector steps shared by the runs.
#pragma once

namespace brix {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// a − b, component by component.
Vector3 VecSub(const Vector3& a, const Vector3& b);
// a × b.
Vector3 VecCross(const Vector3& a, const Vector3& b);
// The unit normal of (p1 − p0) × (p2 − p0); (0, 0, 0) when that is exactly 0.
Vector3 TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2);

}  // namespace brix
