// The preview of a building: a plan and a three-quarter view of its sides,
// each region in its own colour (interior sides lighter), portals outlined
// and object origins marked with their names.
#pragma once

#include "previews/image.h"
#include "previews/sheet_options.h"
#include "readers/bldg_reader.h"

namespace brix::preview {

inline constexpr Colour kPortalColour{255, 120, 0};

// The colour of the region at index (in file order) of a building.
Colour RegionColour(std::size_t index);

// The plan (from +y) and the three-quarter view of bldg on one sheet of
// options.size pixels (empty: kBldgSheetSize). Sides or portals naming a
// corner that does not exist are left out.
Image DrawBldgSheet(const BldgFile& bldg, const SheetOptions& options);

}  // namespace brix::preview
