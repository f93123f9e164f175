#include "scene/assimp/collada_nodes.h"

#include <utility>

#include "common/number_format.h"
#include "scene/assimp/placement_graph.h"

namespace brix {
namespace {

// Deeper node trees would take assimp's recursions near the end of a stack.
constexpr std::size_t kMaxNodeDepth = 256;

}  // namespace

std::string_view ColladaNodeTrees::Keep(std::string text) {
  if (text.empty()) return {};
  return strings_.emplace_back(std::move(text));
}

std::size_t ColladaNodeTrees::Add(std::string id, std::string name, std::size_t parent) {
  const std::size_t index = nodes_.size();
  nodes_.push_back({Keep(std::move(id)), Keep(std::move(name)), {}});
  if (parent != kNone) nodes_[parent].children.push_back(index);
  else library_[nodes_.back().id] = index;
  return index;
}

void ColladaNodeTrees::Instance(std::size_t node, std::string url) {
  instances_.push_back({node, Keep(std::move(url))});
}

void ColladaNodeTrees::PlaceScene(std::string_view id) {
  if (placed_) return;
  placed_ = true;
  if (auto found = library_.find(id); found != library_.end()) root_ = found->second;
}

Outcome ColladaNodeTrees::Check(std::uint64_t limit, std::uint64_t& placements) const {
  std::unordered_map<std::string_view, std::size_t> inScene;
  std::vector<std::size_t> pending;
  if (root_ != kNone) pending.push_back(root_);
  while (!pending.empty()) {
    const std::size_t n = pending.back();
    pending.pop_back();
    inScene.emplace(nodes_[n].name, n);
    inScene.emplace(nodes_[n].id, n);
    pending.insert(pending.end(), nodes_[n].children.rbegin(), nodes_[n].children.rend());
  }
  std::vector<std::vector<std::size_t>> children(nodes_.size());
  for (std::size_t n = 0; n < nodes_.size(); ++n) children[n] = nodes_[n].children;
  for (const auto& [node, url] : instances_) {
    if (auto found = library_.find(url); found != library_.end()) children[node].push_back(found->second);
    else if (auto named = inScene.find(url); named != inScene.end()) children[node].push_back(named->second);
  }
  const std::vector<std::size_t> roots = root_ == kNone ? std::vector<std::size_t>() : std::vector<std::size_t>{root_};
  const PlacementCount placed = CountPlacements(children, roots, limit, kMaxNodeDepth);
  placements = placed.placements;
  if (placed.cycle) return Error::Malformed("its nodes instance themselves");
  if (placed.depth > kMaxNodeDepth)
    return Error::Malformed("its nodes are nested more than " + FormatCount(kMaxNodeDepth) + " levels deep");
  if (placed.placements > limit)
    return Error::Malformed(
        (instances_.empty() ? "its scene holds more than the " : "its node instances expand to more than the ") +
        FormatCount(limit) + " nodes Brix reads from a file of its size");
  return {};
}

}  // namespace brix
