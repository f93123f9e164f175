// The main dialog's plain logic, the same in every front end: the settings
// it reads at its start with their defaults, the name prefix that follows
// the input path, the scene formats of its file chooser and its first log
// line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch.h"

namespace brix::gui {

// The text of the About item (F1 and the window's menu).
inline constexpr const char* kAboutItemText = "&About Brix...";
// The log as the dialog starts.
inline constexpr const char* kReadyLogText = "Ready\r\n";
// The longest name prefix the input path gives, in bytes.
inline constexpr std::size_t kMaxNamePrefix = 255;

// Sets the fields the settings store keeps (the output folder and the five
// "Create" ticks; Muscle Mode is never read: it starts clear at every start)
// and the soul class's default. Returns the last imported scene, where the
// file chooser starts.
std::string ReadStartFields(ConversionRequest& fields);

// The name prefix for an input path: its file name, at most kMaxNamePrefix
// bytes, never cutting a UTF-8 sequence apart.
std::string NamePrefixFor(std::string_view inputPath);

// The scene a dialog's command line names for the scene field: its first
// argument (after the program's name) that is no option, or the one after
// "--"; empty for none.
std::string SceneArgument(const std::vector<std::string>& arguments);

// The file chooser's scene formats ("description|patterns|...||"), FBX and
// Collada where the build reads them.
const char* InputFileFilter();

}  // namespace brix::gui
