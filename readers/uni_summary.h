// The part tree of a template UNI file: each part under the part its joint
// comes from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "readers/uni_reader.h"

namespace brix {

struct UniTreeEntry {
  std::size_t part = 0;              // index into UniFile::parts
  int depth = 0;                     // 0 for a part no joint leads to
  std::optional<std::size_t> joint;  // index into UniFile::joints: the joint that leads here
};

struct UniSummary {
  // Every part once, depth first: the parts no joint leads to in file order,
  // each followed by the parts its joints lead to, in joint order. A part
  // that two joints lead to is listed under the first; a part only reached
  // through a loop of joints is listed at depth 0.
  std::vector<UniTreeEntry> tree;
  // Each name that more than one PART has, once, in the order of its
  // second PART. The joints reach only the first of a name.
  std::vector<std::string> repeatedParts;
};

UniSummary SummarizeUni(const UniFile& uni);

}  // namespace brix
