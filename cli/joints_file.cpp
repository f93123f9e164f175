#include "cli/joints_file.h"

#include "common/host.h"
#include "common/read_file.h"

namespace brix::cli {

bool LoadJointsFile(const std::string& path, JointDescList& list, std::string& reason) {
  // The loader takes a file it cannot read for an empty one: find out first.
  Result<FileBytes> read = ReadFileBytes(path, kMaxJointDescsBytes);
  if (!read) {
    const Error& error = read.error();
    reason = "cannot read the joint descriptions '" + path +
             "': " + (error.systemCode != 0 ? SystemErrorText(error.systemCode) : error.reason);
    return false;
  }
  LoadJointDescs(list, path);
  return true;
}

}  // namespace brix::cli
