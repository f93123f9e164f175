// An SRF file's records as one glTF mesh: its positions and normals, its
// corner texture coordinates turned into per-vertex ones, its variants as
// morph targets.
#pragma once

#include <string>

#include "export/gltf_asset.h"
#include "readers/srf_reader.h"

namespace brix {

// The mesh of srf, named name. A vertex keeps its index when its corners
// agree on their texture coordinates (as in every file Brix writes, whose
// coordinates are per vertex); each further pair a vertex's corners hold
// gives a copy of the vertex after the file's vertices. Texture coordinates
// are turned from the file's convention to glTF's, normals that are not
// of unit length are made so (a zero one points up), and each variant
// becomes a morph target of its name holding its offsets from the base.
AssetMesh SrfMesh(const SrfFile& srf, const std::string& name);

}  // namespace brix

namespace brix {

// The scene of one SRF file: its mesh on one node, both named name.
GltfAsset SrfScene(const SrfFile& srf, const std::string& name);

}  // namespace brix
