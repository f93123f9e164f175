// The templates of the three dialogs: the main dialog, the About box and the
// Joint Info Editor, one description for every front end.
#pragma once

#include "app/dialogs/dialog_template.h"

namespace brix::gui {

const DialogTemplate& BrixDlgTemplate();
const DialogTemplate& AboutDlgTemplate();
const DialogTemplate& JointInfoDlgTemplate();

}  // namespace brix::gui
