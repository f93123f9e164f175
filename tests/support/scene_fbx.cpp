// The builder's scene as ASCII FBX 7.4 (written in the next step).
#include <stdexcept>

#include "tests/support/scene_form_parts.h"

namespace brix::test::form_parts {

std::string MakeFbx(const std::vector<MeshSpec>&, const std::vector<std::optional<std::size_t>>&,
                    const std::vector<MaterialSpec>&, const std::vector<NodeSpec>&) {
  throw std::logic_error("no FBX form yet");
}

}  // namespace brix::test::form_parts
