// The building's corner points. A point within less than 1 unit of an earlier
// entry on every axis is that entry; the index of an entry is its number in
// the .Bldg file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "scene/vector3.h"

namespace brix {

// A unit cell of space: the floors of a point's coordinates.
struct PoolCell {
  std::int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const PoolCell&, const PoolCell&) = default;
};

struct PoolCellHash {
  std::size_t operator()(const PoolCell& c) const;
};

struct VertexPool {
  static constexpr std::size_t kCapacity = 16000;

  std::vector<Vector3> points;  // in the order they were added
  // The indexes of the points in each unit cell, ascending. Two points can
  // only match when their cells are neighbours, so a look-up visits 27 cells
  // instead of the whole pool.
  std::unordered_map<PoolCell, std::vector<std::int32_t>, PoolCellHash> cells;
  // Set once a point found the pool full.
  bool overflowed = false;
};

// The index of the first entry, in pool order, within less than 1 of point on
// every axis; otherwise point is appended and its new index returned. When
// the pool is full a new point gets index 0 and the pool is marked as
// overflowed.
std::int32_t PoolVertex(VertexPool& pool, const Vector3& point);

}  // namespace brix
