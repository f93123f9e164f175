// Where JointInfo.txt lives.
#pragma once

#include <QString>
#include <string>

namespace brix::gui {

// JointInfo.txt beside the executable (in executableDir), or in
// userConfigDir/Tarvel/Brix/ when the executable's directory cannot be
// written, as for an installed program.
std::string JointInfoPathFor(const QString& executableDir, const QString& userConfigDir);

// The same for this process: its executable's directory and the user's
// configuration directory (XDG_CONFIG_HOME or ~/.config).
std::string JointInfoPath(const QString& executableDir);

}  // namespace brix::gui
