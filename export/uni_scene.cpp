#include "export/uni_scene.h"

#include <cmath>
#include <map>
#include <string_view>


namespace brix {
namespace {

// The factor NormalizeToBox scaled an axis of extent dim by, undone: an
// axis too flat to have been scaled keeps its offsets.
double BoxToDim(double dim) { return dim < 0.001 ? 1.0 : dim / 100.0; }

Vector3 PointOf(const TextPoint& p) { return {float(p.x), float(p.y), float(p.z)}; }

// The part's SRF mesh around its joint origin: scaled to DIM, its box's
// minimum corner at -ORIGIN.
AssetMesh PartMesh(const UniPart& part, AssetMesh mesh) {
  mesh.name = part.name;
  const double scale[3] = {BoxToDim(part.dim.x), BoxToDim(part.dim.y), BoxToDim(part.dim.z)};
  const double shift[3] = {part.dim.x / 2 - part.origin.x, part.dim.y / 2 - part.origin.y,
                           part.dim.z / 2 - part.origin.z};
  const auto place = [&](Vector3& p) {
    p = {float(p.x * scale[0] + shift[0]), float(p.y * scale[1] + shift[1]), float(p.z * scale[2] + shift[2])};
  };
  for (Vector3& p : mesh.positions) place(p);
  for (AssetMorphTarget& target : mesh.targets)
    for (Vector3& d : target.displacements)
      d = {float(d.x * scale[0]), float(d.y * scale[1]), float(d.z * scale[2])};
  return mesh;
}

// The joint origin's marker: a small triangle whose first corner is at it.
AssetMesh MarkerMesh() {
  AssetMesh mesh;
  mesh.name = "joint origin";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  return mesh;
}

AssetExtras JointExtras(const UniJoint& joint) {
  AssetExtras extras;
  extras.texts["joint"] = joint.name;
  extras.texts["from"] = joint.from;
  std::string axes;
  if (joint.defaultAxes) {
    axes = "X, Y, Z";
  } else {
    for (int k = 0; k < 3; ++k) {
      if (k) axes += ' ';
      if (joint.negated[std::size_t(k)]) axes += '-';
      axes += "XYZ"[k];
    }
  }
  extras.texts["axes"] = axes;
  if (joint.ranges) extras.numbers["ranges"].assign(joint.ranges->begin(), joint.ranges->end());
  extras.numbers["offset"] = {joint.offset.x, joint.offset.y, joint.offset.z};
  return extras;
}

}  // namespace

GltfAsset UniScene(const UniFile& uni, std::vector<AssetMesh> parts) {
  GltfAsset asset;
  const std::size_t count = uni.parts.size();
  std::map<std::string_view, std::size_t> byName;  // the first part of each name
  for (std::size_t i = 0; i < count; ++i) byName.emplace(uni.parts[i].name, i);
  // Each part's joint: the first that leads to it from another part.
  std::vector<const UniJoint*> jointTo(count, nullptr);
  std::vector<std::size_t> parent(count, count);
  for (const UniJoint& joint : uni.joints) {
    auto child = byName.find(joint.to), from = byName.find(joint.from);
    if (child == byName.end() || from == byName.end() || child->second == from->second || jointTo[child->second])
      continue;
    jointTo[child->second] = &joint;
    parent[child->second] = from->second;
  }
  std::vector<bool> markerless(count, false);
  for (const UniJoint& joint : uni.joints)
    if (auto from = byName.find(joint.from); from != byName.end() && joint.offset.z == 0 && std::signbit(joint.offset.z))
      markerless[from->second] = true;
  std::vector<std::vector<std::size_t>> children(count);
  for (std::size_t i = 0; i < count; ++i)
    if (parent[i] < count) children[parent[i]].push_back(i);

  asset.meshes.push_back(MarkerMesh());
  std::vector<int> nodeOf(count, -1);
  // Depth first from a top part, each part's node before its children's.
  const auto addTree = [&](std::size_t top) {
    std::vector<std::size_t> stack{top};
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      const int node = int(asset.nodes.size());
      nodeOf[i] = node;
      asset.meshes.push_back(PartMesh(uni.parts[i], std::move(parts[i])));
      AssetNode part;
      part.name = uni.parts[i].name;
      part.mesh = int(asset.meshes.size() - 1);
      part.children.push_back(node + 1);
      if (i != top && jointTo[i]) {
        part.translation = PointOf(jointTo[i]->offset);
        part.extras = JointExtras(*jointTo[i]);
      }
      // A top part that had no marker took the scene's origin, +0 on
      // every axis, where a marker's z (turned from the scene's frame) is
      // -0 when zero: a joint's offset of -0 in z says so.
      if (i == top && markerless[i]) part.children.clear();
      asset.nodes.push_back(std::move(part));
      if (!(i == top && markerless[i])) {
        AssetNode marker;
        marker.name = "_" + uni.parts[i].name;
        marker.mesh = 0;
        asset.nodes.push_back(std::move(marker));
      }
      if (i != top) asset.nodes[std::size_t(nodeOf[parent[i]])].children.push_back(node);
      for (auto c = children[i].rbegin(); c != children[i].rend(); ++c)
        if (nodeOf[*c] < 0) stack.push_back(*c);
    }
    asset.roots.push_back(nodeOf[top]);
  };
  for (std::size_t i = 0; i < count; ++i)
    if (parent[i] == count) addTree(i);
  // Parts on a loop of joints have no top: each such loop starts at its
  // first part in file order, as a top node.
  for (std::size_t i = 0; i < count; ++i)
    if (nodeOf[i] < 0) addTree(i);
  return asset;
}

}  // namespace brix
