// The dialog's command line: --help and --version are answered on stdout
// without opening a window, so that they work without a display (the man
// page is made from them at build time). Every other argument goes to Qt
// and the dialog as before.
#pragma once

#include <optional>

namespace brix::gui {

// The exit status when argv asks for the help or the version (and it has
// been printed), nothing when the dialog is to start.
std::optional<int> AnswerInfoOption(int argc, char** argv);

}  // namespace brix::gui
