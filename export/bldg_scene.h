// A .Bldg file with its objects' SRF files as one glTF scene: every side and
// portal a quad, every object at its place, as the building run reads them
// back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/gltf_asset.h"
#include "readers/bldg_reader.h"

namespace brix {

// The building of bldg. objects holds the mesh (SrfMesh) of the SRF file
// of each object, each taken over, the
// building-wide ones first and then each region's, in file order; prefix is
// the one their SRF names begin with. Each side is a quad over its VERTEX
// points named as its mesh was (a portal "P" + its region number), each
// object "O" + region + "_" + name ("O_" + name building-wide) with its SRF
// mesh around its position, and each region has a material "region N".
// The sides come in an order that has the run number the corner points as
// the file does, each region's sides of a kind in file order.
GltfAsset BldgScene(const BldgFile& bldg, std::vector<AssetMesh> objects, const std::optional<std::string>& prefix);

}  // namespace brix
