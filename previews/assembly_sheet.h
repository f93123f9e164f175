// The preview of an assembled figure (a UNI with its SRF files) or piece of
// furniture (a .Furn with its SRF files): every part where the engine
// places it, each in a colour of its own, the seat and the box as outlines,
// from the front, the side, the top and three-quarters.
#pragma once

#include <string>
#include <vector>

#include "export/gltf_asset.h"
#include "previews/image.h"
#include "previews/preview_mesh.h"
#include "previews/sheet_options.h"

namespace brix::preview {

struct AssembledPart {
  std::string name;
  PreviewMesh mesh;      // in the scene's frame, where the engine places it
  bool outline = false;  // drawn as its outline only (the box, the seat)
};

// The parts of an assembled scene, each mesh placed by its node and those
// above it; joint markers (named "_...") are left out, BBOX and SIT meshes
// are outlines.
std::vector<AssembledPart> AssembledParts(const GltfAsset& asset);

// The colour of the part with this index among the drawn ones.
Colour PartColour(std::size_t index);
inline constexpr Colour kBoxOutlineColour{40, 90, 200};
inline constexpr Colour kSeatOutlineColour{0, 150, 60};

// The four views of the parts on one sheet of options.size pixels (empty:
// kSrfSheetSize), all views in one frame.
Image DrawAssemblySheet(const std::vector<AssembledPart>& parts, const SheetOptions& options);

}  // namespace brix::preview
