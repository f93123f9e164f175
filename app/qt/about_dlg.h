// The About box: the program's icon, name, version and maker.
#pragma once

#include "app/dialogs/templates.h"
#include "app/qt/dialog.h"

namespace brix::gui {

class CAboutDlg : public Dialog {
  Q_OBJECT

public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace brix::gui
