#include "readers/uni_summary.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace brix {

UniSummary SummarizeUni(const UniFile& uni) {
  // The first part of each name, as the joints name them.
  std::map<std::string, std::size_t> partByName;
  UniSummary summary;
  std::set<std::string> repeated;
  for (std::size_t i = 0; i < uni.parts.size(); ++i)
    if (!partByName.emplace(uni.parts[i].name, i).second && repeated.insert(uni.parts[i].name).second)
      summary.repeatedParts.push_back(uni.parts[i].name);
  // For each part: (joint, child part) in joint order; and whether a joint leads to it.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> children(uni.parts.size());
  std::vector<bool> isChild(uni.parts.size(), false);
  for (std::size_t j = 0; j < uni.joints.size(); ++j) {
    const auto from = partByName.find(uni.joints[j].from), to = partByName.find(uni.joints[j].to);
    if (from == partByName.end() || to == partByName.end()) continue;
    children[from->second].push_back({j, to->second});
    isChild[to->second] = true;
  }

  std::vector<bool> listed(uni.parts.size(), false);
  // Depth first with an explicit stack, so that no file can exhaust the call stack.
  auto walk = [&](std::size_t root) {
    std::vector<UniTreeEntry> stack{{root, 0, std::nullopt}};
    while (!stack.empty()) {
      const UniTreeEntry entry = stack.back();
      stack.pop_back();
      if (listed[entry.part]) continue;
      listed[entry.part] = true;
      summary.tree.push_back(entry);
      const auto& next = children[entry.part];
      for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!listed[it->second]) stack.push_back({it->second, entry.depth + 1, it->first});
    }
  };
  for (std::size_t i = 0; i < uni.parts.size(); ++i)
    if (!isChild[i]) walk(i);
  for (std::size_t i = 0; i < uni.parts.size(); ++i)
    if (!listed[i]) walk(i);
  return summary;
}

}  // namespace brix
