// A .Furn file with its parts' SRF files as one glTF scene: the piece
// assembled in its box as the furniture run reads it back.
#pragma once

#include <vector>

#include "export/gltf_asset.h"
#include "readers/furn_reader.h"

namespace brix {

// The piece of furn, parts[i] being the mesh (SrfMesh) of the SRF file of
// furn.parts[i], each taken over; the box's
// midpoint at the scene's origin. First the box mesh BBOX (its extent 100
// times the box's SCALE), then the seat mesh "SIT_" + sides (the footprint
// its members give, flat at its height), then each part named as its entry:
// its SRF mesh scaled from the 100-unit box to SCALE times the box's extent
// and centred at POS, with a material for its PAINT (the colour, or the
// texture map as its image).
GltfAsset FurnScene(const FurnFile& furn, std::vector<AssetMesh> parts);

}  // namespace brix
