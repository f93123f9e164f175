// Where JointInfo.txt lives and the main dialog's command that edits it:
// the file opened, its text handed to the Joint Info Editor, saved whole
// and atomically on OK and the joint descriptions reloaded. The same in
// every front end; only the editor itself is drawn by the toolkit.
#pragma once

#include <functional>
#include <string>

#include "common/host.h"
#include "writers/joint_descs.h"

namespace brix::gui {

// JointInfo.txt beside the executable (in executableDir), or in
// userConfigDir/Tarvel/Brix/ when the executable's folder cannot be written,
// as for an installed program. Paths with the system's separators.
std::string JointInfoPathFor(const std::string& executableDir, const std::string& userConfigDir);

// The same with the user's folder of program settings (XDG_CONFIG_HOME or
// ~/.config; %APPDATA% on Windows).
std::string JointInfoPath(const std::string& executableDir);

// The Joint Info Editor, run modal: shows text (line breaks "\n") and, on
// OK, leaves what the user made of it there and answers true.
using JointInfoEditor = std::function<bool(std::string& text)>;

// Opens the file at path for reading and writing (making its folder and the
// file, empty, when missing), hands its text to edit, and on OK replaces the
// file with the edited text and reloads list from it. Cancel writes nothing
// and keeps the list. A file that cannot be opened ends the command without
// a word; one that cannot be read whole shows a "File Error" box.
void EditJointDescriptions(Host& host, const std::string& path, JointDescList& list, const JointInfoEditor& edit);

}  // namespace brix::gui
