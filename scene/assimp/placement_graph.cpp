#include "scene/assimp/placement_graph.h"

#include <algorithm>
#include <utility>

namespace brix {

PlacementCount CountPlacements(const std::vector<std::vector<std::size_t>>& children,
                               const std::vector<std::size_t>& roots, std::uint64_t limit, std::size_t depthLimit) {
  PlacementCount out;
  const std::size_t count = children.size();
  std::vector<std::uint64_t> size(count, 0);
  std::vector<std::size_t> depth(count, 0);
  std::vector<char> state(count, 0);  // 0 new, 1 on the path, 2 counted
  // Each open node with the index of its next child to visit.
  std::vector<std::pair<std::size_t, std::size_t>> stack;
  for (std::size_t start = 0; start < count; ++start) {
    if (state[start] == 2) continue;
    stack.push_back({start, 0});
    state[start] = 1;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next == children[node].size()) {
        std::uint64_t total = 1;
        std::size_t deepest = 0;
        for (std::size_t c : children[node]) {
          total = std::min(limit + 1, total + size[c]);
          deepest = std::max(deepest, depth[c]);
        }
        size[node] = total;
        depth[node] = std::min(depthLimit + 1, deepest + 1);
        out.depth = std::max(out.depth, depth[node]);
        state[node] = 2;
        stack.pop_back();
        continue;
      }
      const std::size_t child = children[node][next++];
      if (state[child] == 1) {
        out.cycle = true;
        return out;
      }
      if (state[child] == 0) {
        state[child] = 1;
        stack.push_back({child, 0});
      }
    }
  }
  for (std::size_t r : roots) out.placements = std::min(limit + 1, out.placements + size[r]);
  return out;
}

}  // namespace brix
