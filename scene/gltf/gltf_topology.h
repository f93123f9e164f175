// The triangles of a glTF primitive: its index list (or its vertices in
// order, when it has none) read as a triangle list, strip or fan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brix::gltf {

// True for the modes whose primitives hold triangles: 4 (list), 5 (strip)
// and 6 (fan). Points and lines (0 to 3) and unknown modes hold none.
bool HoldsTriangles(int mode);

// How many triangles a primitive of that mode makes of count indexes:
// count / 3 for a list, count - 2 for a strip or fan of three or more.
std::size_t TriangleCount(int mode, std::size_t count);

// Three corners per triangle, in the order glTF defines: a list's
// triangles as they stand (a last incomplete one left out), a strip's
// triangle i as (i, i + 1, i + 2) for even i and (i, i + 2, i + 1) for odd
// i, so that every one winds as the first, a fan's triangle i as
// (i + 1, i + 2, 0). Triangles with two equal corners are kept, as a list
// keeps them. Empty for a mode that holds no triangles.
std::vector<std::uint32_t> TriangleCorners(int mode, const std::vector<std::uint32_t>& indexes);

}  // namespace brix::gltf
