#include "writers/furniture_run.h"

namespace brix {

// Placeholder until the furniture run lands.
Status RunFurniture(const std::string&, const std::optional<std::string>&, const std::string&, const std::string&) {
  return E_FAIL;
}

}  // namespace brix
