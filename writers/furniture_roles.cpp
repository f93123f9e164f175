#include "writers/furniture_roles.h"

namespace brix {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i)
    if (Upper(text[i]) != upperPrefix[i]) return false;
  return true;
}

}  // namespace

FurnitureRole FurnitureRoleOf(std::string_view meshName) {
  if (meshName.empty()) return FurnitureRole::None;
  if (meshName[0] == '_') return FurnitureRole::Ignored;
  if (meshName[0] >= '0' && meshName[0] <= '9') return FurnitureRole::Part;
  if (meshName.size() == 4 && StartsWithNoCase(meshName, "BBOX")) return FurnitureRole::Box;
  if (StartsWithNoCase(meshName, "SIT")) return FurnitureRole::Sit;
  return FurnitureRole::None;
}

}  // namespace brix
