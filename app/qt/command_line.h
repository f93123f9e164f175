// The dialog's command line: --help and --version are answered on stdout
// without opening a window, so that they work without a display (the man
// page is made from them at build time). A scene may be named for the
// dialog to show; every other argument goes to Qt as before.
#pragma once

#include <optional>

namespace brix::gui {

// The exit status when argv asks for the help or the version (and it has
// been printed), nothing when the dialog is to start.
std::optional<int> AnswerInfoOption(int argc, char** argv);

}  // namespace brix::gui
