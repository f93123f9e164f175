#include "scene/assimp/collada_values.h"

#include <algorithm>

#include "common/number_format.h"
#include "scene/assimp/collada_xml.h"

namespace brix {
namespace {

std::string At(std::string_view element, std::size_t at) {
  return "its <" + std::string(element) + "> element at byte " + FormatCount(at);
}

}  // namespace

void ColladaValues::Array(std::size_t at, std::string_view kind, std::string id, std::uint64_t count) {
  if (count > largestArray_.count) largestArray_ = {at, kind, count};
  arrays_[std::move(id)] = count;
}

std::size_t ColladaValues::Accessor(std::size_t at, std::string owner, std::string array, std::int64_t count,
                                    std::uint64_t offset, std::uint64_t stride) {
  accessors_.push_back({at, std::move(array), count, offset, stride});
  accessorOf_[std::move(owner)] = accessors_.size() - 1;
  return accessors_.size() - 1;
}

std::size_t ColladaValues::Primitive(std::size_t at, std::string_view kind, std::uint64_t count) {
  primitives_.push_back({at, kind, count});
  return primitives_.size() - 1;
}

void ColladaValues::PrimitiveList(std::size_t primitive, std::uint64_t offsets) {
  PrimitiveValues& p = primitives_[primitive];
  ++p.lists;
  // The indexes assimp reserves for the list before it reads it.
  const std::uint64_t expected = p.kind == "triangles"  ? 3 * p.count
                                 : p.kind == "lines"    ? 2 * p.count
                                 : p.kind == "polylist" ? p.vcountSum
                                                        : 0;
  p.reserved = std::max(p.reserved, expected * offsets);
}

void ColladaValues::GeometryPositions(const std::string& geometry, std::string source) {
  positions_.emplace(geometry, std::move(source));
}

void ColladaValues::EffectParam(std::string sid) {
  if (effects_.empty()) return;
  effects_.back()[sid];
  param_ = std::move(sid);
}

void ColladaValues::EffectReference(std::string name) {
  if (!effects_.empty()) effects_.back()[param_].push_back(std::move(name));
}

void ColladaValues::Controller(std::string id) {
  skins_.emplace_back();
  controllers_[std::move(id)] = skins_.size() - 1;
}

void ColladaValues::ControllerSource(std::string id) {
  if (!skins_.empty()) skins_.back().source = std::move(id);
}

void ColladaValues::JointInput(std::string_view semantic, std::string source) {
  if (skins_.empty()) return;
  if (semantic == "JOINT") skins_.back().jointNames = std::move(source);
  else if (semantic == "INV_BIND_MATRIX") skins_.back().bindMatrices = std::move(source);
}

void ColladaValues::Weights(std::size_t at, std::int64_t count) {
  if (skins_.empty()) return;
  Skin& skin = skins_.back();
  skin.at = at;
  skin.vertices = count;
  skin.counted = skin.weights = skin.indexes = skin.maxJoint = skin.maxWeight = 0;
}

void ColladaValues::WeightInput(std::string_view semantic, std::string source) {
  if (skins_.empty()) return;
  if (semantic == "JOINT") skins_.back().weightJoints = std::move(source);
  else if (semantic == "WEIGHT") skins_.back().weightValues = std::move(source);
}

void ColladaValues::WeightCount(std::uint64_t count) {
  if (skins_.empty()) return;
  Skin& skin = skins_.back();
  if (std::int64_t(skin.counted) >= skin.vertices) return;
  ++skin.counted;
  skin.weights += count;
}

void ColladaValues::WeightIndex(std::uint64_t index) {
  if (skins_.empty()) return;
  Skin& skin = skins_.back();
  if (skin.indexes >= 2 * skin.weights) return;
  std::uint64_t& most = skin.indexes % 2 == 0 ? skin.maxJoint : skin.maxWeight;
  most = std::max(most, index);
  ++skin.indexes;
}

// assimp reads the values of an accessor's elements below its count, at
// its offset, stride and the places of its params, without looking at how
// many its array holds.
Outcome ColladaValues::CheckAccessors() const {
  for (const AccessorValues& a : accessors_) {
    const auto array = arrays_.find(a.array);
    if (a.count == 0 || array == arrays_.end()) continue;
    // A negative count is read as a huge one.
    const long double last = a.count < 0 ? 1e30L : (long double)(a.count - 1);
    // A stride of 0 reads one value for every element: each still counts.
    const long double end =
        a.offset + last * std::max<std::uint64_t>(a.stride, 1) + std::max<std::uint64_t>(a.params, 1);
    if (end > array->second) return Error::Malformed(At("accessor", a.at) + " reads past the end of its array");
  }
  return {};
}

Outcome ColladaValues::CheckSkins(std::size_t textBytes) const {
  const auto accessor = [&](const std::string& source) -> const AccessorValues* {
    const auto found = accessorOf_.find(source);
    return found == accessorOf_.end() ? nullptr : &accessors_[found->second];
  };
  const auto arrayCount = [&](const AccessorValues* a) -> std::int64_t {
    const auto found = a ? arrays_.find(a->array) : arrays_.end();
    return found == arrays_.end() ? -1 : std::int64_t(found->second);
  };
  for (const Skin& skin : skins_) {
    if (skin.at == kNone) continue;
    const std::string where = At("vertex_weights", skin.at);
    if (skin.vertices < 0 || std::uint64_t(skin.vertices) > textBytes / 2)
      return Error::Malformed(where + " counts more vertices than the file holds");
    if (skin.weights > textBytes / 4) return Error::Malformed(where + " counts more weights than the file holds");
    // assimp finds a vertex's weights by its position's index.
    std::string mesh = skin.source;
    for (std::size_t steps = 0; controllers_.count(mesh) && steps <= controllers_.size(); ++steps)
      mesh = skins_[controllers_.at(mesh)].source;
    if (const auto found = positions_.find(mesh); found != positions_.end())
      if (const AccessorValues* points = accessor(found->second); points && points->count > skin.vertices)
        return Error::Malformed(where + " weights fewer vertices than its mesh holds");
    const AccessorValues* names = accessor(skin.jointNames);
    const std::int64_t joints = arrayCount(names);
    if (joints >= 0 && skin.indexes > 0 && skin.maxJoint >= std::uint64_t(joints))
      return Error::Malformed(where + " names a joint that its skin does not hold");
    if (joints > 0 && names->offset + (long double)(joints - 1) * names->stride >= joints)
      return Error::Malformed(where + " belongs to a skin whose joint names are read past their end");
    const AccessorValues* matrices = accessor(skin.bindMatrices);
    const std::int64_t matrixValues = arrayCount(matrices);
    if (joints > 0 && matrixValues >= 0 &&
        matrices->offset + (long double)(joints - 1) * matrices->stride + 12 > matrixValues)
      return Error::Malformed(where + " belongs to a skin of fewer bind matrices than joints");
    const AccessorValues* weights = accessor(skin.weightValues);
    const std::int64_t weightValues = arrayCount(weights);
    if (weightValues > 0 && skin.indexes > 1 &&
        weights->offset + (long double)skin.maxWeight * weights->stride >= weightValues)
      return Error::Malformed(where + " names a weight that its skin does not hold");
  }
  return {};
}

// assimp follows each controller's source through the controllers until
// it reaches another kind of object: a loop of them would never end.
Outcome ColladaValues::CheckControllerSources() const {
  std::vector<char> state(skins_.size(), 0);  // 0 new, 1 on the path, 2 done
  for (const auto& [id, start] : controllers_) {
    std::vector<std::size_t> path;
    for (std::size_t c = start; state[c] != 2;) {
      if (state[c] == 1) return Error::Malformed("its controllers are their own sources");
      state[c] = 1;
      path.push_back(c);
      const auto next = controllers_.find(skins_[c].source);
      if (next == controllers_.end()) break;
      c = next->second;
    }
    for (std::size_t c : path) state[c] = 2;
  }
  return {};
}

// assimp follows a texture's parameter through the effect's parameters
// until it reaches a name that is none: a loop of them would never end.
Outcome ColladaValues::CheckEffectParams() const {
  for (const auto& params : effects_) {
    std::unordered_map<std::string_view, char> state;  // 1 on the path, 2 done
    for (const auto& [start, references] : params) {
      if (state[start] == 2) continue;
      // Each open parameter with the index of its next reference.
      std::vector<std::pair<std::string_view, std::size_t>> stack{{start, 0}};
      state[start] = 1;
      while (!stack.empty()) {
        auto& [param, next] = stack.back();
        const std::vector<std::string>& refs = params.at(std::string(param));
        if (next == refs.size()) {
          state[param] = 2;
          stack.pop_back();
          continue;
        }
        const std::string& ref = refs[next++];
        if (!params.count(ref)) continue;
        char& seen = state[ref];
        if (seen == 1) return Error::Malformed("its effects' parameters refer to themselves");
        if (seen == 0) {
          seen = 1;
          stack.push_back({ref, 0});
        }
      }
    }
  }
  return {};
}

Outcome ColladaValues::Check(std::size_t textBytes) const {
  if (largestArray_.count > textBytes / 2)
    return Error::Malformed(At(largestArray_.kind, largestArray_.at) + " counts more values than the file holds");
  for (const PrimitiveValues& p : primitives_) {
    // Reserved before assimp reads the lists: the counts of polygons and
    // of their indexes.
    if ((p.kind == "polylist" && p.count > textBytes / 2) || p.reserved > textBytes / 2)
      return Error::Malformed(At(p.kind, p.at) + " counts more primitives than the file holds");
    // assimp asserts that these count the primitives of their lists.
    const bool matched = p.kind == "polygons"                            ? p.lists == p.count
                         : p.kind == "triangles" || p.kind == "polylist" ? p.count == 0 || p.lists == 1
                                                                         : true;
    if (!matched)
      return Error::Malformed(At(p.kind, p.at) + " counts " + FormatCount(p.count) +
                              " primitives, which its <p> lists (" + FormatCount(p.lists) + ") do not match");
  }
  if (Outcome accessors = CheckAccessors(); !accessors) return accessors;
  if (Outcome skins = CheckSkins(textBytes); !skins) return skins;
  if (Outcome effects = CheckEffectParams(); !effects) return effects;
  return CheckControllerSources();
}

}  // namespace brix
