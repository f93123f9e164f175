#include "export/bldg_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace brix {
namespace {

// A corner point (the file's frame: x, height, depth) in glTF's.
Vector3 PointOf(const TextPoint& p) { return {float(p.x), float(p.y), float(-p.z)}; }

// The corners as the run pools them from a quad's four vertices: an
// exterior side's or a portal's second and fourth are swapped back.
std::array<std::int32_t, 4> PooledCorners(const BldgSide& side) {
  std::array<std::int32_t, 4> c = side.corners;
  if (side.kind != kBldgInterior) std::swap(c[1], c[3]);
  return c;
}

// The quad of a side: its vertices in ascending corner number (the order in
// which the run pools them), its two triangles such that the run orders
// the corners back as the file has them.
AssetMesh SideMesh(const BldgFile& bldg, const BldgSide& side, const std::string& name, int material) {
  const std::array<std::int32_t, 4> wanted = PooledCorners(side);
  std::array<std::uint32_t, 4> order = {0, 1, 2, 3};  // mesh vertex k holds wanted[order[k]]
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return wanted[a] < wanted[b]; });
  std::array<std::uint32_t, 4> at{};  // the mesh vertex of wanted[k]
  for (std::uint32_t k = 0; k < 4; ++k) at[order[k]] = k;
  AssetMesh mesh;
  mesh.name = name;
  mesh.material = material;
  for (std::uint32_t k = 0; k < 4; ++k) mesh.positions.push_back(PointOf(bldg.vertices[std::size_t(wanted[order[k]])]));
  // (w0, w1, w2) and (w0, w2, w3): they share the edge w2-w0, and the
  // fourth corner goes between its ends.
  mesh.indices = {at[0], at[1], at[2], at[0], at[2], at[3]};
  // One normal for the quad, from its first triangle (up when it has none).
  const Vector3& a = mesh.positions[at[0]];
  const Vector3& b = mesh.positions[at[1]];
  const Vector3& c = mesh.positions[at[2]];
  Vector3 n = TriangleNormal(a, b, c);
  if (n == Vector3{}) n = {0, 1, 0};
  mesh.normals.assign(4, n);
  return mesh;
}

struct PlacedSide {
  const BldgSide* side;
  std::int32_t region;
};

// The sides in the order the run is to take them: each region's sides of
// one kind stay in file order, and the corner points are first met in
// ascending number (with each quad's vertices in ascending corner number),
// so that the run's pool numbers them as the file does. Where no order
// does (or the search would take long), the rest follow in file order.
std::vector<PlacedSide> SideOrder(const BldgFile& bldg) {
  std::vector<std::deque<PlacedSide>> queues;
  for (const BldgRegion& region : bldg.regions)
    for (std::int32_t kind : {kBldgExterior, kBldgInterior, kBldgPortal}) {
      std::deque<PlacedSide> queue;
      for (const BldgSide& side : region.sides)
        if (side.kind == kind) queue.push_back({&side, region.number});
      if (!queue.empty()) queues.push_back(std::move(queue));
    }
  std::vector<bool> seen(bldg.vertices.size(), false);
  std::int32_t next = 0;  // the number the pool gives its next new point
  // Whether the side's unseen corners are next, next + 1, ...; takes them if so.
  const auto fits = [&](const BldgSide& side, bool take) {
    std::array<std::int32_t, 4> c = side.corners;
    std::sort(c.begin(), c.end());
    std::int32_t expected = next;
    for (std::size_t k = 0; k < 4; ++k) {
      if (seen[std::size_t(c[k])] || (k > 0 && c[k] == c[k - 1])) continue;
      if (c[k] != expected) return false;
      ++expected;
    }
    if (take) {
      for (std::int32_t corner : c) seen[std::size_t(corner)] = true;
      next = expected;
    }
    return true;
  };
  std::vector<PlacedSide> order;
  // The search looks at most this many heads in all, so that no file makes
  // it take long; past it the sides follow in file order.
  std::size_t budget = std::size_t(1) << 25;
  std::size_t first = 0;  // queues before it are empty
  for (;;) {
    while (first < queues.size() && queues[first].empty()) ++first;
    std::deque<PlacedSide>* chosen = nullptr;
    for (std::size_t q = first; q < queues.size() && budget > 0; ++q, --budget)
      if (!queues[q].empty() && fits(*queues[q].front().side, false)) {
        chosen = &queues[q];
        break;
      }
    if (!chosen && first < queues.size()) chosen = &queues[first];
    if (!chosen) break;
    if (!fits(*chosen->front().side, true)) {
      // Out of order: its corners are taken as they come.
      for (std::int32_t corner : chosen->front().side->corners) seen[std::size_t(corner)] = true;
    }
    order.push_back(chosen->front());
    chosen->pop_front();
  }
  return order;
}

}  // namespace

GltfAsset BldgScene(const BldgFile& bldg, std::vector<AssetMesh> objects, const std::optional<std::string>& prefix) {
  GltfAsset asset;
  std::vector<std::int32_t> materialRegion;
  const auto materialOf = [&](std::int32_t region) {
    for (std::size_t i = 0; i < materialRegion.size(); ++i)
      if (materialRegion[i] == region) return int(i);
    materialRegion.push_back(region);
    AssetMaterial material;
    material.name = "region " + std::to_string(region);
    // A hue per region, so that regions tell apart in a modelling tool.
    const float hue = float((region * 0.618034) - std::floor(region * 0.618034));
    material.colour = {0.4f + 0.5f * hue, 0.9f - 0.5f * hue, 0.6f, 1.0f};
    asset.materials.push_back(std::move(material));
    return int(asset.materials.size() - 1);
  };
  for (const PlacedSide& placed : SideOrder(bldg)) {
    const std::string name =
        placed.side->kind == kBldgPortal ? "P" + std::to_string(placed.region) : placed.side->meshName;
    AddTopMesh(asset, SideMesh(bldg, *placed.side, name, materialOf(placed.region)));
  }
  // Objects: the SRF mesh around the position, which is in the corner
  // points' frame.
  std::size_t next = 0;
  const auto addObject = [&](const BldgObject& object, const std::string& regionText, int material) {
    std::string name = object.srfName;
    if (prefix && name.compare(0, prefix->size(), *prefix) == 0) name.erase(0, prefix->size());
    AssetMesh mesh = std::move(objects[next++]);
    mesh.name = "O" + regionText + "_" + name;
    const Vector3 at = PointOf(object.position);
    for (Vector3& p : mesh.positions) p = {p.x + at.x, p.y + at.y, p.z + at.z};
    mesh.material = material;
    AddTopMesh(asset, std::move(mesh));
  };
  for (const BldgObject& object : bldg.objects) addObject(object, "", -1);
  for (const BldgRegion& region : bldg.regions)
    for (const BldgObject& object : region.objects)
      addObject(object, std::to_string(region.number), materialOf(region.number));
  return asset;
}

}  // namespace brix
