// Meshes for the preview tests: a cube with a normal per face and a flat
// grid facing the front; and the pixel measures the tests read pictures with.
#pragma once

#include <algorithm>
#include <cmath>

#include "previews/image.h"
#include "previews/preview_mesh.h"

namespace brix::preview::test {

// The cube from -half to half on every axis, its faces wound outwards with
// their own four vertices and outward normals (inward when inward is set).
inline PreviewMesh Cube(float half, bool inward = false) {
  PreviewMesh mesh;
  const float s = inward ? -1.0f : 1.0f;
  // Each face: its normal and two in-plane axes whose cross product is it.
  const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                               {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                               {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const auto& [n, u, v] : faces) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& [cu, cv] : corners) {
      mesh.positions.push_back(
          {half * (n.x + cu * u.x + cv * v.x), half * (n.y + cu * u.y + cv * v.y), half * (n.z + cu * u.z + cv * v.z)});
      mesh.normals.push_back({s * n.x, s * n.y, s * n.z});
    }
    mesh.triangles.push_back({base, base + 1, base + 2});
    mesh.triangles.push_back({base, base + 2, base + 3});
  }
  return mesh;
}

// cells x cells squares of side size in the plane z = 0, centred on the
// origin, normals towards +z; vertex (i, j) is number j * (cells + 1) + i.
inline PreviewMesh Grid(int cells, float size) {
  PreviewMesh mesh;
  const float start = -0.5f * static_cast<float>(cells) * size;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      mesh.positions.push_back({start + static_cast<float>(i) * size, start + static_cast<float>(j) * size, 0});
      mesh.normals.push_back({0, 0, 1});
    }
  const auto at = [cells](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      mesh.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return mesh;
}

inline int Luma(std::uint32_t rgb) { return (RedOf(rgb) * 299 + GreenOf(rgb) * 587 + BlueOf(rgb) * 114) / 1000; }

// The mean brightness of the pixels of image that differ from background.
inline double MeanLumaOver(const Image& image, Colour background) {
  double sum = 0;
  long count = 0;
  for (const std::uint32_t rgb : image.pixels) {
    if (rgb == background.rgb()) continue;
    sum += Luma(rgb);
    ++count;
  }
  return count ? sum / static_cast<double>(count) : 0.0;
}

// The smallest rectangle holding a and b (either may be empty).
inline Rect United(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int left = std::min(a.left(), b.left()), top = std::min(a.top(), b.top());
  const int right = std::max(a.right(), b.right()), bottom = std::max(a.bottom(), b.bottom());
  return {left, top, right - left + 1, bottom - top + 1};
}

// Whether inner lies wholly inside outer.
inline bool Holds(const Rect& outer, const Rect& inner) {
  return outer.contains(inner.left(), inner.top()) && outer.contains(inner.right(), inner.bottom());
}

// The rectangle grown by dx and dy on each side (shrunk where negative).
inline Rect Grown(const Rect& r, int dx, int dy) { return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy}; }

// The middle pixel of a rectangle, rounded down.
inline Point Centre(const Rect& r) { return {(r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2}; }

// The box around the pixels where a and b differ, inside rect.
inline Rect DifferenceBox(const Image& a, const Image& b, const Rect& rect) {
  Rect box;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) box = United(box, {x, y, 1, 1});
  return box;
}

}  // namespace brix::preview::test
