// What a mesh is to the furniture run, by its name.
#pragma once

#include <string_view>

namespace brix {

enum class FurnitureRole {
  Ignored,  // "_..." : converted, then dropped
  Part,     // a leading digit: an SRF file and an entry of the .Furn file
  Box,      // "BBOX" in any letter case: the furniture's box
  Sit,      // "SIT..." in any letter case: the seat
  None,     // anything else: kept, but listed nowhere
};

// The first rule that matches, in the order above.
FurnitureRole FurnitureRoleOf(std::string_view meshName);

}  // namespace brix
