// A template UNI file with its parts' SRF files as one glTF scene: the
// figure assembled as the engine places it.
#pragma once

#include <vector>

#include "export/gltf_asset.h"
#include "readers/uni_reader.h"

namespace brix {

// The figure of uni, parts[i] being the mesh (SrfMesh) of the SRF file of
// uni.parts[i], each taken over. Each part
// is a node named after it whose mesh is its SRF mesh scaled from the
// 100-unit box to DIM, placed so that the node's origin is the part's
// joint origin (ORIGIN from the box's minimum corner). A part that a joint
// leads TO hangs under the joint's FROM part, translated by FROM's offset;
// the others are top nodes at the scene's origin. Children follow the
// parts' file order. Each part node holds a marker node "_" + name, a
// small triangle whose first corner is the joint origin, and a joint's
// name, axes and ranges are in its child part node's extras.
GltfAsset UniScene(const UniFile& uni, std::vector<AssetMesh> parts);

}  // namespace brix
