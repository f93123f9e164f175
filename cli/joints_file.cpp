#include "cli/joints_file.h"

#include <cerrno>
#include <cstdio>

#include "common/host.h"

namespace brix::cli {

bool LoadJointsFile(const std::string& path, JointDescList& list, std::string& reason) {
  // The loader takes a file it cannot read for an empty one: find out first.
  int error = 0;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    if (std::fgetc(file) == EOF && std::ferror(file)) error = errno ? errno : EIO;
    std::fclose(file);
  } else {
    error = errno ? errno : EIO;
  }
  if (error != 0) {
    reason = "cannot read the joint descriptions '" + path + "': " + SystemErrorText(error);
    return false;
  }
  LoadJointDescs(list, path);
  return true;
}

}  // namespace brix::cli
