#include "scene/assimp/collada_checks.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "scene/assimp/collada_nodes.h"
#include "scene/assimp/collada_values.h"
#include "scene/assimp/collada_xml.h"
#include "scene/count_budget.h"

namespace brix {
namespace {

// What assimp was measured to spend on an element of the XML tree, and on
// an aiNode with its name and metadata for each placement of a node.
constexpr std::size_t kElementBytes = 70;
constexpr std::size_t kPlacementBytes = 4000;
// An index of a <p> list, and each corner of a primitive made of them.
constexpr std::size_t kIndexBytes = 8;
constexpr std::size_t kCornerBytes = 46;
// A name of a <Name_array> or <IDREF_array>, kept as a string.
constexpr std::size_t kNameBytes = 36;
// assimp collects the elements below some (a <source>, a primitive) by
// recursion: deeper trees would take it near the end of a stack.
constexpr std::size_t kMaxElementDepth = 1024;

// What assimp builds for an element of one of these names, beyond the
// element itself; for most only when it has an id, which assimp keeps it
// under in its libraries.
struct KindCost {
  std::string_view name;
  const char* plural;
  std::size_t bytes;
  bool byId;
};
constexpr KindCost kKindCosts[] = {
    {"effect", "<effect> elements", 1100, true},
    {"geometry", "<geometry> elements", 900, true},
    {"controller", "<controller> elements", 700, true},
    {"float_array", "<float_array> elements", 450, true},
    {"int_array", "<int_array> elements", 450, true},
    {"Name_array", "<Name_array> elements", 450, true},
    {"IDREF_array", "<IDREF_array> elements", 450, true},
    {"bool_array", "<bool_array> elements", 450, true},
    {"image", "<image> elements", 350, true},
    {"node", "<node> elements", 300, false},
    {"material", "<material> elements", 250, true},
    {"light", "<light> elements", 200, true},
    {"camera", "<camera> elements", 200, true},
    {"input", "<input> elements", 180, false},
    {"source", "<source> elements", 80, true},
    {"accessor", "<accessor> elements", 200, false},
    {"param", "<param> elements", 70, false},
};

// What the elements being read belong to, for the values of their
// children: a <source> (its id), its accessor, a primitive, a controller.
struct ValueScope {
  bool effect = false, profile = false, param = false;  // in an <effect>, its profile_COMMON, a <newparam>
  std::optional<std::string> geometry;                  // the id of the open <geometry>
  bool inSource = false;
  std::string source;
  std::size_t accessor = ColladaValues::kNone, primitive = ColladaValues::kNone;
  bool controller = false;
};

bool IsPrimitive(std::string_view name) {
  return name == "triangles" || name == "polylist" || name == "polygons" || name == "lines" || name == "linestrips" ||
         name == "trifans" || name == "tristrips";
}

// The url of an attribute without its '#', or nothing when it has none.
std::optional<std::string> Reference(std::string_view body, std::string_view name) {
  std::optional<std::string> url = Attribute(body, name);
  if (!url || url->empty() || url->front() != '#') return std::nullopt;
  return url->substr(1);
}

// An element's opening tag: its name, what follows up to '>', its parent's
// name, its text up to the next tag, and where it starts.
struct Tag {
  std::string_view name, body, parent, text;
  std::size_t at;
};

// Notes what the element adds to the values; the scope of its children
// when it opens one.
std::optional<ValueScope> NoteValues(ColladaValues& values, const ValueScope& scope, const Tag& tag,
                                     bool& firstAccessor) {
  const std::string_view name = tag.name, body = tag.body, parent = tag.parent;
  const std::size_t at = tag.at;
  if (name == "effect" && parent == "library_effects") {
    values.Effect();
    ValueScope inner = scope;
    inner.effect = true;
    return inner;
  }
  if (scope.effect && name == "profile_COMMON") {
    ValueScope inner = scope;
    inner.profile = true;
    return inner;
  }
  if (scope.profile && name == "newparam") {
    values.EffectParam(Attribute(body, "sid").value_or(""));
    ValueScope inner = scope;
    inner.param = true;
    return inner;
  }
  if (scope.param) {
    if ((name == "init_from" && parent == "surface") || name == "source") values.EffectReference(std::string(tag.text));
    else if (name == "sampler2D")
      if (std::optional<std::string> url = Reference(body, "url")) values.EffectReference(std::move(*url));
    return std::nullopt;
  }
  if (name == "source") {
    ValueScope inner = scope;
    inner.inSource = true;
    inner.source = Attribute(body, "id").value_or("");
    return inner;
  }
  if (scope.inSource && (name == "float_array" || name == "Name_array" || name == "IDREF_array")) {
    values.Array(at, name, Attribute(body, "id").value_or(""), XmlUint(Attribute(body, "count").value_or("")));
  } else if (name == "accessor" && scope.inSource && parent == "technique_common" && firstAccessor) {
    firstAccessor = false;
    const std::optional<std::string> array = Reference(body, "source");
    if (!array) return std::nullopt;  // assimp refuses it
    const std::optional<std::string> stride = Attribute(body, "stride");
    ValueScope inner = scope;
    inner.accessor = values.Accessor(at, scope.source, *array, XmlInt(Attribute(body, "count").value_or("")),
                                     XmlUint(Attribute(body, "offset").value_or("")), stride ? XmlUint(*stride) : 1);
    return inner;
  } else if (name == "param" && scope.accessor != ColladaValues::kNone) {
    values.Param(scope.accessor);
  } else if (IsPrimitive(name) && parent == "mesh") {
    ValueScope inner = scope;
    inner.primitive = values.Primitive(at, name, XmlUint(Attribute(body, "count").value_or("")));
    return inner;
  } else if (name == "geometry" && parent == "library_geometries") {
    ValueScope inner = scope;
    inner.geometry = Attribute(body, "id").value_or("");
    return inner;
  } else if (scope.geometry && name == "input" && parent == "vertices") {
    const std::optional<std::string> source = Reference(body, "source");
    if (source && Attribute(body, "semantic") == "POSITION") values.GeometryPositions(*scope.geometry, *source);
  } else if (name == "controller" && parent == "library_controllers") {
    ValueScope inner = scope;
    const std::optional<std::string> id = Attribute(body, "id");
    inner.controller = bool(id);
    if (id) values.Controller(*id);
    return inner;
  } else if (scope.controller && name == "skin") {
    const std::string source = Attribute(body, "source").value_or("");
    values.ControllerSource(source.empty() ? source : source.substr(1));
  } else if (scope.controller && name == "morph") {
    values.ControllerSource(Attribute(body, "source").value_or(""));
  } else if (scope.controller && name == "vertex_weights") {
    values.Weights(at, XmlInt(Attribute(body, "count").value_or("")));
  } else if (scope.controller && name == "input" && (parent == "joints" || parent == "vertex_weights")) {
    const std::string semantic = Attribute(body, "semantic").value_or("");
    if (std::optional<std::string> source = Reference(body, "source"); source && parent == "joints")
      values.JointInput(semantic, std::move(*source));
    else if (source) values.WeightInput(semantic, std::move(*source));
  }
  return std::nullopt;
}

struct Open {
  std::string_view name;
  std::size_t node = ColladaNodeTrees::kNone;  // the node an element of a node tree stands for
  bool firstAccessor = true;                   // a technique's accessor not read yet
  bool scoped = false;                         // it opened a scope of values
};

// Adds the element to the node trees: a visual scene or a node of one, a
// node of <library_nodes>, an instance of a node, the visual scene that
// <scene> places; the index of the node it stands for, if any.
std::size_t NoteNodes(ColladaNodeTrees& trees, const Tag& tag, std::size_t parentNode) {
  const std::string_view name = tag.name, parent = tag.parent;
  if ((name == "visual_scene" && parent == "library_visual_scenes") ||
      (name == "node" && (parentNode != ColladaNodeTrees::kNone || parent == "library_nodes")))
    return trees.Add(Attribute(tag.body, "id").value_or(""),
                     Attribute(tag.body, "name").value_or(name == "visual_scene" ? "Scene" : ""), parentNode);
  if (name == "instance_node" && parentNode != ColladaNodeTrees::kNone) {
    if (std::optional<std::string> url = Reference(tag.body, "url")) trees.Instance(parentNode, std::move(*url));
  } else if (name == "instance_visual_scene" && parent == "scene") {
    const std::string url = Attribute(tag.body, "url").value_or("");
    trees.PlaceScene(std::string_view(url).substr(url.empty() ? 0 : 1));
  }
  return ColladaNodeTrees::kNone;
}

}  // namespace

Outcome CheckColladaText(std::string_view text) {
  const long double budget = ReadingBudget(text.size());
  ColladaNodeTrees trees;
  ColladaValues values;
  ValueScope scope;
  std::vector<ValueScope> scopes;  // of the open elements that opened one
  std::vector<Open> open;
  std::uint64_t elements = 0, indexes = 0, corners = 0, names = 0;
  std::uint64_t maxOffset = 0;  // of the inputs of the primitive being read
  std::vector<std::uint64_t> kinds(std::size(kKindCosts), 0);
  std::vector<CountedCost> costs{{"XML elements", 0, kElementBytes},
                                 {"placed nodes", 0, kPlacementBytes},
                                 {"indexes of primitives", 0, kIndexBytes},
                                 {"corners of primitives", 0, kCornerBytes},
                                 {"names in <Name_array> and <IDREF_array> elements", 0, kNameBytes}};
  for (const KindCost& kind : kKindCosts) costs.push_back({kind.plural, 0, kind.bytes});
  // What the elements so far cost; past the budget the file is refused
  // whatever follows, and its node trees and values are no longer kept.
  long double cost = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.substr(at, 4) == "<!--") {
      at = text.find("-->", at);
      if (at == std::string_view::npos) break;
      continue;
    }
    if (text.substr(at, 9) == "<![CDATA[") {
      at = text.find("]]>", at);
      if (at == std::string_view::npos) break;
      continue;
    }
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) break;
    if (text[at + 1] == '?' || text[at + 1] == '!') {  // a declaration
      at = close;
      continue;
    }
    std::size_t nameEnd = at + 1;
    while (nameEnd < close && !IsXmlBlank(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
    if (nameEnd == at + 1 && text[nameEnd] == '/') {  // a closing tag
      if (!open.empty() && open.back().scoped) {
        scope = std::move(scopes.back());
        scopes.pop_back();
      }
      if (!open.empty()) open.pop_back();
      at = close;
      continue;
    }
    const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
    const std::string_view body = text.substr(nameEnd, close - nameEnd);
    const bool empty = close > at && text[close - 1] == '/';
    const std::string_view parent = open.empty() ? std::string_view() : open.back().name;
    const std::size_t parentNode = open.empty() ? ColladaNodeTrees::kNone : open.back().node;
    const bool kept = cost <= budget;
    ++elements;
    cost += kElementBytes;
    for (std::size_t k = 0; k < std::size(kKindCosts); ++k)
      if (name == kKindCosts[k].name && (!kKindCosts[k].byId || Attribute(body, "id"))) {
        ++kinds[k];
        cost += kKindCosts[k].bytes;
      }
    if (name == "Name_array" || name == "IDREF_array") {
      const std::uint64_t counted = XmlUint(Attribute(body, "count").value_or(""));
      names += counted;
      cost += (long double)counted * kNameBytes;
    }
    Open element{name};
    if (name == "p" || name == "vcount" || name == "v" || name == "h") {
      std::uint64_t numbers = 0, sum = 0;
      std::function<void(std::uint64_t)> each;
      if (kept && scope.controller && parent == "vertex_weights" && name == "vcount")
        each = [&](std::uint64_t n) { values.WeightCount(n); };
      else if (kept && scope.controller && parent == "vertex_weights" && name == "v")
        each = [&](std::uint64_t n) { values.WeightIndex(n); };
      else if (kept && scope.primitive != ColladaValues::kNone && name == "vcount")
        each = [&](std::uint64_t n) { sum += n; };
      if (!empty)
        if (Outcome list = CheckList(text, close + 1, at, name, numbers, each); !list) return list;
      if (kept && scope.primitive != ColladaValues::kNone && name == "vcount")
        values.PrimitiveCounts(scope.primitive, sum);
      if (kept && scope.primitive != ColladaValues::kNone && name == "p")
        values.PrimitiveList(scope.primitive, maxOffset + 1);
      if (name == "p") {
        const std::uint64_t made = numbers / (std::min<std::uint64_t>(maxOffset, numbers) + 1);
        indexes += numbers;
        corners += made;
        cost += (long double)numbers * kIndexBytes + (long double)made * kCornerBytes;
      }
    }
    if (IsPrimitive(name)) maxOffset = 0;
    if (name == "input") maxOffset = std::max(maxOffset, XmlUint(Attribute(body, "offset").value_or("")));
    if (kept)
      if (std::optional<ValueScope> inner = NoteValues(
              values, scope, {name, body, parent, text.substr(close + 1, text.find('<', close + 1) - close - 1), at},
              open.empty() ? element.firstAccessor : open.back().firstAccessor);
          inner && !empty) {
        scopes.push_back(std::exchange(scope, std::move(*inner)));
        element.scoped = true;
      }
    if (kept) element.node = NoteNodes(trees, {name, body, parent, {}, at}, parentNode);
    if (!empty) open.push_back(element);
    if (open.size() > kMaxElementDepth)
      return Error::Malformed("its elements are nested more than " + FormatCount(kMaxElementDepth) + " levels deep");
    at = close;
  }

  std::uint64_t placements = 0;
  if (cost <= budget) {
    if (Outcome checked = values.Check(text.size()); !checked) return checked;
    if (Outcome placed = trees.Check(std::uint64_t(budget / kPlacementBytes), placements); !placed) return placed;
  }
  costs[0].count = elements;
  costs[1].count = placements;
  costs[2].count = indexes;
  costs[3].count = corners;
  costs[4].count = names;
  for (std::size_t k = 0; k < std::size(kKindCosts); ++k) costs[5 + k].count = kinds[k];
  return CheckCounts(costs.data(), costs.size(), budget);
}

}  // namespace brix
