#include "cli/joints_file.h"

#include "common/host.h"

namespace brix::cli {

Result<JointDescList> LoadJointsFile(const std::string& path) {
  JointDescList list;
  if (Outcome loaded = LoadJointDescs(list, path); !loaded) return std::move(loaded.error());
  return list;
}

std::string JointsFileFailureText(const Error& error) {
  return "cannot read the joint descriptions '" + error.file +
         "': " + (error.systemCode != 0 ? SystemErrorText(error.systemCode) : error.reason);
}

}  // namespace brix::cli
