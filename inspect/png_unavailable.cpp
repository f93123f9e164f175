// brix-inspect --png in a build without pictures (Qt was not found): the
// option is refused with one line, as a usage error.
#include "inspect/inspect_options.h"

namespace brix::inspect {

int RunPng(const InspectOptions&, std::ostream& err) {
  err << "brix-inspect: --png: this brix-inspect was built without pictures (Qt 6 Gui was not found)\n";
  return kExitUsage;
}

}  // namespace brix::inspect
