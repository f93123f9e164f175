#include "cli/output_directory.h"

#include "common/display_text.h"
#include "platform/files.h"

namespace brix::cli {

Outcome CheckOutputDirectory(const std::string& directory) {
  if (directory.empty()) return {};
  platform::FileStatus status;
  if (platform::StatusOf(directory, status) != 0)
    return Error::At(ErrorKind::CannotOpen, directory,
                     "output directory '" + DisplayText(directory) + "' does not exist");
  if (status.kind != platform::FileKind::Directory)
    return Error::At(ErrorKind::Refused, directory,
                     "output directory '" + DisplayText(directory) + "' is not a directory");
  return {};
}

}  // namespace brix::cli
