#include "scene/assimp/collada_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/number_format.h"
#include "scene/assimp/placement_graph.h"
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
// Deeper node trees would take assimp's recursions near the end of a stack.
constexpr std::size_t kMaxNodeDepth = 256;

// What assimp builds for an element of one of these names, beyond the
// element itself; for most only when it has an id, which assimp keeps it
// under in its libraries.
struct KindCost {
  std::string_view name;
  std::size_t bytes;
  bool byId;
};
constexpr KindCost kKindCosts[] = {
    {"effect", 1100, true},   {"geometry", 900, true},   {"controller", 700, true},  {"float_array", 450, true},
    {"int_array", 450, true}, {"Name_array", 450, true}, {"IDREF_array", 450, true}, {"bool_array", 450, true},
    {"image", 350, true},     {"node", 300, false},      {"material", 250, true},    {"light", 200, true},
    {"camera", 200, true},    {"input", 180, false},     {"source", 80, true},       {"param", 70, false},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of attribute name in a tag body as the XML parser gives it:
// character references replaced, line ends and tabs as spaces.
std::optional<std::string> Attribute(std::string_view body, std::string_view name) {
  for (std::size_t at = body.find(name); at != std::string_view::npos; at = body.find(name, at + 1)) {
    if (at > 0 && !IsBlank(body[at - 1])) continue;
    std::size_t p = at + name.size();
    while (p < body.size() && IsBlank(body[p])) ++p;
    if (p >= body.size() || body[p] != '=') continue;
    ++p;
    while (p < body.size() && IsBlank(body[p])) ++p;
    if (p >= body.size() || (body[p] != '"' && body[p] != '\'')) continue;
    const std::size_t close = body.find(body[p], p + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view raw = body.substr(p + 1, close - p - 1);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (IsBlank(raw[i])) {
        value += ' ';
        continue;
      }
      const std::size_t semicolon = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
      if (semicolon == std::string_view::npos) {
        value += raw[i];
        continue;
      }
      const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
      static constexpr std::pair<std::string_view, char> kNamed[] = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      bool known = false;
      for (const auto& [n, c] : kNamed)
        if (entity == n) value += c, known = true;
      if (!known && entity.size() > 1 && entity[0] == '#') {
        const bool hex = entity[1] == 'x';
        std::uint32_t code = 0;
        for (char c : entity.substr(hex ? 2 : 1)) {
          const int digit = IsDigit(c)                                      ? c - '0'
                            : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                            : -1;
          if (digit < 0 || code > 0x10FFFF) break;
          code = code * (hex ? 16 : 10) + std::uint32_t(digit);
        }
        // The code point as UTF-8.
        if (code < 0x80) value += char(code);
        else if (code < 0x800) value += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
        else if (code < 0x10000)
          value += {char(0xE0 | code >> 12), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
        else
          value += {char(0xF0 | code >> 18), char(0x80 | ((code >> 12) & 0x3F)), char(0x80 | ((code >> 6) & 0x3F)),
                    char(0x80 | (code & 0x3F))};
        known = true;
      }
      if (!known) {
        value += raw[i];
        continue;
      }
      i = semicolon;
    }
    return value;
  }
  return std::nullopt;
}

// The numbers of an index list (<p>, <vcount>, <v>, <h>) from contentAt to
// the next element, CDATA sections included; fails on a character that is
// no digit, which would keep assimp's parser adding the same index.
Outcome CheckList(std::string_view text, std::size_t contentAt, std::size_t tagAt, std::string_view list,
                  std::uint64_t& numbers) {
  const Error bad = Error::Malformed("its <" + std::string(list) + "> list at byte " + FormatCount(tagAt) +
                                     " holds a character that is no digit");
  bool inNumber = false;
  for (std::size_t i = contentAt; i < text.size(); ++i) {
    if (text[i] == '<') {
      if (text.substr(i, 4) == "<!--") {
        i = text.find("-->", i);
        if (i == std::string_view::npos) break;
        i += 2;
        continue;
      }
      if (text.substr(i, 9) != "<![CDATA[") break;
      const std::size_t end = text.find("]]>", i);
      if (end == std::string_view::npos) return bad;
      for (std::size_t k = i + 9; k < end; ++k) {
        if (!IsDigit(text[k]) && !IsBlank(text[k])) return bad;
        if (IsDigit(text[k]) && !inNumber) ++numbers;
        inNumber = IsDigit(text[k]);
      }
      i = end + 2;
      continue;
    }
    if (!IsDigit(text[i]) && !IsBlank(text[i])) return bad;
    if (IsDigit(text[i]) && !inNumber) ++numbers;
    inNumber = IsDigit(text[i]);
  }
  return {};
}

// A node as assimp's Collada parser keeps it: a visual scene, a node of
// <library_nodes>, or one nested in either.
struct Node {
  std::string id, name;
  std::vector<std::size_t> children;   // nested nodes
  std::vector<std::string> instances;  // <instance_node> urls without their '#'
};

struct Open {
  std::string_view name;
  std::size_t node = SIZE_MAX;  // the Node an element of a node tree stands for
};

}  // namespace

Outcome CheckColladaText(std::string_view text) {
  std::vector<Node> nodes;
  // assimp's library of node trees: visual scenes and the top nodes of
  // <library_nodes> by id, the last of equal ids kept.
  std::unordered_map<std::string, std::size_t> library;
  std::size_t root = SIZE_MAX;
  std::vector<Open> open;
  std::uint64_t elements = 0, indexes = 0, corners = 0;
  std::uint64_t maxOffset = 0;  // of the inputs of the primitive being read
  std::vector<std::uint64_t> kinds(std::size(kKindCosts), 0);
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
    while (nameEnd < close && !IsBlank(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
    if (nameEnd == at + 1 && text[nameEnd] == '/') {  // a closing tag
      if (!open.empty()) open.pop_back();
      at = close;
      continue;
    }
    const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
    const std::string_view body = text.substr(nameEnd, close - nameEnd);
    const bool empty = close > at && text[close - 1] == '/';
    const std::string_view parent = open.empty() ? std::string_view() : open.back().name;
    const std::size_t parentNode = open.empty() ? SIZE_MAX : open.back().node;
    ++elements;
    for (std::size_t k = 0; k < std::size(kKindCosts); ++k)
      if (name == kKindCosts[k].name && (!kKindCosts[k].byId || Attribute(body, "id"))) ++kinds[k];
    Open element{name};
    if (name == "p" || name == "vcount" || name == "v" || name == "h") {
      std::uint64_t numbers = 0;
      if (!empty)
        if (Outcome list = CheckList(text, close + 1, at, name, numbers); !list) return list;
      if (name == "p") {
        indexes += numbers;
        corners += numbers / (std::min<std::uint64_t>(maxOffset, numbers) + 1);
      }
    } else if (name == "triangles" || name == "polylist" || name == "polygons" || name == "lines" ||
               name == "linestrips" || name == "trifans" || name == "tristrips") {
      maxOffset = 0;
    } else if (name == "input") {
      std::uint64_t offset = 0;
      for (char c : Attribute(body, "offset").value_or("")) {
        if (!IsDigit(c)) break;
        offset = std::min<std::uint64_t>(offset * 10 + std::uint64_t(c - '0'), UINT32_MAX);
      }
      maxOffset = std::max(maxOffset, offset);
    } else if ((name == "visual_scene" && parent == "library_visual_scenes") ||
               (name == "node" && (parentNode != SIZE_MAX || parent == "library_nodes"))) {
      element.node = nodes.size();
      Node node;
      node.id = Attribute(body, "id").value_or("");
      node.name = Attribute(body, "name").value_or(name == "visual_scene" ? "Scene" : "");
      if (parentNode != SIZE_MAX) nodes[parentNode].children.push_back(element.node);
      else library[node.id] = element.node;
      nodes.push_back(std::move(node));
    } else if (name == "instance_node" && parentNode != SIZE_MAX) {
      const std::string url = Attribute(body, "url").value_or("");
      if (!url.empty() && url.front() == '#') nodes[parentNode].instances.push_back(url.substr(1));
    } else if (name == "instance_visual_scene" && parent == "scene" && root == SIZE_MAX) {
      const std::string url = Attribute(body, "url").value_or("");
      if (auto found = library.find(url.substr(url.empty() ? 0 : 1)); found != library.end()) root = found->second;
    }
    if (!empty) open.push_back(element);
    at = close;
  }

  // An instance names a tree of the library by id, or else the first node
  // of the scene's tree, in document order, of that name or id.
  std::unordered_map<std::string, std::size_t> inScene;
  std::vector<std::size_t> pending;
  if (root != SIZE_MAX) pending.push_back(root);
  while (!pending.empty()) {
    const std::size_t n = pending.back();
    pending.pop_back();
    inScene.emplace(nodes[n].name, n);
    inScene.emplace(nodes[n].id, n);
    pending.insert(pending.end(), nodes[n].children.rbegin(), nodes[n].children.rend());
  }
  std::vector<std::vector<std::size_t>> children(nodes.size());
  bool instanced = false;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    children[n] = nodes[n].children;
    instanced = instanced || !nodes[n].instances.empty();
    for (const std::string& url : nodes[n].instances) {
      if (auto found = library.find(url); found != library.end()) children[n].push_back(found->second);
      else if (auto named = inScene.find(url); named != inScene.end()) children[n].push_back(named->second);
    }
  }
  const long double budget = ReadingBudget(text.size());
  const std::uint64_t limit = std::uint64_t(budget / kPlacementBytes);
  const std::vector<std::size_t> roots = root == SIZE_MAX ? std::vector<std::size_t>() : std::vector<std::size_t>{root};
  const PlacementCount placed = CountPlacements(children, roots, limit, kMaxNodeDepth);
  if (placed.cycle) return Error::Malformed("its nodes instance themselves");
  if (placed.depth > kMaxNodeDepth)
    return Error::Malformed("its nodes are nested more than " + FormatCount(kMaxNodeDepth) + " levels deep");
  if (placed.placements > limit)
    return Error::Malformed(
        (instanced ? "its node instances expand to more than the " : "its scene holds more than the ") +
        FormatCount(limit) + " nodes Brix reads from a file of its size");

  std::vector<CountedCost> costs{{"XML elements", elements, kElementBytes},
                                 {"placed nodes", placed.placements, kPlacementBytes},
                                 {"indexes of primitives", indexes, kIndexBytes},
                                 {"corners of primitives", corners, kCornerBytes}};
  for (std::size_t k = 0; k < std::size(kKindCosts); ++k) {
    static const std::vector<std::string> plurals = [] {
      std::vector<std::string> out;
      for (const KindCost& kind : kKindCosts) out.push_back("<" + std::string(kind.name) + "> elements");
      return out;
    }();
    costs.push_back({plurals[k].c_str(), kinds[k], kKindCosts[k].bytes});
  }
  return CheckCounts(costs.data(), costs.size(), budget);
}

}  // namespace brix
