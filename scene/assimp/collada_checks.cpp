#include "scene/assimp/collada_checks.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/number_format.h"
#include "scene/count_budget.h"

namespace brix {
namespace {

// What one node of the scene costs assimp (an aiNode with its name).
constexpr std::size_t kNodeBytes = 1200;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Tag {
  std::string_view name;  // "node", "/node", ...
  std::string_view body;  // between the name and ">"
  bool empty = false;     // "<node/>"
};

// The value of attribute name in a tag body, or empty.
std::string_view Attribute(std::string_view body, std::string_view name) {
  for (std::size_t at = body.find(name); at != std::string_view::npos; at = body.find(name, at + 1)) {
    if (at > 0 && !IsBlank(body[at - 1])) continue;
    std::size_t p = at + name.size();
    while (p < body.size() && IsBlank(body[p])) ++p;
    if (p >= body.size() || body[p] != '=') continue;
    ++p;
    while (p < body.size() && IsBlank(body[p])) ++p;
    if (p >= body.size() || (body[p] != '"' && body[p] != '\'')) continue;
    const std::size_t close = body.find(body[p], p + 1);
    if (close == std::string_view::npos) return {};
    return body.substr(p + 1, close - p - 1);
  }
  return {};
}

std::string ListProblem(std::string_view text, std::size_t contentAt, std::size_t tagAt, std::string_view list) {
  for (std::size_t i = contentAt; i < text.size() && text[i] != '<'; ++i)
    if (!(text[i] >= '0' && text[i] <= '9') && !IsBlank(text[i]))
      return "its <" + std::string(list) + "> list at byte " + FormatCount(tagAt) +
             " holds a character that is no digit";
  return {};
}

struct Node {
  std::vector<std::size_t> children;        // nested nodes
  std::vector<std::string_view> instances;  // ids of <instance_node>
};

}  // namespace

std::string ColladaCheckProblem(std::string_view text) {
  std::vector<Node> nodes;
  std::unordered_map<std::string_view, std::size_t> byId;
  std::vector<std::size_t> roots, open;
  bool inScene = false;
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
    Tag tag;
    std::size_t nameEnd = at + 1;
    while (nameEnd < close && !IsBlank(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
    if (nameEnd == at + 1 && text[nameEnd] == '/') {  // a closing tag
      nameEnd = at + 2;
      while (nameEnd < close && !IsBlank(text[nameEnd])) ++nameEnd;
    }
    tag.name = text.substr(at + 1, nameEnd - at - 1);
    tag.body = text.substr(nameEnd, close - nameEnd);
    tag.empty = close > at && text[close - 1] == '/';
    if (tag.name == "p" || tag.name == "vcount" || tag.name == "v" || tag.name == "h") {
      if (!tag.empty)
        if (std::string problem = ListProblem(text, close + 1, at, tag.name); !problem.empty()) return problem;
    } else if (tag.name == "visual_scene") {
      inScene = !tag.empty;
    } else if (tag.name == "/visual_scene") {
      inScene = false;
    } else if (tag.name == "node") {
      const std::size_t index = nodes.size();
      nodes.emplace_back();
      if (std::string_view id = Attribute(tag.body, "id"); !id.empty()) byId.emplace(id, index);
      if (!open.empty()) nodes[open.back()].children.push_back(index);
      else if (inScene) roots.push_back(index);
      if (!tag.empty) open.push_back(index);
    } else if (tag.name == "/node") {
      if (!open.empty()) open.pop_back();
    } else if (tag.name == "instance_node" && !open.empty()) {
      std::string_view url = Attribute(tag.body, "url");
      if (!url.empty() && url.front() == '#') url.remove_prefix(1);
      nodes[open.back()].instances.push_back(url);
    }
    at = close;
  }

  // The nodes each node stands for once expanded, counted without
  // recursion and saturating at the limit.
  const std::uint64_t limit = std::uint64_t(ReadingBudget(text.size()) / kNodeBytes);
  std::vector<std::uint64_t> size(nodes.size(), 0);
  std::vector<char> state(nodes.size(), 0);  // 0 new, 1 on the path, 2 counted
  const auto targets = [&](std::size_t n) {
    std::vector<std::size_t> out = nodes[n].children;
    for (std::string_view id : nodes[n].instances)
      if (auto found = byId.find(id); found != byId.end()) out.push_back(found->second);
    return out;
  };
  for (std::size_t start = 0; start < nodes.size(); ++start) {
    if (state[start] == 2) continue;
    std::vector<std::pair<std::size_t, std::vector<std::size_t>>> stack;
    stack.push_back({start, targets(start)});
    state[start] = 1;
    while (!stack.empty()) {
      auto& [node, pending] = stack.back();
      if (pending.empty()) {
        std::uint64_t total = 1;
        for (std::size_t t : targets(node)) total = std::min(limit + 1, total + size[t]);
        size[node] = total;
        state[node] = 2;
        stack.pop_back();
        continue;
      }
      const std::size_t next = pending.back();
      pending.pop_back();
      if (state[next] == 1) return "its nodes instance themselves";
      if (state[next] == 0) {
        state[next] = 1;
        stack.push_back({next, targets(next)});
      }
    }
  }
  std::uint64_t total = 0;
  for (std::size_t r : roots) total = std::min(limit + 1, total + size[r]);
  if (total > limit)
    return "its node instances expand to more than the " + FormatCount(limit) +
           " nodes Brix reads from a file of its size";
  return {};
}

}  // namespace brix
