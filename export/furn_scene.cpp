#include "export/furn_scene.h"

#include <map>

#include "export/gltf_file.h"
#include "formats/furn_format.h"

namespace brix {
namespace {

// An axis box from lo to hi: eight corners, twelve triangles facing out.
AssetMesh BoxMesh(const std::string& name, const Vector3& lo, const Vector3& hi) {
  AssetMesh mesh;
  mesh.name = name;
  for (int i = 0; i < 8; ++i) mesh.positions.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  // Corner normals: the unit diagonal out of the box's centre.
  constexpr float d = 0.57735026f;
  for (int i = 0; i < 8; ++i) mesh.normals.push_back({i & 1 ? d : -d, i & 2 ? d : -d, i & 4 ? d : -d});
  return mesh;
}

// A flat quad at height y over the footprint from (x0, z0) to (x1, z1),
// facing up.
AssetMesh SeatMesh(const std::string& name, float y, float x0, float z0, float x1, float z1) {
  AssetMesh mesh;
  mesh.name = name;
  mesh.positions = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  mesh.normals.assign(4, {0, 1, 0});
  mesh.indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

// The material of a PAINT, added once per paint.
int PaintMaterial(const FurnPaint& paint, GltfAsset& asset, std::map<std::string, int>& byName) {
  std::string name = paint.textureMap;
  if (paint.rgb)
    name = "RGB " + std::to_string((*paint.rgb)[0]) + "," + std::to_string((*paint.rgb)[1]) + "," +
           std::to_string((*paint.rgb)[2]);
  auto [found, added] = byName.try_emplace(name, int(asset.materials.size()));
  if (!added) return found->second;
  AssetMaterial material;
  material.name = name;
  // The run takes a component c as c x 255 cut toward zero: the middle of
  // its step comes back as the same integer.
  if (paint.rgb)
    for (std::size_t k = 0; k < 3; ++k) material.colour[k] = float(((*paint.rgb)[k] + 0.5) / furn_format::kMaxColour);
  else material.image = GltfUri(paint.textureMap);
  asset.materials.push_back(std::move(material));
  return found->second;
}

// The factor NormalizeToBox scaled an axis of this extent by, undone.
double BoxToExtent(double extent) { return extent < 0.001 ? 1.0 : extent / 100.0; }

}  // namespace

GltfAsset FurnScene(const FurnFile& furn, std::vector<AssetMesh> parts) {
  GltfAsset asset;
  // The box's extent from its SCALE, its midpoint at the origin.
  const double e[3] = {furn.scale.x / double(furn_format::kBoxScale), furn.scale.y / double(furn_format::kBoxScale),
                       furn.scale.z / double(furn_format::kBoxScale)};
  AddTopMesh(asset, BoxMesh("BBOX", {float(-e[0] / 2), float(-e[1] / 2), float(-e[2] / 2)},
                            {float(e[0] / 2), float(e[1] / 2), float(e[2] / 2)}));
  if (furn.seat) {
    // Each member is the midpoint (0) minus a bound.
    const FurnSeat& s = *furn.seat;
    AddTopMesh(asset, SeatMesh(s.sides.empty() ? "SIT" : "SIT_" + s.sides, float(-s.dY), float(-s.dX[1]),
                               float(-s.dZ[0]), float(-s.dX[0]), float(-s.dZ[2])));
  }
  std::map<std::string, int> materials;
  for (std::size_t i = 0; i < furn.parts.size(); ++i) {
    const FurnPart& part = furn.parts[i];
    AssetMesh mesh = std::move(parts[i]);
    mesh.name = part.name;
    const double extent[3] = {part.scale.x * e[0], part.scale.y * e[1], part.scale.z * e[2]};
    // POS: -100 dx / Ex, 100 dy / Ey, 100 dz / Ez of the centre's offset d.
    double centre[3] = {0, 0, 0};
    if (part.pos)
      centre[0] = -part.pos->x * e[0] / 100, centre[1] = part.pos->y * e[1] / 100, centre[2] = part.pos->z * e[2] / 100;
    for (Vector3& p : mesh.positions)
      p = {float(p.x * BoxToExtent(extent[0]) + centre[0]), float(p.y * BoxToExtent(extent[1]) + centre[1]),
           float(p.z * BoxToExtent(extent[2]) + centre[2])};
    if (part.paint) mesh.material = PaintMaterial(*part.paint, asset, materials);
    AddTopMesh(asset, std::move(mesh));
  }
  return asset;
}

}  // namespace brix
