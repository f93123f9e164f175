// Joint descriptions: names, axes and angle ranges for the joints of a
// figure, one per line of JointInfo.txt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace brix {

struct JointDesc {
  std::string parentName;  // at most 64 characters
  std::string childName;   // at most 64 characters
  std::string jointName;   // at most 256 characters
  bool negateX = false;
  bool negateY = false;
  bool negateZ = false;
  double ranges[6] = {0, 0, 0, 0, 0, 0};
};

using JointDescList = std::vector<JointDesc>;

// A joint descriptions file larger than this is not read.
inline constexpr std::size_t kMaxJointDescsBytes = std::size_t(64) << 20;

// Empties list, then fills it from the file at path; the first line of
// fewer than twelve fields ends it. A missing, unreadable or too large file
// leaves it empty and gives the error of reading it.
Outcome LoadJointDescs(JointDescList& list, const std::string& path);

// The first description of the joint between the two parts, names compared
// without regard to letter case; nullptr when there is none.
const JointDesc* FindJointDesc(const JointDescList& list, std::string_view parentName, std::string_view childName);

}  // namespace brix
