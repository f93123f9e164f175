#include "writers/vertex_pool.h"

#include <cmath>

namespace brix {
namespace {

// Cells beyond this bound are merged into the outermost ones: the look-up
// stays exact (clamping keeps neighbours neighbours), only slower out there.
constexpr double kCellLimit = double(1 << 30);

std::int32_t CellOf(float v) {
  double f = std::floor(double(v));
  if (f < -kCellLimit) f = -kCellLimit;
  if (f > kCellLimit) f = kCellLimit;
  return static_cast<std::int32_t>(f);
}

// A point with an infinite or NaN coordinate matches nothing, and nothing
// matches it: every difference on that axis is infinite or NaN.
bool IsFinitePoint(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Less than 1 apart on the values as stored. The difference of two floats is
// exact in double, while in single precision it can round up to 1 (0.49999997
// and -0.5 are 0.99999997 apart). An exact difference below 1 still puts the
// two points in neighbouring unit cells.
bool Near(float a, float b) { return std::fabs(double(a) - double(b)) < 1.0; }

bool Matches(const Vector3& p, const Vector3& q) { return Near(p.x, q.x) && Near(p.y, q.y) && Near(p.z, q.z); }

}  // namespace

std::size_t PoolCellHash::operator()(const PoolCell& c) const {
  std::uint64_t h = std::uint32_t(c.x);
  h = h * 0x9E3779B97F4A7C15ull ^ std::uint32_t(c.y);
  h = h * 0x9E3779B97F4A7C15ull ^ std::uint32_t(c.z);
  return std::size_t(h ^ (h >> 29));
}

std::int32_t PoolVertex(VertexPool& pool, const Vector3& point) {
  const bool finite = IsFinitePoint(point);
  PoolCell home;
  if (finite) {
    home = {CellOf(point.x), CellOf(point.y), CellOf(point.z)};
    // A match lies within less than 1 on each axis, so its cell is at most
    // one cell away on each axis. The lowest index among the candidates is
    // the first entry a scan of the whole pool would find.
    std::int32_t best = -1;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          auto found = pool.cells.find({home.x + dx, home.y + dy, home.z + dz});
          if (found == pool.cells.end()) continue;
          for (std::int32_t index : found->second) {
            if (best >= 0 && index >= best) break;
            if (Matches(point, pool.points[std::size_t(index)])) {
              best = index;
              break;
            }
          }
        }
      }
    }
    if (best >= 0) return best;
  }

  if (pool.points.size() >= VertexPool::kCapacity) {
    pool.overflowed = true;
    return 0;
  }
  const auto index = static_cast<std::int32_t>(pool.points.size());
  pool.points.push_back(point);
  if (finite) pool.cells[home].push_back(index);
  return index;
}

}  // namespace brix
