#include "scene/assimp/collada_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "scene/assimp/collada_nodes.h"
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
    {"param", "<param> elements", 70, false},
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

struct Open {
  std::string_view name;
  std::size_t node = ColladaNodeTrees::kNone;  // the node an element of a node tree stands for
};

}  // namespace

Outcome CheckColladaText(std::string_view text) {
  const long double budget = ReadingBudget(text.size());
  ColladaNodeTrees trees;
  std::vector<Open> open;
  std::uint64_t elements = 0, indexes = 0, corners = 0;
  std::uint64_t maxOffset = 0;  // of the inputs of the primitive being read
  std::vector<std::uint64_t> kinds(std::size(kKindCosts), 0);
  std::vector<CountedCost> costs{{"XML elements", 0, kElementBytes},
                                 {"placed nodes", 0, kPlacementBytes},
                                 {"indexes of primitives", 0, kIndexBytes},
                                 {"corners of primitives", 0, kCornerBytes}};
  for (const KindCost& kind : kKindCosts) costs.push_back({kind.plural, 0, kind.bytes});
  // What the elements so far cost; past the budget the file is refused
  // whatever follows, and its node trees are no longer kept.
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
    const std::size_t parentNode = open.empty() ? ColladaNodeTrees::kNone : open.back().node;
    const bool kept = cost <= budget;
    ++elements;
    cost += kElementBytes;
    for (std::size_t k = 0; k < std::size(kKindCosts); ++k)
      if (name == kKindCosts[k].name && (!kKindCosts[k].byId || Attribute(body, "id"))) {
        ++kinds[k];
        cost += kKindCosts[k].bytes;
      }
    Open element{name};
    if (name == "p" || name == "vcount" || name == "v" || name == "h") {
      std::uint64_t numbers = 0;
      if (!empty)
        if (Outcome list = CheckList(text, close + 1, at, name, numbers); !list) return list;
      if (name == "p") {
        const std::uint64_t made = numbers / (std::min<std::uint64_t>(maxOffset, numbers) + 1);
        indexes += numbers;
        corners += made;
        cost += (long double)numbers * kIndexBytes + (long double)made * kCornerBytes;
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
    } else if (!kept) {
    } else if ((name == "visual_scene" && parent == "library_visual_scenes") ||
               (name == "node" && (parentNode != ColladaNodeTrees::kNone || parent == "library_nodes"))) {
      element.node = trees.Add(Attribute(body, "id").value_or(""),
                               Attribute(body, "name").value_or(name == "visual_scene" ? "Scene" : ""), parentNode);
    } else if (name == "instance_node" && parentNode != ColladaNodeTrees::kNone) {
      const std::string url = Attribute(body, "url").value_or("");
      if (!url.empty() && url.front() == '#') trees.Instance(parentNode, url.substr(1));
    } else if (name == "instance_visual_scene" && parent == "scene") {
      const std::string url = Attribute(body, "url").value_or("");
      trees.PlaceScene(std::string_view(url).substr(url.empty() ? 0 : 1));
    }
    if (!empty) open.push_back(element);
    at = close;
  }

  std::uint64_t placements = 0;
  if (cost <= budget)
    if (Outcome placed = trees.Check(std::uint64_t(budget / kPlacementBytes), placements); !placed) return placed;
  costs[0].count = elements;
  costs[1].count = placements;
  costs[2].count = indexes;
  costs[3].count = corners;
  for (std::size_t k = 0; k < std::size(kKindCosts); ++k) costs[4 + k].count = kinds[k];
  return CheckCounts(costs.data(), costs.size(), budget);
}

}  // namespace brix
