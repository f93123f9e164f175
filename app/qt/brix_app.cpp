#include "app/qt/brix_app.h"

#include "app/qt/brix_dlg.h"

namespace brix::gui {

int CBrixApp::InitInstance() {
  CBrixDlg dialog;
  dialog.exec();
  return 0;
}

}  // namespace brix::gui
