// The scene an engine file becomes on its way to glTF: plain records in the
// engine's frame (y up, as glTF has it), meshes with their morph targets,
// materials and a node tree. The converters of each file kind fill it; the
// glTF file writer lays it out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/scene.h"
#include "scene/vector3.h"

namespace brix {

struct AssetMorphTarget {
  std::string name;                    // listed in the mesh's extras.targetNames
  std::vector<Vector3> displacements;  // one per vertex, from the base position
};

struct AssetMesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;        // unit length, one per vertex
  std::vector<TexCoord> texCoords;     // glTF's convention (v from the top); empty for none
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<AssetMorphTarget> targets;
  int material = -1;  // index into GltfAsset::materials, -1 for none
};

struct AssetMaterial {
  std::string name;
  std::array<float, 4> colour = {1, 1, 1, 1};  // linear RGBA base colour
  std::string image;                           // the URI of its base colour texture's image; empty for none
};

// Values a node carries in its extras: numbers (one or more) and texts.
struct AssetExtras {
  std::map<std::string, std::vector<double>> numbers;
  std::map<std::string, std::string> texts;
  bool empty() const { return numbers.empty() && texts.empty(); }
};

struct AssetNode {
  std::string name;
  int mesh = -1;  // index into GltfAsset::meshes, -1 for none
  Vector3 translation;
  Vector3 scale{1, 1, 1};
  std::vector<int> children;  // indexes into GltfAsset::nodes
  AssetExtras extras;
};

struct GltfAsset {
  std::vector<AssetMesh> meshes;
  std::vector<AssetMaterial> materials;
  std::vector<AssetNode> nodes;
  std::vector<int> roots;  // the scene's top nodes
};

// Adds mesh to asset as a top node of its own, named as the mesh.
inline void AddTopMesh(GltfAsset& asset, AssetMesh mesh) {
  AssetNode node;
  node.name = mesh.name;
  node.mesh = int(asset.meshes.size());
  asset.meshes.push_back(std::move(mesh));
  asset.roots.push_back(int(asset.nodes.size()));
  asset.nodes.push_back(std::move(node));
}

}  // namespace brix
