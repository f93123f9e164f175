#include "cli/joints_file.h"

#include "common/error_text.h"

namespace brix::cli {

Result<JointDescList> LoadJointsFile(const std::string& path) {
  JointDescList list;
  if (Outcome loaded = LoadJointDescs(list, path); !loaded) return std::move(loaded.error());
  return list;
}

std::string JointsFileFailureText(const Error& error) {
  return "cannot read the joint descriptions '" + error.file + "': " + ErrorText(error);
}

}  // namespace brix::cli
