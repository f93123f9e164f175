// The --joints file of brix-convert.
#pragma once

#include <string>

#include "common/result.h"
#include "writers/joint_descs.h"

namespace brix::cli {

// The joint descriptions of path, or LoadJointDescs's error when the file
// cannot be read.
Result<JointDescList> LoadJointsFile(const std::string& path);

// What brix-convert says of a --joints file that cannot be read: "cannot
// read the joint descriptions 'PATH': REASON", the system's reason when the
// error has one.
std::string JointsFileFailureText(const Error& error);

}  // namespace brix::cli
