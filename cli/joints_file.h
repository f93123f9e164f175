// The --joints file of brix-convert.
#pragma once

#include <string>

#include "writers/joint_descs.h"

namespace brix::cli {

// Loads the joint descriptions of path into list. False, with the reason,
// when the file cannot be read.
bool LoadJointsFile(const std::string& path, JointDescList& list, std::string& reason);

}  // namespace brix::cli
