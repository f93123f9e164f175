#include "writers/general_import.h"

namespace brix {

// Placeholder until the general import lands.
Status RunGeneralImport(const std::string&, const std::optional<std::string>&, const std::string&, bool, bool,
                        const JointDescList*) {
  return E_FAIL;
}

}  // namespace brix
