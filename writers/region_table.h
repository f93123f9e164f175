// The building's regions by number, each with its sides and placed objects.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "scene/poly_mesh.h"
#include "writers/building_side.h"

namespace brix {

struct Region {
  std::vector<BuildingSide> sides;   // in mesh order
  std::vector<PolyMeshPtr> objects;  // in mesh order; origin and srfName set
};

// Ordered by number: the .Bldg file lists its regions ascending.
using RegionTable = std::map<std::uint16_t, Region>;

// The number a side or object mesh name gives its region: the text after the
// first character read as a decimal integer (leading white space, an optional
// sign, digits up to the first other character; 0 without digits), modulo
// 65536. "E12wall" gives 12, "E" 0, "I-1" 65535.
std::uint16_t RegionNumber(std::string_view meshName);

// The region the mesh name gives, added empty when the table lacks it.
Region& GetRegion(RegionTable& table, std::string_view meshName);

}  // namespace brix
