// Meshes for the preview tests: a cube with a normal per face and a flat
// grid facing the front; and the pixel measures the tests read pictures with.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>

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

inline int Luma(QRgb rgb) { return (qRed(rgb) * 299 + qGreen(rgb) * 587 + qBlue(rgb) * 114) / 1000; }

// The mean brightness of the pixels of image that differ from background.
inline double MeanLumaOver(const QImage& image, QColor background) {
  double sum = 0;
  long count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = image.pixel(x, y);
      if (rgb == background.rgb()) continue;
      sum += Luma(rgb);
      ++count;
    }
  return count ? sum / static_cast<double>(count) : 0.0;
}

// The box around the pixels where a and b differ, inside rect.
inline QRect DifferenceBox(const QImage& a, const QImage& b, const QRect& rect) {
  QRect box;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace brix::preview::test
