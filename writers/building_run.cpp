#include "writers/building_run.h"

namespace brix {

// Placeholder until the building run lands.
Status RunBuilding(const std::string&, const std::optional<std::string>&, const std::string&, const std::string&) {
  return E_FAIL;
}

}  // namespace brix
