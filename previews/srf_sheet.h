// The preview of a surface: the mesh shaded by its own normals, from the
// front, the side, the top and three-quarters, in the engine's frame with
// its axes; with a variant, the variant drawn over the base's outline.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "previews/image.h"
#include "previews/preview_mesh.h"
#include "previews/sheet_options.h"
#include "previews/view.h"

namespace brix::preview {

struct PreviewVariant {
  std::string name;
  std::vector<Vector3> positions;  // one per base vertex
  float blend = 1;                 // 0: the base's shape, 1: the variant's
};

// The mesh's colour and that of the base's outline under a variant.
inline constexpr Colour kMeshColour{214, 196, 160};
inline constexpr Colour kBaseOutlineColour{200, 0, 160};

// The four views of base (and variant, when given) on one sheet of
// options.size pixels (empty: kSrfSheetSize). Every view of the sheet uses the same frame: the
// fixed views share one scale, the three-quarter view one that fits any
// turn.
Image DrawSrfSheet(const PreviewMesh& base, const PreviewVariant* variant, const SheetOptions& options);

// The four views of such a sheet (front, side, top, three-quarter) with
// their captions, each centred on bounds in a view of the size the cells
// give: the three fixed views at the one scale that fits them all, the
// turning view at one that fits any turn, both times options.zoom.
struct ViewCell {
  std::string caption;
  View view;
};
std::array<ViewCell, 4> SurfaceViews(const Bounds& bounds, Size place, const SheetOptions& options);

}  // namespace brix::preview
