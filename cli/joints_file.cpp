#include "cli/joints_file.h"

#include "common/host.h"

namespace brix::cli {

bool LoadJointsFile(const std::string& path, JointDescList& list, std::string& reason) {
  const Outcome loaded = LoadJointDescs(list, path);
  if (!loaded) {
    const Error& error = loaded.error();
    reason = "cannot read the joint descriptions '" + path +
             "': " + (error.systemCode != 0 ? SystemErrorText(error.systemCode) : error.reason);
    return false;
  }
  return true;
}

}  // namespace brix::cli
