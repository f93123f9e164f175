#include "cli/output_directory.h"

#include "common/display_text.h"
#include "platform/files.h"

namespace brix::cli {

bool CheckOutputDirectory(const std::string& directory, std::string& reason) {
  if (directory.empty()) return true;
  platform::FileStatus status;
  if (platform::StatusOf(directory, status) != 0) {
    reason = "output directory '" + DisplayText(directory) + "' does not exist";
    return false;
  }
  if (status.kind != platform::FileKind::Directory) {
    reason = "output directory '" + DisplayText(directory) + "' is not a directory";
    return false;
  }
  return true;
}

}  // namespace brix::cli
