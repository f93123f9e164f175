/*
 * Turns corner texture coordinates into per-vertex ones by copying vertices, then builds morph
 * targets to match. SrfMesh starts from the file's vertices and walks the polygons, appending a
 * copy where a corner disagrees with its vertex. Variants come last because their offsets need the
 * finished list of copies. SrfScene wraps the result in an asset.
 */
#include "export/srf_mesh.h"

#include <cmath>
#include <map>
#include <utility>

namespace brix {
namespace {

// The file keeps v counted from the bottom; glTF counts it from the top.
TexCoord GltfTexCoord(const TexCoord& corner) { return {corner.u, float(1.0 - double(corner.v))}; }

Vector3 UnitNormal(const Vector3& n) {
  const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
  // An infinite or NaN length also points up, as dividing by it gives no unit vector.
  if (length == 0 || !std::isfinite(length)) return {0, 1, 0};
  if (std::fabs(length - 1.0) < 1e-5) return n;
  return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

// The bit patterns of a pair, so that every distinct pair is its own key.
std::pair<float, float> Key(const TexCoord& t) { return {t.u, t.v}; }

}  // namespace

// Indexes are used unchecked: each polygon index must be below the vertex count, and normals and
// variant positions must cover every vertex.
AssetMesh SrfMesh(const SrfFile& srf, const std::string& name) {
  AssetMesh mesh;
  mesh.name = name;
  const std::size_t vertexCount = srf.positions.size();
  mesh.positions = srf.positions;
  mesh.normals.reserve(vertexCount);
  for (const Vector3& n : srf.normals) mesh.normals.push_back(UnitNormal(n));
  mesh.texCoords.assign(vertexCount, GltfTexCoord(TexCoord{}));

  // Which file vertex each glTF vertex copies, and the pair it was given.
  std::vector<std::uint32_t> source(vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) source[i] = std::uint32_t(i);
  std::vector<bool> given(vertexCount, false);
  std::map<std::pair<std::uint32_t, std::pair<float, float>>, std::uint32_t> copies;
  mesh.indices.reserve(3 * srf.polygons.size());
  for (std::size_t p = 0; p < srf.polygons.size(); ++p) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t vertex = srf.polygons[p][k];
      const TexCoord uv = GltfTexCoord(srf.cornerUVs[k][p]);
      std::uint32_t index = vertex;
      if (!given[vertex]) {
        given[vertex] = true;
        mesh.texCoords[vertex] = uv;
      } else if (Key(mesh.texCoords[vertex]) != Key(uv)) {
        // The candidate index is the next free slot, used only if the key is new. With 10
        // vertices, vertex 4 first seen at u 0.5 and later at 0.25 gets copy 10; further corners
        // at 0.25 reuse it.
        auto [found, added] = copies.try_emplace({vertex, Key(uv)}, std::uint32_t(mesh.positions.size()));
        if (added) {
          mesh.positions.push_back(srf.positions[vertex]);
          mesh.normals.push_back(mesh.normals[vertex]);
          mesh.texCoords.push_back(uv);
          source.push_back(vertex);
        }
        index = found->second;
      }
      mesh.indices.push_back(index);
    }
  }

  for (const SrfVariant& variant : srf.variants) {
    AssetMorphTarget target;
    target.name = variant.name;
    target.displacements.reserve(source.size());
    // Walking source gives copies their original's offset, keeping one displacement per position.
    for (std::uint32_t from : source) {
      const Vector3& to = variant.positions[from];
      const Vector3& base = srf.positions[from];
      target.displacements.push_back(
          {float(double(to.x) - base.x), float(double(to.y) - base.y), float(double(to.z) - base.z)});
    }
    mesh.targets.push_back(std::move(target));
  }
  return mesh;
}

}  // namespace brix

namespace brix {

GltfAsset SrfScene(const SrfFile& srf, const std::string& name) {
  GltfAsset asset;
  AddTopMesh(asset, SrfMesh(srf, name));
  return asset;
}

}  // namespace brix
