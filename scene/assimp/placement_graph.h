// The nodes a scene expands to when a reader copies a node below each
// parent that lists it (Collada's instanced nodes, FBX models with several
// parents): counted along every path, without recursion, so that a few
// bytes that would expand to billions of nodes, loop or nest deeper than a
// reader's recursion reaches are found before the reader builds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brix {

struct PlacementCount {
  bool cycle = false;            // a node lies below itself
  std::uint64_t placements = 0;  // nodes below the roots, roots included; at most limit + 1
  std::size_t depth = 0;         // the longest chain of nodes below any node; at most depthLimit + 1
};

// children[n] lists the nodes placed below node n, a node once for each
// time it is placed there; roots are placed once each time they are listed.
PlacementCount CountPlacements(const std::vector<std::vector<std::size_t>>& children,
                               const std::vector<std::size_t>& roots, std::uint64_t limit, std::size_t depthLimit);

}  // namespace brix
