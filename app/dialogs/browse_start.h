// Where the chooser of a browse edit opens, the same in every front end.
#pragma once

#include <string>

namespace brix::gui {

// A file edit's chooser picks a file, a folder edit's a folder.
enum class BrowseKind { File, Folder };

// The starting file a file edit was given (when it has one), else the
// edit's text, when it names an existing folder, or for a file edit an
// existing regular file; empty otherwise: the chooser opens where it likes.
std::string BrowseStartingPoint(BrowseKind kind, const std::string& startingFile, const std::string& editText);

}  // namespace brix::gui
