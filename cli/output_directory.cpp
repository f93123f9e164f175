#include "cli/output_directory.h"

#include <sys/stat.h>

#include "common/display_text.h"

namespace brix::cli {

bool CheckOutputDirectory(const std::string& directory, std::string& reason) {
  if (directory.empty()) return true;
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    reason = "output directory '" + DisplayText(directory) + "' does not exist";
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = "output directory '" + DisplayText(directory) + "' is not a directory";
    return false;
  }
  return true;
}

}  // namespace brix::cli
