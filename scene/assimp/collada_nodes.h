// The node trees of a Collada file as assimp's Collada reader keeps and
// links them, collected while the file is scanned and checked before
// assimp copies them: visual scenes and the nodes of <library_nodes> by
// id (the last of equal ids kept), nested nodes, and <instance_node> urls
// resolved as assimp resolves them, a library tree by id or else the
// scene's first node, in document order, of that name or id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"

namespace brix {

class ColladaNodeTrees {
public:
  static constexpr std::size_t kNone = SIZE_MAX;

  // A node below parent, or a tree of the library (a visual scene or a top
  // node of <library_nodes>) when parent is kNone; its index.
  std::size_t Add(std::string id, std::string name, std::size_t parent);
  // An <instance_node> of node; url without its '#'.
  void Instance(std::size_t node, std::string url);
  // The <instance_visual_scene> of <scene>: the library's tree of that id
  // now, once.
  void PlaceScene(std::string_view id);

  // Fails when nodes instance themselves, nest deeper than assimp's
  // recursions safely reach, or expand to more placed nodes than limit;
  // placements is the count of placed nodes.
  Outcome Check(std::uint64_t limit, std::uint64_t& placements) const;

private:
  struct Node {
    std::string_view id, name;
    std::vector<std::size_t> children;
  };
  std::string_view Keep(std::string text);

  std::deque<std::string> strings_;
  std::vector<Node> nodes_;
  std::vector<std::pair<std::size_t, std::string_view>> instances_;
  std::unordered_map<std::string_view, std::size_t> library_;
  std::size_t root_ = kNone;
  bool placed_ = false;
};

}  // namespace brix
