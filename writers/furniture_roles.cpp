#include "writers/furniture_roles.h"

#include "common/ascii.h"

namespace brix {

FurnitureRole FurnitureRoleOf(std::string_view meshName) {
  if (meshName.empty()) return FurnitureRole::None;
  if (meshName[0] == '_') return FurnitureRole::Ignored;
  if (meshName[0] >= '0' && meshName[0] <= '9') return FurnitureRole::Part;
  if (meshName.size() == 4 && StartsWithNoCase(meshName, "BBOX")) return FurnitureRole::Box;
  if (StartsWithNoCase(meshName, "SIT")) return FurnitureRole::Sit;
  return FurnitureRole::None;
}

}  // namespace brix
