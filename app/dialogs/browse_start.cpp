#include "app/dialogs/browse_start.h"

#include "platform/files.h"

namespace brix::gui {

std::string BrowseStartingPoint(BrowseKind kind, const std::string& startingFile, const std::string& editText) {
  const std::string& start = kind == BrowseKind::File && !startingFile.empty() ? startingFile : editText;
  platform::FileStatus status;
  if (start.empty() || platform::StatusOf(start, status) != 0) return {};
  if (status.kind == platform::FileKind::Directory) return start;
  if (kind == BrowseKind::File && status.kind == platform::FileKind::Regular) return start;
  return {};
}

}  // namespace brix::gui
