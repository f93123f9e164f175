#include "scene/assimp/fbx_counts.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/number_format.h"
#include "scene/assimp/fbx_records.h"
#include "scene/assimp/placement_graph.h"
#include "scene/count_budget.h"

namespace brix {
namespace {

// What assimp was measured to spend on a token of its tokenizers (a
// binary property, or an ASCII value, comma, bracket or key), an element
// of its parse tree beyond its key's token, a Model object, an aiNode for
// each placement of a model, and each polygon corner of a mesh.
constexpr std::size_t kBinaryTokenBytes = 125, kAsciiTokenBytes = 70;
constexpr std::size_t kBinaryRecordBytes = 70, kAsciiRecordBytes = 140;
constexpr std::size_t kModelBytes = 4000;
constexpr std::size_t kPlacementBytes = 2400;
constexpr std::size_t kCornerBytes = 40;
// What assimp converts an object connected to another (a material, a
// texture) to, beyond its records' tokens.
constexpr std::size_t kConnectedBytes = 1200;
// Deeper chains of models would take assimp's recursion near the end of a
// stack.
constexpr std::size_t kMaxModelDepth = 256;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "*N" followed by "{", spaces and line ends between: each element takes
// at least a digit and a comma.
Outcome CheckAsciiArrays(std::string_view text) {
  for (std::size_t at = text.find('*'); at != std::string_view::npos; at = text.find('*', at + 1)) {
    std::size_t end = at + 1;
    std::uint64_t count = 0;
    for (; end < text.size() && IsDigit(text[end]); ++end)
      if (count <= text.size()) count = count * 10 + std::uint64_t(text[end] - '0');
    if (end == at + 1) continue;
    const std::size_t digitsEnd = end;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n'))
      ++end;
    if (end >= text.size() || text[end] != '{') continue;
    if (count > text.size() / 2 + 1)
      return Error::Malformed("an array counts " +
                              std::string(text.substr(at + 1, std::min<std::size_t>(digitsEnd - at - 1, 20))) +
                              " elements, more than the file holds");
  }
  return {};
}

// assimp takes a geometry's "Layer" record's index without looking: one
// without it (a "Layer:" followed by no number) crashes it.
Outcome CheckAsciiLayers(std::string_view text) {
  for (std::size_t at = text.find("Layer:"); at != std::string_view::npos; at = text.find("Layer:", at + 6)) {
    if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != '\n' && text[at - 1] != '\r' &&
        text[at - 1] != '{')
      continue;  // the end of another name
    std::size_t value = at + 6;
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
    if (value >= text.size() || !(IsDigit(text[value]) || text[value] == '-'))
      return Error::Malformed(kLayerWithoutIndex);
  }
  return {};
}

// The models as assimp places them: below the scene's root (id 0) and
// below each model for every object-object connection to it, the last of
// objects of equal ids counted; and the other objects connected to any,
// which assimp converts.
Outcome CheckModels(const FbxRecords& records, long double budget, std::uint64_t& models, std::uint64_t& placements,
                    std::uint64_t& connected) {
  std::unordered_map<std::uint64_t, bool> isModel;
  for (const FbxRecords::Object& object : records.objects)
    if (object.id != 0) isModel[object.id] = object.model;
  {
    std::unordered_set<std::uint64_t> seen;
    for (const FbxRecords::Link& link : records.links)
      if (const auto found = isModel.find(link.child); found != isModel.end() && !found->second)
        connected += seen.insert(link.child).second;
  }
  std::unordered_map<std::uint64_t, std::size_t> index{{0, 0}};
  for (const auto& [id, model] : isModel)
    if (model) index.emplace(id, index.size());
  std::vector<std::vector<std::size_t>> children(index.size());
  for (const FbxRecords::Link& link : records.links) {
    const auto child = index.find(link.child), parent = index.find(link.parent);
    if (child != index.end() && child->second != 0 && parent != index.end())
      children[parent->second].push_back(child->second);
  }
  const std::uint64_t limit = std::uint64_t(budget / kPlacementBytes);
  const PlacementCount placed = CountPlacements(children, {0}, limit + 1, kMaxModelDepth + 1);
  if (placed.cycle) return Error::Malformed("a model is among its own parents");
  if (placed.depth > kMaxModelDepth + 1)
    return Error::Malformed("its models are nested more than " + FormatCount(kMaxModelDepth) + " levels deep");
  models = index.size() - 1;
  placements = placed.placements - 1;  // the root is no model
  if (placements > limit)
    return Error::Malformed("its models' connections place more than the " + FormatCount(limit) +
                            " models Brix reads from a file of its size");
  return {};
}

}  // namespace

Outcome CheckFbxCounts(std::string_view bytes) {
  FbxRecords records;
  const bool binary = bytes.substr(0, 18) == "Kaydara FBX Binary";
  if (binary) {
    if (Outcome walked = WalkBinaryFbx(bytes, records); !walked) return walked;
  } else {
    if (Outcome arrays = CheckAsciiArrays(bytes); !arrays) return arrays;
    if (Outcome layers = CheckAsciiLayers(bytes); !layers) return layers;
    if (Outcome walked = WalkAsciiFbx(bytes, records); !walked) return walked;
  }
  const long double budget = ReadingBudget(bytes.size());
  if (records.arrayBytes > budget)
    return Error::Malformed("its arrays hold " + FormatCount(std::uint64_t(records.arrayBytes)) +
                            " bytes, more than Brix reads from a file of its size");
  if (records.depth > kMaxFbxRecordDepth)
    return Error::Malformed("its records are nested more than " + FormatCount(kMaxFbxRecordDepth) + " levels deep");
  // The models as many as their records first: the graph of a file
  // refused for what it holds is not built.
  std::uint64_t models = 0, placements = 0, connected = 0;
  for (const FbxRecords::Object& object : records.objects) models += object.model;
  CountedCost costs[] = {
      {binary ? "properties" : "tokens", records.tokens, binary ? kBinaryTokenBytes : kAsciiTokenBytes},
      {"records", records.records, binary ? kBinaryRecordBytes : kAsciiRecordBytes},
      {"models", models, kModelBytes},
      {"placed models", 0, kPlacementBytes},
      {"polygon corners", records.corners, kCornerBytes},
      {"bytes of arrays", std::uint64_t(records.keptArrayBytes + records.largestArrayBytes), 1},
      {"connected objects", 0, kConnectedBytes},
  };
  if (Outcome held = CheckCounts(costs, std::size(costs), budget); !held) return held;
  if (Outcome placed = CheckModels(records, budget, models, placements, connected); !placed) return placed;
  costs[2].count = models;
  costs[3].count = placements;
  costs[6].count = connected;
  return CheckCounts(costs, std::size(costs), budget);
}

}  // namespace brix
